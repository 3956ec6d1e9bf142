#pragma once
// TpFrmFlexSA: the sit-and-reach module form. Created once at start-up; the main window has it
// classify the stored reach whenever an evaluation is created or opened.
#include <QDialog>
#include <memory>

class QPushButton;

namespace Ui {
class TpFrmFlexSA;
}

class TpFrmFlexSA : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmFlexSA(QWidget* owner = nullptr);
    ~TpFrmFlexSA() override;

    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* Button3; // "Co&mentários"

public Q_SLOTS:
    // Highlights the norm grid of the person's sex and classifies the stored reach. The grids
    // arrive with the module's own work.
    void ClassificaFlexibilidade();
    void Button3Click();
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmFlexSA> ui;
};

extern TpFrmFlexSA* pFrmFlexSA;
