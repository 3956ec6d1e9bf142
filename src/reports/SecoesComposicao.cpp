// The body composition sections of the report and the Vitalete card. Unlike the other sections
// they flow on below what the job printed before them: they open a page of their own only when
// nothing has been placed yet, or when their panel does not fit the rest of the page.
#include "ComposicaoDoRelatorio.h"
#include "DataModuleKelvanu.h"
#include "FrmCentralDeImpressao.h"
#include "FrmRelatorio.h"
#include "GraficosDoRelatorio.h"
#include "PreferenciasDoRelatorio.h"
#include "SecoesDoRelatorio.h"
#include "Shape.h"
#include "ui_FrmRelatorio.h"
#include "ui_PaineisComposicao.h"

#include <QLabel>

#include <cmath>

using namespace Composicao;

namespace {

// Converts a Windows colour value through TShape::ParaQColor; the preferences give every colour in
// that form.
QColor Cor(int corWindows)
{
    return TShape::ParaQColor(corWindows);
}

// True only for an open, non-empty composition table whose Fracionamento is 1. Any other state
// counts as unfractionated.
bool Fracionada()
{
    TTable* c = pDataModule->pTableComposicoes;
    return c->Active() && !c->IsEmpty() && c->FieldByName(QStringLiteral("Fracionamento"))->AsInteger() == 1;
}

// The method of the composition row, or an empty string when the table is closed or empty.
QString Metodo()
{
    TTable* c = pDataModule->pTableComposicoes;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("MetodoUsado"))->AsString() : QString();
}

// The exam panel of the composition sections, by fractionation.
QWidget* PainelDeDados(TpFrmRelatorio* r)
{
    return Fracionada() ? r->uiComposicao->pPanelDadosComFracionamento : r->uiComposicao->pPanelDadosSemFracionamento;
}

// The title bars of a composition section: the exam panels' and its own.
QList<QWidget*> Tarjas(TpFrmRelatorio* r, std::initializer_list<QWidget*> proprias)
{
    // Both exam title bars are always listed, whichever one the fractionation picks, followed by
    // the section's own bars.
    QList<QWidget*> t = {r->uiComposicao->pPanelTituloDadosSemFracionamento, r->uiComposicao->pPanelTituloDadosComFracionamento};
    t += QList<QWidget*>(proprias);
    return t;
}

// At the start of the job's flow the section opens its page.
void AbreFluxo(TpFrmRelatorio* r, QWidget* Dados)
{
    // A null pUltimoPainel is read as nothing placed yet in the job, so only then is a page
    // opened, headed by the exam panel.
    if (!r->pUltimoPainel)
        r->NovaPaginaComDados(Dados);
}

// The panel with its chart below what was printed, or on a new page headed by the subject and
// exam panels when it does not fit.
void ColocaComGrafico(TpFrmRelatorio* r, QWidget* Painel, const TGraficoImpresso& Grafico, QWidget* PaintBox, QWidget* Dados)
{
    // The first try passes true. On a false return a page headed by Dados is opened and the panel
    // is placed again with false.
    if (r->ImprimePainelComGrafico(Painel, Grafico, PaintBox, true))
        return;
    r->NovaPaginaComDados(Dados);
    r->ImprimePainelComGrafico(Painel, Grafico, PaintBox, false);
}

// The opening of a composition section: its frame without a page of its own, and the page at
// the start of the job's flow. The exam panel that heads its new pages; nullptr when cancelled.
QWidget* AbreSecaoDoFluxo(TpFrmCentralDeImpressao* Centro, const QString& Rotulo, std::initializer_list<QWidget*> Barras, int Progresso)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    // A false return here, or a true return from AtualizaProgresso below, yields nullptr. Each
    // caller returns when it gets nullptr.
    if (!Centro->AbreSecao(Rotulo, Traduz(QStringLiteral("Composição Corporal")), Tarjas(r, Barras),
                           TpFrmCentralDeImpressao::TEstiloDoTitulo::Normal, false))
        return nullptr;
    QWidget* exame = PainelDeDados(r);
    AbreFluxo(r, exame);
    return Centro->AtualizaProgresso(Progresso) ? nullptr : exame;
}

