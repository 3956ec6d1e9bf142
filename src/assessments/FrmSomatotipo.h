#pragma once
// TpFrmSomatotipo: the somatotype module form. The main window creates it only for an exam
// with somatotype rows and frees it after the module loop; while it exists the data module
// hands each changed measure to its calculator.
#include <QDialog>
#include <memory>

class QPushButton;
class TSomatotipo;

namespace Ui {
class TpFrmSomatotipo;
}

class TpFrmSomatotipo : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmSomatotipo(QWidget* owner = nullptr);
    ~TpFrmSomatotipo() override;

    TSomatotipo* pSomatotipo; // owned by the form, calculating as the measures arrive
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* pBotaoComentarios;

    // Set by the data module when a measure changes; cleared when the form is shown.
    bool MedidasAlteradas = false;

public Q_SLOTS:
    void pBotaoComentariosClick();
    // The close box and Esc cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TpFrmSomatotipo> ui;
};

// Set only while the form exists.
extern TpFrmSomatotipo* pFrmSomatotipo;

// Hands a somatotype row's average to the calculator input its Ordem names (1 to 8; others
// feed nothing).
void EntregaMedidaAoSomatotipo(TSomatotipo* calculadora, int ordem, float media);
