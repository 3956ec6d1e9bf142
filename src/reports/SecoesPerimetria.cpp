// The perimetry sections of the report: the table of the twenty circumference slots with its bar
// chart, and one small chart per circumference over the last four evaluations. Both print from
// the evolution model the perimetry form's chart draws from, built from the evaluation's rows.
#include "DataModuleKelvanu.h"
#include "EvolucaoPerimetria.h"
#include "Formats.h"
#include "FrmCentralDeImpressao.h"
#include "FrmRelatorio.h"
#include "GraficoDeBarras.h"
#include "PaineisDeMedidas.h"
#include "SecoesDoRelatorio.h"
#include "ui_PaineisDeMedidas.h"

namespace {

// The report's perimetry chart has the evolution series' colours, but for its own red at slot 7.
QColor corDoPerimetro(int Slot)
{
    return Slot == 6 ? QColor(255, 0, 8) : CorDaSerieDePerimetro(Slot);
}

// The colours of the four evaluations in the evolution charts, the oldest first.
QColor corDaAvaliacao(int Lugar)
{
    static const QColor cores[TEvolucaoPerimetria::kLugares] = {{0, 128, 0}, {0, 0, 255}, {255, 0, 0}, {255, 255, 0}};
    return cores[Lugar];
}

// The name of slot i (0-based) as the names table holds it.
QString nomeDoPerimetro(int Slot)
{
    TTable* nomes = pDataModule->pTableNomePerimetros;
    if (!nomes->Active() || nomes->IsEmpty())
        return {};
    const TField* f = nomes->FindField(QStringLiteral("Perimetro%1").arg(Slot + 1));
    return f ? f->AsString() : QString();
}

} // namespace

void ImprimePerimetria(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = PaineisDeMedidas(r);
    const QString nome = Traduz(QStringLiteral("Perimetria"));
    if (!Centro->AbreSecao(nome, nome, {ui.pPanelTituloGraficoPerimetros}) || !Centro->ImprimeDadosDoAvaliado(-1, 40))
        return;
    // The open evaluation's circumferences, slot by slot, as its rows hold them now.
    const TEvolucaoPerimetria evolucao = CarregaEvolucaoPerimetria(pDataModule);
    TGraficoDeBarras grafico;
    grafico.MostrarEixoDeValores = true;
    int k = 0;
    for (QObject* o : ui.pPanelTabelaPerimetros->children()) {
        auto* valor = qobject_cast<QLabel*>(o);
        if (!valor || valor->property("Tag").toInt() != 13)
            continue;
        const TSerieEvolucao& serie = evolucao.Series[size_t(k)];
        if (serie.TemPontos()) {
            const double media = serie.Valor(evolucao.Anteriores);
            valor->setText(FormatFloat(QStringLiteral("###.##"), media));
            grafico.Barras.append({media, corDoPerimetro(k)});
        } else {
            valor->setText(Traduz(QStringLiteral("não usado")));
            grafico.Barras.append({0, corDoPerimetro(k)});
        }
        if (Centro->AtualizaProgresso(3 * k + 43))
            return;
        if (++k == TEvolucaoPerimetria::kSeries)
            break;
    }
    Centro->AtualizaProgresso(100);
    r->ImprimePainel(ui.pPanelTabelaPerimetros);
    const double unidade = r->Escala();
    r->ImprimePainelComGrafico(
        ui.pPanelGraficoPerimetros, [&](QPainter* p, const QRect& ret) { DesenhaGraficoDeBarras(p, ret, grafico, unidade); },
        ui.pPaintBoxGraficoPerimetros);
}

void ImprimeEvolucaoPerimetria(TpFrmCentralDeImpressao* Centro)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& ui = PaineisDeMedidas(r);
    const QString nome = Traduz(QStringLiteral("Evolução Perimetria"));
    if (!Centro->AbreSecao(nome, nome, {ui.pPanelTituloEvolucaoPerimetria}) || !Centro->ImprimeDadosDoAvaliado(-1, 40))
        return;
    // Built afresh from the evaluation's rows and the person's earlier evaluations: the form's
    // chart may be older than the rows.
    const TEvolucaoPerimetria evolucao = CarregaEvolucaoPerimetria(pDataModule);
    if (Centro->AtualizaProgresso(50))
        return;
    QLabel* datas[TEvolucaoPerimetria::kLugares] = {ui.pLabelDataBarra1, ui.pLabelDataBarra2, ui.pLabelDataBarra3, ui.pLabelDataBarra4};
    for (int j = 0; j < TEvolucaoPerimetria::kLugares; ++j) {
        const QString& data = evolucao.Rotulos[size_t(j)];
        datas[j]->setText(data.isEmpty() ? QStringLiteral("--") : data);
    }
    // Right under the heading, subject and exam panels of a fresh page: the charts below are
    // drawn at fixed spots of the page that its frame was laid out around.
    r->ImprimePainel(ui.pPanelEvolucaoPerimetria, true);
    int esquerda = 29, topo = 259;
    const int largura = 109, altura = 74;
    const double unidade = r->Escala();
    for (int i = 0; i < TEvolucaoPerimetria::kSeries; ++i) {
        if (Centro->AtualizaProgresso(60 + 2 * std::max(0, i - 1)))
            return;
        const TSerieEvolucao& serie = evolucao.Series[size_t(i)];
        TGraficoDeBarras grafico;
        grafico.Titulo = nomeDoPerimetro(i);
        grafico.MostrarValores = true;
        if (serie.TemPontos())
            for (int j = 0; j < TEvolucaoPerimetria::kLugares; ++j)
                grafico.Barras.append({serie.Valor(j), corDaAvaliacao(j)});
        r->ImprimeGrafico([&](QPainter* p, const QRect& ret) { DesenhaGraficoDeBarras(p, ret, grafico, unidade); }, esquerda, topo,
                          esquerda + largura, topo + altura);
        esquerda += largura + 3;
        if (esquerda + largura > 474) {
            esquerda = 29;
            topo += altura;
        }
    }
    Centro->AtualizaProgresso(100);
}
