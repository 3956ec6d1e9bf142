#pragma once
// The start-up progress bar, shown first and moved over the splash's lower right corner.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmBarraDeProgresso;
}
class QProgressBar;

class TpFrmBarraDeProgresso : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmBarraDeProgresso(QWidget* parent = nullptr);
    ~TpFrmBarraDeProgresso() override;

    QProgressBar* pProgressBar() const;
    void SetPosicao(int position); // sets the bar and paints it at once

protected:
    void changeEvent(QEvent* e) override;

private:
    std::unique_ptr<Ui::TpFrmBarraDeProgresso> ui;
};

extern TpFrmBarraDeProgresso* pFrmBarraDeProgresso;
