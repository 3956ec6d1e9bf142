#pragma once
// TpFrmResistencia: the muscular-resistance module form (push-ups and sit-ups). Created once
// at start-up; the main window has it classify the results whenever an evaluation is created
// or opened.
#include <QDialog>
#include <memory>

class QPushButton;

namespace Ui {
class TpFrmResistencia;
}

class TpFrmResistencia : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmResistencia(QWidget* owner = nullptr);
    ~TpFrmResistencia() override;

    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* Button3; // "Co&mentários"

public Q_SLOTS:
    // Rebuilds the push-up and sit-up norm grids for the person's sex and classifies both
    // results of the current row. The grids arrive with the module's own work.
    void ClassificaResistencia();
    void Button3Click();
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmResistencia> ui;
};

extern TpFrmResistencia* pFrmResistencia;