// Bundles the hatching and gradient preferences with the patterns of the chart's series.
relatorio::TPreenchimento Preenchimento(const TAparenciaDoRelatorio& a, QList<Qt::BrushStyle> Padroes)
{
    return {a.Hachurado, a.Gradiente, std::move(Padroes)};
}

// The evolution chart and its legend as the evolution section and the card print them.
TGraficoImpresso GraficoDeEvolucao(const TGraficosComposicao& g, const TAparenciaDoRelatorio& a, QWidget* PaintBox,
                                   std::initializer_list<TShape*> Legenda)
{
    // Body, lean and fat colours, in that order. The legend shapes are coloured in the same order,
    // so Legenda must hold at most three shapes.
    const std::array<QColor, 3> cores = {Cor(a.CorPesoCorporal), Cor(a.CorPesoMagro), Cor(a.CorPesoGordo)};
    int i = 0;
    for (TShape* forma : Legenda)
        forma->AjustarCorDoPincel(cores[size_t(i++)]);
    const auto series = relatorio::ComCores(g.SeriesEvolucao, cores);
    const auto preenchimento = Preenchimento(a, {Qt::BDiagPattern, Qt::HorPattern, Qt::FDiagPattern});
    const QSize tela = relatorio::TamanhoNaTela(PaintBox->size());
    // The lambda copies the series, the fill and the on-screen size, so the chart is drawn later
    // from the values taken here.
    return [=](QPainter* p, const QRect& ret) { relatorio::ImprimeEvolucao(p, ret, tela, series, preenchimento); };
}

} // namespace

