#pragma once
// The about box of the Help menu: the logo, the program's version and the notices.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmSobreKelvanu;
}
class QLabel;
class QPushButton;

class TpFrmSobreKelvanu : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmSobreKelvanu(QWidget* parent = nullptr);
    ~TpFrmSobreKelvanu() override;

    QLabel* pLabelVersao() const;
    QPushButton* OKButton() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void FormCreate();
    void MostraVersao();

    std::unique_ptr<Ui::TpFrmSobreKelvanu> ui;
};

extern TpFrmSobreKelvanu* pFrmSobreKelvanu;
