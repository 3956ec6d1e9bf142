// The anamnesis, PAR-Q and comments sections of the report.
#include "DataModuleKelvanu.h"
#include "FrmCentralDeImpressao.h"
#include "FrmRelatorio.h"
#include "Rtf.h"
#include "SecoesDoRelatorio.h"
#include "ui_FrmRelatorio.h"

#include <QTextDocument>

#include <cmath>

namespace {

// Looks a field up by a Latin-1 name. Every caller dereferences the result directly.
TField* campo(TDataSet* Tabela, const char* Nome)
{
    return Tabela->FieldByName(QString::fromLatin1(Nome));
}

// Maps smoking codes 1, 2 and 3 to their texts. A null field is read as 0 and, like any other
// code, gets "Não classificado".
QString situacaoFumante(const TField* f)
{
    switch (f->IsNull() ? 0 : f->AsInteger()) {
    case 1: return Traduz(QStringLiteral("Não fumante"));
    case 2: return Traduz(QStringLiteral("Ex-fumante"));
    case 3: return Traduz(QStringLiteral("Fumante"));
    default: return Traduz(QStringLiteral("Não classificado"));
    }
}

} // namespace

void ImprimeAnamnese(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = *r->ui;
    const QString nome = Traduz(QStringLiteral("Anamnese"));
    // The section stops if either call returns false, before any label of the anamnesis is filled.
    if (!Centro->AbreSecao(nome, nome, {ui.pPanelTituloAnamnese}) || !Centro->ImprimeDadosDoAvaliado(50, 80))
        return;
    TTable* anamnese = pDataModule->pTableAnamneseEx;
    ui.pLabelSituacaoFumante->setText(situacaoFumante(campo(anamnese, "SituacaoFumante")));
    const TField* intensidade = campo(anamnese, "IntensidadeAtivAtual");
    // A null intensity clears the label and codes 0 to 2 set it. Any other code leaves the label's
    // existing text untouched.
    if (intensidade->IsNull()) {
        ui.pLabelIntensidadeAtivAtual->clear();
    } else {
        switch (intensidade->AsInteger()) {
        case 0: ui.pLabelIntensidadeAtivAtual->setText(Traduz(QStringLiteral("Baixa"))); break;
        case 1: ui.pLabelIntensidadeAtivAtual->setText(Traduz(QStringLiteral("Moderada"))); break;
        case 2: ui.pLabelIntensidadeAtivAtual->setText(Traduz(QStringLiteral("Alta"))); break;
        default: break; // the template's "Leve"
        }
    }
    // A true return is taken as cancellation: the history and notes labels are not filled and the
    // panel is not printed.
    if (Centro->AtualizaProgresso(100))
        return;
    ui.pLabelHistoricoPessoal->setText(campo(anamnese, "HistoricoPessoal")->AsString());
    ui.pLabelHistoricoFamiliar->setText(campo(anamnese, "HistoricoFamiliar")->AsString());
    ui.pLabelNotasGerais->setText(campo(anamnese, "NotasGerais")->AsString());
    // Printed only after all five labels hold this row's values.
    r->ImprimePainel(ui.pPanelAnamnese);
}

