// The somatotype and postural sections of the report.
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FotosPosturais.h"
#include "FrmCentralDeImpressao.h"
#include "FrmRelatorio.h"
#include "LegendaSomatocarta.h"
#include "PreferenciasDoRelatorio.h"
#include "SecoesDoRelatorio.h"
#include "Shape.h"
#include "Somatocarta.h"
#include "Somatotipo.h"
#include "ui_FrmRelatorio.h"

#include <cmath>

void ImprimeSomatotipo(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = *r->ui;
    const QString nome = Traduz(QStringLiteral("Somatotipo"));
    if (!Centro->AbreSecao(nome, nome, {ui.pPanelTituloSomatotipo}) || !Centro->ImprimeDadosDoAvaliado(50, -1))
        return;
    // The person's last four somatotypes on the chart; the calculator is left with the open
    // evaluation's measures and components.
    TSomatotipo calculadora(Centro);
    TSomatocarta* carta = ui.pSomatocarta;
    pDataModule->CarregaHistoricoSomatotipo(&calculadora, carta, 2);
    if (Centro->AtualizaProgresso(80))
        return;
    // Every measure and component prints with two decimals, for example 12.5 as "12.50".
    auto duas = [](double v) { return FormatFloat(QStringLiteral("0.00"), v); };
    ui.pLabelDobraTriceps->setText(duas(calculadora.DobraTriceps_mm()));
    ui.pLabelDobraSubescapular->setText(duas(calculadora.DobraSubescapular_mm()));
    ui.pLabelDobraSuprailiaca->setText(duas(calculadora.DobraSupraespinhale_mm()));
    ui.pLabelDobraPerna->setText(duas(calculadora.DobraPerna_mm()));
    ui.pLabelDiametroUmero->setText(duas(calculadora.DiametroUmero_cm()));
    ui.pLabelDiametroFemur->setText(duas(calculadora.DiametroFemur_cm()));
    ui.pLabelPerimetroBraco->setText(duas(calculadora.PerimetroBraco_cm()));
    ui.pLabelPerimetroPerna->setText(duas(calculadora.PerimetroPerna_cm()));
    if (Centro->AtualizaProgresso(100))
        return;
    ui.pLabelEndomorfia->setText(duas(calculadora.Endomorfia));
    ui.pLabelMesomorfia->setText(duas(calculadora.Mesomorfia));
    ui.pLabelEctomorfia->setText(duas(calculadora.Ectomorfia));
    // The notes come from the current row of the somatotype notes table.
    ui.pLabelNotasSomatotipo->setText(pDataModule->pTableSomatotipoNotas->FieldByName(QStringLiteral("Notas"))->AsString());
    r->ImprimePainel(ui.pPanelSomatotipo);
    // The chart takes the report preferences before it is drawn. The panel is printed first, and
    // the chart and its legend are then drawn at fixed page positions under it.
    PreferenciasDoRelatorio().AjustarSomatocarta(carta, 1);
    carta->ImprimirSomatocarta(34, 329, 20);
    carta->Legenda()->ImprimirLegenda(225, 333, 20);
}

void ImprimePostural(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = *r->ui;
    const QString nome = Traduz(QStringLiteral("Análise Postural"));
    const QList<QWidget*> tarjas = {ui.pPanelTituloDefeitos, ui.pPanelTituloFotosPostural};
    if (!Centro->AbreSecao(nome, nome, tarjas) || !Centro->ImprimeDadosDoAvaliado(40, -1))
        return;
    // Defects and photos as the evaluation's posture row keeps them.
    TTable* visual = pDataModule->pTableVisual;
    const QStringList defeitos = DefeitosMarcados(visual);
    const QList<QImage> fotos = FotosDaLinha(visual);
    // Nine defects fit on each page, and the count rounds up to at least one page: 0 defects give
    // 1 page, 9 give 1 and 10 give (10 + 8) / 9 = 2.
    const int paginas = std::max(1, int((defeitos.size() + 8) / 9));
    const double passo = 60.0 / paginas;
    double p = 40;
    // The four photo spots as left, top, right and bottom, forming two columns by two rows.
    static const int lugares[4][4] = {{64, 414, 226, 535}, {276, 414, 438, 535}, {64, 537, 226, 658}, {276, 537, 438, 658}};
    // This index runs across pages, so page 2 starts at the tenth defect.
    qsizetype proximo = 0;
    for (int pagina = 1; pagina <= paginas; ++pagina) {
        ui.pPanelTituloDefeitos->setText(Traduz(QStringLiteral("Laudo - p. ")) + QStringLiteral("%1/%2").arg(pagina).arg(paginas));
        // The first page is the one AbreSecao already opened. Each later page starts with the
        // subject data.
        if (pagina > 1)
            r->NovaPaginaComDados();
        // Nine slots on each page: filled ones get a grey box, and emptied ones a lighter box with
        // no text.
        for (int k = 1; k <= 9; ++k) {
            auto* rotulo = r->findChild<QLabel*>(QStringLiteral("pLabelDefeito%1").arg(k));
            auto* caixa = r->findChild<TShape*>(QStringLiteral("pShapeDefeito%1").arg(k));
            if (proximo < defeitos.size()) {
                rotulo->setText(defeitos[proximo++]);
                caixa->AjustarCorDoPincel(QColor(192, 192, 192));
            } else {
                rotulo->clear();
                caixa->AjustarCorDoPincel(QColor(211, 215, 220));
            }
        }
        r->ImprimePainel(ui.pPanelPostural);
        for (int i = 0; i < 4; ++i) {
            // Each page adds its share in four truncated steps. With one page the step is 60 and
            // each quarter 15, so the progress reads 55, 70, 85 and 100.
            p = std::trunc(p + passo / 4);
            if (Centro->AtualizaProgresso(int(p)))
                return;
            // The same up to four photos are printed on every page. A missing photo just leaves
            // its spot empty.
            if (fotos.size() > i)
                r->ImprimeBitmap(fotos[i], lugares[i][0], lugares[i][1], lugares[i][2], lugares[i][3]);
        }
    }
}
