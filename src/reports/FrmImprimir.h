#pragma once
// The print-selection dialog: the caller sets which report sections the open evaluation has,
// shows it modally and frees it; on Ok the chosen sections are printed through the print centre.
#include <QDialog>

class QCheckBox;
class QDialogButtonBox;

class TpFrmImprimir : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmImprimir(QWidget* owner = nullptr);
    ~TpFrmImprimir() override;

    // Which sections can be chosen; set by the caller before the dialog is shown.
    bool bPossuiLaudo = false;
    bool bPossuiComposicao = false;
    bool bPossuiParametros = false;
    bool bPossuiPrescricao = false;
    bool bPossuiPerimetria = false;
    bool bPossuiSomatotipo = false;
    bool bPossuiFlexAngulos = false;
    bool bPossuiPostural = false;
    bool bPossuiPeriodizacao = false;
    bool bPossuiResultadosVO2 = false;
    bool bPossuiRegistrosVO2 = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void pBotaoOkClick();
};

extern TpFrmImprimir* pFrmImprimir;