void ImprimeResultadoComposicao(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& c = *r->uiComposicao;
    // Opens the section and reports progress 30. A nullptr result means the section was refused or
    // cancelled.
    if (!AbreSecaoDoFluxo(Centro, Traduz(QStringLiteral("Composição Corporal")),
                          {c.pPanelComposicaoPorDobras, c.pPanelTituloComposicaoComFracionamento, c.pPanelTituloComposicaoBioimpedancia,
                           c.pPanelTituloComposicaoBioimpedanciaFrac},
                          30))
        return;
    const bool fracionada = Fracionada();

    // The chart: the pie or the bars of the model, in the print colours.
    const TAparenciaDoRelatorio a = PreferenciasDoRelatorio().Aparencia();
    // The chart type comes from the preferences: 0 bars, 1 pie.
    const TGraficosComposicao g = GraficosDaAvaliacao(a.TipoDeGrafico);
    const QColor magro = Cor(a.CorPesoMagro), gordo = Cor(a.CorPesoGordo), muscular = Cor(a.CorPesoMuscular), osseo = Cor(a.CorPesoOsseo),
                 residual = Cor(a.CorPesoResidual);
    std::array<TSerie, 5> series;
    QList<QColor> fatias; // the pie's slices, as the bars of the model in turn
    QList<Qt::BrushStyle> padroes;
    QList<QColor> legenda;
    // Fractionated, series 1 to 4 take fat, muscle, bone and residual; unfractionated, they take
    // lean, fat, bone and residual. Series 0 gets no colour here because its points are coloured
    // one by one below.
    if (fracionada) {
        series = relatorio::ComCores(g.SeriesComposicao, {QColor(), gordo, muscular, osseo, residual});
        fatias = {gordo, muscular, osseo, residual};
        padroes = {Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern, Qt::FDiagPattern};
        // The legend lists muscle before fat, the same order as the fractionated shapes chosen
        // below.
        legenda = {muscular, gordo, osseo, residual};
    } else {
        series = relatorio::ComCores(g.SeriesComposicao, {QColor(), magro, gordo, osseo, residual});
        fatias = {magro, gordo};
        padroes = {Qt::BDiagPattern, Qt::FDiagPattern};
        legenda = {magro, gordo};
    }
    // Series 0's points take the slice colours in turn, stopping at the shorter of the two lists.
    // Unfractionated, only the first two points are coloured.
    for (int i = 0; i < series[0].Pontos.size() && i < fatias.size(); ++i)
        series[0].Pontos[i].Cor = fatias[i];
    if (Centro->AtualizaProgresso(50))
        return;

    // The panel of the method and of the model.
    const bool bioimpedancia = Metodo() == kMetodoBioimpedancia;
    QWidget* painel = nullptr;
    QWidget* caixa = nullptr;
    QList<TShape*> formas;
    // By default dados is the exam panel chosen by fractionation. Bioimpedance replaces it with
    // the evaluation's data panel, which then heads any new page.
    QWidget* dados = PainelDeDados(r);
    if (bioimpedancia) {
        dados = r->ui->pPanelDadosAvaliacao;
        if (fracionada) {
            painel = c.pPanelComposicaoBioimpedanciaFrac;
            caixa = c.pPaintBoxGraficoBioimpedanciaFrac;
            formas = {c.pShapeCorPesoMuscularBIAFrac, c.pShapeCorPesoGordoBIAFrac, c.pShapeCorPesoOsseoBIAFrac, c.pShapeCorPesoResidualBIAFrac};
        } else {
            painel = c.pPanelComposicaoBioimpedancia;
            caixa = c.pPaintBoxGraficoBioimpedancia;
            formas = {c.pShapeCorPesoMagroBIA, c.pShapeCorPesoGordoBIA};
        }
    } else {
        // Only the skinfold panels get their title bar retitled. The method is appended after " -
        // " unless it is the skinfold method or empty.
        QLabel* barra = fracionada ? c.pPanelTituloComposicaoComFracionamento : c.pPanelComposicaoPorDobras;
        QString titulo = Traduz(QStringLiteral("Composição Corporal"));
        const QString metodo = Metodo();
        // (A row without a method yet keeps the plain title.)
        if (metodo != kMetodoDobras && !metodo.isEmpty())
            titulo += QStringLiteral(" - ") + metodo;
        barra->setText(titulo);
        if (fracionada) {
            painel = c.pPanelComposicaoComFracionamento;
            caixa = c.pPaintBoxFracionamento;
            formas = {c.pShapeCorPesoMuscular, c.pShapeCorPesoGordura, c.pShapeCorPesoOsseo, c.pShapeCorPesoResidual};
        } else {
            painel = c.pPanelComposicaoDobras;
            caixa = c.pPaintBoxGraficoDobras;
            formas = {c.pShapeCorPesoMagro, c.pShapeCorPesoGordo};
        }
    }
    // Legend shapes take the legend colours pairwise; any extra shapes or colours are left
    // unchanged.
    for (int i = 0; i < formas.size() && i < legenda.size(); ++i)
        formas[i]->AjustarCorDoPincel(legenda[i]);
    if (Centro->AtualizaProgresso(70))
        return;
    const auto preenchimento = Preenchimento(a, padroes);
    // The paint box size is read now, before placement, and captured by value together with the
    // series, the type and the fill.
    const QSize tela = relatorio::TamanhoNaTela(caixa->size());
    const int tipo = g.TipoGrafico;
    ColocaComGrafico(
        r, painel, [=](QPainter* p, const QRect& ret) { relatorio::ImprimeComposicao(p, ret, tela, series, tipo, preenchimento); }, caixa,
        dados);
    Centro->AtualizaProgresso(100);
}

