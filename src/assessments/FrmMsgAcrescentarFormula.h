#pragma once
// The question about creating the data-collection formula: 6 (Sim) creates it; 7 (Não) and 2
// (Esc, the close box) do not.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmMsgAcrescentarFormula;
}
class QPushButton;

class TpFrmMsgAcrescentarFormula : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmMsgAcrescentarFormula(QWidget* parent = nullptr);
    ~TpFrmMsgAcrescentarFormula() override;

    QPushButton* Button1() const; // Sim
    QPushButton* Button2() const; // Não

    void reject() override;

protected:
    void changeEvent(QEvent* e) override;

private:
    std::unique_ptr<Ui::TpFrmMsgAcrescentarFormula> ui;
};

extern TpFrmMsgAcrescentarFormula* pFrmMsgAcrescentarFormula;