void ImprimeParQ(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = *r->ui;
    const QString nome = QStringLiteral("PAR-Q");
    if (!Centro->AbreSecao(nome, nome, {ui.pPanelTituloParQ}) || !Centro->ImprimeDadosDoAvaliado(-1, 40))
        return;
    // On a fresh page the panel lands right under the header, subject and exam panels.
    r->ImprimePainel(ui.pPanelParq);
    TTable* anamnese = pDataModule->pTableAnamneseEx;
    // Progress targets by question number. Index 0 is unused, and only questions 2, 4 and 6 report
    // (60, 80, 100); a zero entry skips the call.
    const int progresso[8] = {0, 0, 60, 0, 80, 0, 100, 0};
    for (int i = 1; i <= 7; ++i) {
        // Answers are read from fields ParQ1 to ParQ7. A null answer draws no mark but still
        // reaches its progress step.
        const TField* resposta = anamnese->FieldByName(QStringLiteral("ParQ%1").arg(i));
        if (!resposta->IsNull()) {
            const bool sim = resposta->AsBoolean();
            // The box is the template shape named by question and answer; for example, question 3
            // answered yes gives pShapeParq3Sim. Its rectangle is taken relative to pPanelParq,
            // which was printed above.
            QWidget* caixa = r->findChild<QWidget*>(QStringLiteral("pShapeParq%1%2").arg(i).arg(sim ? QStringLiteral("Sim") : QStringLiteral("Nao")));
            const QRect b = r->RetanguloNoPainel(caixa, ui.pPanelParq);
            // Red marks a yes and green a no. The rectangle is passed as left, top, right, bottom.
            r->DesenhaMarcaParQ(sim ? QColor(255, 0, 0) : QColor(0, 128, 0), b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
        }
        if (progresso[i] && Centro->AtualizaProgresso(progresso[i]))
            return;
    }
}

void ImprimeLaudo(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = *r->ui;
    const QString nome = Traduz(QStringLiteral("Comentários"));
    if (!Centro->AbreSecao(nome, nome, {ui.pPanelTituloComentarios}, TpFrmCentralDeImpressao::TEstiloDoTitulo::Comentarios) ||
        !Centro->ImprimeDadosDoAvaliado(-1, 40))
        return;
    QWidget* painel = ui.pPanelLaudo;
    // The designed height is the least the text panel takes.
    if (!painel->property("AlturaDoModelo").isValid())
        painel->setProperty("AlturaDoModelo", painel->height());
    const int alturaDoModelo = painel->property("AlturaDoModelo").toInt();
    // Reset to the template height before the header and margin are measured, so they come from
    // the designed layout and not from an earlier stretch.
    TpFrmRelatorio::EsticaPainel(painel, alturaDoModelo);
    const double s = r->Escala();
    // Minimum height in printer units, rounded to the nearest: 120 template units at scale 2.5
    // give trunc(300.5) = 300.
    const int minimo = int(std::trunc(alturaDoModelo * s + 0.5));
    const int hc = r->AlturaAjustada(ui.pPanelLaudoCabecalho);
    // margem is the panel's height outside the paint box plus 2. It is added to each measured text
    // height to get the panel height that text needs.
    const int margem = r->AlturaAjustada(painel) - r->RetanguloNoPainel(ui.pPaintBoxLaudo, painel).height() + 2;
    if (Centro->AtualizaProgresso(60))
        return;

    // The comments as the evaluation's row keeps them.
    QTextDocument texto;
    LoadRtf(texto, campo(pDataModule->pTableComposicoes, "Laudo")->AsBytes());
    // Resets the rich-text position so measuring starts at the first character. It is reset again
    // after the loop.
    r->ReiniciaTextoRico();
    int total = 0;
    // Each pass places one piece of the text. It measures from ProximoCaractere, fits the panel
    // into the space left, prints the header and the panel, then prints text into the box. A
    // negative return from ImprimeTextoRico ends the loop.
    for (bool primeira = true;; primeira = false) {
        QRect caixa = r->RetanguloNoPainel(ui.pPaintBoxLaudo, painel);
        int h = r->MedeTextoRico(&texto, caixa.left(), caixa.top(), caixa.left() + caixa.width(), caixa.top() + caixa.height(),
                                 r->ProximoCaractere()) +
                margem;
        // The first measurement covers the whole text and is kept as total. It is at least 1, so
        // the progress division below never divides by zero.
        if (primeira)
            total = std::max(1, h);
        // Progress climbs from 60 toward 100 as the remaining text shrinks: with total 1000 and h
        // 250, trunc(750 * 40 / 1000 + 60) = 90.
        if (Centro->AtualizaProgresso(primeira ? 60 : int(std::trunc((total - h) * 40.0 / total + 60))))
            break;
        // When less than the header plus the minimum panel remains, a new page headed by the data
        // panels is started first.
        if (r->EspacoRestante() < hc + minimo)
            r->NovaPaginaComDados();
        // Text taller than the space left below the header is cut to that space, then raised to
        // the minimum if it falls below it.
        if (h + hc >= r->EspacoRestante())
            h = r->EspacoRestante() - hc;
        h = std::max(h, minimo);
        // Stretched to h printer pixels, in whole template units that do not exceed them.
        TpFrmRelatorio::EsticaPainel(painel, std::max(alturaDoModelo, int(std::floor(h / s))));
        r->ImprimePainel(ui.pPanelLaudoCabecalho);
        r->ImprimePainel(painel);
        caixa = r->RetanguloNoPainel(ui.pPaintBoxLaudo, painel);
        if (r->ImprimeTextoRico(&texto, caixa.left(), caixa.top(), caixa.left() + caixa.width(), caixa.top() + caixa.height()) < 0)
            break;
    }
    r->ReiniciaTextoRico();
    // The panel goes back to its template height, so a later run starts from the designed layout.
    TpFrmRelatorio::EsticaPainel(painel, alturaDoModelo);
    Centro->AtualizaProgresso(100);
}