void ImprimeParametros(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& c = *r->uiComposicao;
    TTable* dados = pDataModule->pTableDados;
    // A closed table counts as zero rows. With no rows the section reports full progress and
    // returns without opening.
    const int linhas = dados->Active() ? dados->RecordCount() : 0;
    if (linhas == 0) {
        Centro->AtualizaProgresso(100);
        return;
    }
    QWidget* exame = AbreSecaoDoFluxo(Centro, Traduz(QStringLiteral("Comp. Corporal - Parâmetros")), {c.pPanelTituloParametros}, 5);
    if (!exame)
        return;
    const int titulo = r->AlturaAjustada(c.pPanelParametros), linha = r->AlturaAjustada(c.pPanelLinhaParametros),
              fecha = r->AlturaAjustada(c.pPanelFechaParametros);
    // Each row adds 100 / (rows + 1) to the starting 5. For example, 4 rows step 20: 25, 45, 65,
    // 85. std::min caps the total at 100.
    const double passo = 100.0 / (linhas + 1);
    // The title needs room for itself, one row and the closing panel, so a title is never left
    // alone at the foot of a page.
    if (!r->CabeNaPagina(titulo + linha + fecha))
        r->NovaPaginaComDados(exame);
    r->ImprimePainel(c.pPanelParametros);
    const std::pair<QLabel*, const char*> colunas[] = {{c.pLabelParametroNome, "Nome"},
                                                       {c.pLabelParametroMedida1, "Medida1"},
                                                       {c.pLabelParametroMedida2, "Medida2"},
                                                       {c.pLabelParametroMedida3, "Medida3"},
                                                       {c.pLabelParametroMedia, "Media"}};
    double progresso = 5;
    for (int i = 0; i < linhas; ++i) {
        // Before each row, if that row and the closing panel do not fit, the table is closed on
        // this page and its title repeated on a new one.
        if (!r->CabeNaPagina(linha + fecha)) {
            r->ImprimePainel(c.pPanelFechaParametros);
            r->NovaPaginaComDados(exame);
            r->ImprimePainel(c.pPanelParametros);
        }
        // Each column label takes the display text of row i in its field.
        for (const auto& [rotulo, campo] : colunas)
            rotulo->setText(dados->RowDisplayText(i, dados->FieldByName(QString::fromLatin1(campo))));
        r->ImprimePainel(c.pPanelLinhaParametros);
        progresso = std::min(100.0, progresso + passo);
        if (Centro->AtualizaProgresso(int(progresso)))
            return;
    }
    // Reached only when no cancellation came. A cancelled run returns without printing the closing
    // panel.
    r->ImprimePainel(c.pPanelFechaParametros);
}

void ImprimeEvolucao(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& c = *r->uiComposicao;
    QWidget* exame = AbreSecaoDoFluxo(Centro, Traduz(QStringLiteral("Comp. Corporal - Evolução")), {c.pPanelTituloEvolucao}, 20);
    if (!exame)
        return;
    const TAparenciaDoRelatorio a = PreferenciasDoRelatorio().Aparencia();
    const TGraficosComposicao g = GraficosDaAvaliacao(a.TipoDeGrafico);
    // Built before the table labels are filled; its lambda already holds copies of the chart data.
    const TGraficoImpresso grafico = GraficoDeEvolucao(
        g, a, c.pPaintBoxGraficoEvolucao, {c.pShapeCorPesoCorpoEvolucao, c.pShapeCorPesoMagroEvolucao, c.pShapeCorPesoGordoEvolucao});
    if (Centro->AtualizaProgresso(40))
        return;
    // Four evolution columns. Each label is found by name plus the column number, for example
    // pLabelPesoMagro3, and a name missing from the panel is skipped.
    for (int i = 0; i < 4; ++i) {
        const TColunaEvolucao& coluna = g.TabelaEvolucao[size_t(i)];
        const QString n = QString::number(i + 1);
        const std::pair<const char*, const QString*> textos[] = {
            {"pLabelData", &coluna.Data},
            {"pLabelPesoCorporal", &coluna.PesoCorporal},
            {"pLabelPercPesoCorporal", &coluna.PesoCorporalRelativo},
            {"pLabelPesoMagro", &coluna.PesoMagro},
            {"pLabelPercPesoMagro", &coluna.PesoMagroRelativo},
            {"pLabelPesoGordo", &coluna.PesoGordo},
            {"pLabelPercPesoGordo", &coluna.PesoGordoRelativo},
        };
        for (const auto& [rotulo, texto] : textos)
            if (auto* l = c.pPanelEvolucao->findChild<QLabel*>(QString::fromLatin1(rotulo) + n))
                l->setText(*texto);
        // The chart's own date caption for the column, for example pLabelData2Grafico, gets the
        // same date.
        if (auto* l = c.pPanelEvolucao->findChild<QLabel*>(QStringLiteral("pLabelData%1Grafico").arg(n)))
            l->setText(coluna.Data);
    }
    if (Centro->AtualizaProgresso(80))
        return;
    ColocaComGrafico(r, c.pPanelEvolucao, grafico, c.pPaintBoxGraficoEvolucao, exame);
    Centro->AtualizaProgresso(100);
}

