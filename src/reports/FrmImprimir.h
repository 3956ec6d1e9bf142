#pragma once
// The print-selection dialog: the caller sets which report sections the open evaluation has data
// for, shows it modally and frees it. Each box shows the remembered choice of its section (a
// section without data shows unticked, and may still be ticked); a click changes the choice in
// the preferences at once, and OK prints the chosen sections in one job through the print
// centre, which lives while the dialog is shown. Changed choices are written only after OK.
//
// Without a printer, or when the printer set-up chose to print to a file, the report goes to a
// PDF file that OK asks for.
#include <QDialog>
#include <memory>

class QCheckBox;

namespace Ui {
class TpFrmImprimir;
}

class TpFrmImprimir : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmImprimir(QWidget* owner = nullptr);
    ~TpFrmImprimir() override;

    // Which sections the open evaluation has data for; set by the caller before the dialog is
    // shown.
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

    // A box was clicked since the dialog was shown.
    bool bConfigAlterada = false;

    // The box of a section, by the name of its value in the configuration ("Laudo", ...).
    QCheckBox* CaixaDaSecao(const QString& Valor) const;

    void FormShow();
    void pBotaoOkClick();
    void FormClose();
    void done(int r) override;
    void reject() override;

    // Suggests where a report of the open evaluation is written when it goes to a file.
    static QString ArquivoPdfSugerido();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void caixaClicada(QCheckBox* Caixa);
    bool escolheArquivoPdf(QString* Arquivo);

    std::unique_ptr<Ui::TpFrmImprimir> ui;
    bool m_fechado = false;
};

extern TpFrmImprimir* pFrmImprimir;