void ImprimeProjecaoComp(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& c = *r->uiComposicao;
    QWidget* exame =
        AbreSecaoDoFluxo(Centro, Traduz(QStringLiteral("Comp. Corporal - Projeção")), {c.pPanelTituloProjecaoComposicao}, 20);
    if (!exame)
        return;
    const TAparenciaDoRelatorio a = PreferenciasDoRelatorio().Aparencia();
    const TGraficosComposicao g = GraficosDaAvaliacao(a.TipoDeGrafico);
    // The differences as written, two decimals; the chart's difference bars are these texts.
    QLabel* diferencas[] = {c.pLabelDifPesoCorporal, c.pLabelDifPesoGordo, c.pLabelDifPesoMagro, c.pLabelDifPercGordura};
    // The four texts go in this order: body weight, fat weight, lean weight, fat percentage.
    for (int i = 0; i < 4; ++i)
        diferencas[i]->setText(g.Diferencas[size_t(i)]);
    if (Centro->AtualizaProgresso(40))
        return;
    const std::array<QColor, 3> cores = {Cor(a.CorProjecaoAtual), Cor(a.CorProjecaoAlvo), Cor(a.CorProjecaoDiferenca)};
    auto series = relatorio::ComCores(g.SeriesProjecao, cores);
    series[2].Vazada = false; // printed in its colour, as its legend shows it
    c.pShapeLegendaProjecaoAtual->AjustarCorDoPincel(cores[0]);
    c.pShapeLegendaProjecaoAlvo->AjustarCorDoPincel(cores[1]);
    c.pShapeLegendaProjecaoDiferenca->AjustarCorDoPincel(cores[2]);
    if (Centro->AtualizaProgresso(60))
        return;
    // No hatching patterns are given for the projection chart.
    const auto preenchimento = Preenchimento(a, {});
    const QSize tela = relatorio::TamanhoNaTela(c.pPaintBoxChartProjecao->size());
    const QStringList categorias = g.CategoriasProjecao;
    ColocaComGrafico(
        r, c.pPanelProjecaoComposicao,
        [=](QPainter* p, const QRect& ret) { relatorio::ImprimeProjecao(p, ret, tela, series, categorias, preenchimento); },
        c.pPaintBoxChartProjecao, exame);
    Centro->AtualizaProgresso(100);
}

void ImprimeCarteira(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& c = *r->uiComposicao;
    // Opened with no title text or bars and without a page of its own. Unlike the other
    // composition sections it does not call AbreFluxo.
    if (!Centro->AbreSecao(QStringLiteral("Vitalete"), QString(), {}, TpFrmCentralDeImpressao::TEstiloDoTitulo::Normal, false))
        return;
    const TAparenciaDoRelatorio a = PreferenciasDoRelatorio().Aparencia();
    const TGraficosComposicao g = GraficosDaAvaliacao(a.TipoDeGrafico);
    // The caption cells and the result cells in the card's colours.
    for (QObject* o : c.pPanelCarteira->children())
        if (auto* forma = qobject_cast<TShape*>(o)) {
            // Shapes with Tag 1 take the caption colour and Tag 2 the result colour; any other tag
            // keeps its template colour.
            const int tag = forma->property("Tag").toInt();
            if (tag == 1)
                forma->AjustarCorDoPincel(Cor(a.CorTextoVitalete));
            else if (tag == 2)
                forma->AjustarCorDoPincel(Cor(a.CorResultadoVitalete));
        }
    const TGraficoImpresso grafico = GraficoDeEvolucao(
        g, a, c.pPaintBoxEvolucaoCarteira, {c.pShapeCorPesoCorporalCarteira, c.pShapeCorPesoMagroCarteira, c.pShapeCorPesoGordoCarteira});
    QLabel* datas[] = {c.pLabelData1Carteira, c.pLabelData2Carteira, c.pLabelData3Carteira, c.pLabelData4Carteira};
    // The card's dates come from the same four evolution columns that the evolution section
    // prints.
    for (int i = 0; i < 4; ++i)
        datas[i]->setText(g.TabelaEvolucao[size_t(i)].Data);
    if (Centro->AtualizaProgresso(40))
        return;
    // Placed with page breaking: this opens the card's page.
    r->ImprimePainelComGrafico(c.pPanelCarteira, grafico, c.pPaintBoxEvolucaoCarteira);
    Centro->AtualizaProgresso(100);
}
