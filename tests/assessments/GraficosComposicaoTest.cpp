// The model of the body-composition charts, which the screen and the report share: the
// composition chart of both models, the evolution over 1, 2 and 6 evaluations with its table and
// reference, the projection with its differences, the units shown, and the drawing of the series.
#include "GraficosComposicao.h"

#include "Formats.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QTest>
#include <QPieSeries>
#include <gtest/gtest.h>

#include <cmath>

using namespace Composicao;

namespace {

// A number as the charts and boxes write it: with the machine's decimal separator.
QString Num(const char* texto)
{
    return QString::fromLatin1(texto).replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
}

TAvaliacaoDaEvolucao Avaliacao(int exame, Valor corporal, Valor magro, Valor gordo)
{
    TAvaliacaoDaEvolucao a;
    a.NumeroExame = exame;
    a.PesoCorporal = corporal;
    a.PesoMagro = magro;
    a.PesoGordo = gordo;
    a.Data = QStringLiteral("0%1/01/2024").arg(exame);
    return a;
}

QStringList Rotulos(const TSerie& s)
{
    QStringList t;
    for (const TPonto& p : s.Pontos)
        t << p.Rotulo;
    return t;
}

QList<double> Valores(const TSerie& s)
{
    QList<double> v;
    for (const TPonto& p : s.Pontos)
        v << p.Y;
    return v;
}

TEST(GraficosComposicao, TwoPartPieIsLeanThenFat)
{
    TGraficosComposicao g;
    g.TipoGrafico = 1;
    TComposicao c;
    c.PesoCorporal = 80;
    c.PercentualDeGordura = 25;
    g.AtualizaComposicao(c);
    const TSerie& pizza = g.SeriesComposicao[0];
    EXPECT_TRUE(pizza.Ativa);
    EXPECT_EQ(Rotulos(pizza), (QStringList{Num("75.00%"), Num("25.00%")}));
    EXPECT_EQ(pizza.Pontos[0].Cor, kVerdeLimao);
    EXPECT_EQ(pizza.Pontos[1].Cor, kVermelho);
    // The bars hold the same, lean in series 1 and fat in 2; bone and residual stay off.
    EXPECT_EQ(Valores(g.SeriesComposicao[1]), QList<double>{75});
    EXPECT_EQ(Valores(g.SeriesComposicao[2]), QList<double>{25});
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(g.SeriesComposicao[size_t(i)].Ativa) << i;
    EXPECT_FLOAT_EQ(g.PercentuaisGrafico[0], 25);
    EXPECT_FLOAT_EQ(g.PercentuaisGrafico[1], 75);

    g.TipoGrafico = 0;
    g.AtualizaComposicao(c);
    EXPECT_FALSE(g.SeriesComposicao[0].Ativa);
    EXPECT_TRUE(g.SeriesComposicao[1].Ativa && g.SeriesComposicao[2].Ativa);
    EXPECT_FALSE(g.SeriesComposicao[3].Ativa || g.SeriesComposicao[4].Ativa);
}

TEST(GraficosComposicao, FourPartChartIsFatMuscleBoneResidual)
{
    TGraficosComposicao g;
    TComposicao c;
    c.Fracionamento = 1;
    c.PesoCorporal = 80;
    c.PercentualDeGordura = 20;
    c.PesoMuscular = 36;
    c.PesoOsseo = 12;
    c.PesoResidual = 16;
    g.AtualizaComposicao(c);
    EXPECT_EQ(Valores(g.SeriesComposicao[0]), (QList<double>{20, 45, 15, 20}));
    QList<QColor> cores;
    for (const TPonto& p : g.SeriesComposicao[0].Pontos)
        cores << p.Cor;
    EXPECT_EQ(cores, (QList<QColor>{kVermelho, kVerdeLimao, kAmarelo, kCinza}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(g.SeriesComposicao[size_t(i)].Ativa) << i;
        EXPECT_EQ(g.SeriesComposicao[size_t(i)].Pontos.size(), 1) << i;
    }

    // Without a body weight the shares are 0, never infinite.
    c.PesoCorporal.reset();
    g.AtualizaComposicao(c);
    EXPECT_EQ(Valores(g.SeriesComposicao[0]), (QList<double>{20, 0, 0, 0}));
    c.PesoCorporal = 0;
    g.AtualizaComposicao(c);
    for (const TPonto& p : g.SeriesComposicao[0].Pontos)
        EXPECT_TRUE(std::isfinite(p.Y));

    // No fat percentage: an empty chart.
    c.PercentualDeGordura.reset();
    g.AtualizaComposicao(c);
    for (const TSerie& s : g.SeriesComposicao)
        EXPECT_TRUE(s.Pontos.isEmpty());
}

TEST(GraficosComposicao, EvolutionOfOneAndTwoEvaluations)
{
    TGraficosComposicao g;
    const TAvaliacaoDaEvolucao aberta = Avaliacao(7, 80, 64, 16);
    g.AtualizaEvolucao({Avaliacao(7, 1, 1, 1)}, aberta);
    // The open evaluation shows its live values, whatever the query read.
    EXPECT_EQ(Valores(g.SeriesEvolucao[0]), (QList<double>{80, 0, 0, 0}));
    EXPECT_EQ(Rotulos(g.SeriesEvolucao[0]), (QStringList{"80", "", "", ""}));

    g.AtualizaEvolucao({Avaliacao(3, 82.5, 60, 22.5), Avaliacao(7, 1, 1, 1)}, aberta);
    EXPECT_EQ(Valores(g.SeriesEvolucao[0]), (QList<double>{82.5, 80, 0, 0}));
    EXPECT_EQ(Valores(g.SeriesEvolucao[1]), (QList<double>{60, 64, 0, 0}));
    EXPECT_EQ(Rotulos(g.SeriesEvolucao[2]), (QStringList{Num("22.5"), "16", "", ""}));
    QList<double> xs;
    for (const TPonto& p : g.SeriesEvolucao[0].Pontos)
        xs << p.X;
    EXPECT_EQ(xs, (QList<double>{1, 2, 3, 4}));
    // Two columns of the table; the boxes 3 and 4 cannot be the reference.
    EXPECT_TRUE(g.TabelaEvolucao[0].Habilitada && g.TabelaEvolucao[1].Habilitada);
    EXPECT_FALSE(g.TabelaEvolucao[2].Habilitada || g.TabelaEvolucao[3].Habilitada);
    EXPECT_EQ(g.TabelaEvolucao[0].Data, QStringLiteral("03/01/2024"));
    EXPECT_EQ(g.TabelaEvolucao[2], TColunaEvolucao());
}

TEST(GraficosComposicao, EvolutionShowsTheLastFourUpToTheOpenEvaluation)
{
    TGraficosComposicao g;
    QList<TAvaliacaoDaEvolucao> seis;
    for (int i = 1; i <= 6; ++i)
        seis << Avaliacao(i, 70 + i, 50 + i, 20);
    // The last of six is open: evaluations 3 to 6, oldest first.
    g.AtualizaEvolucao(seis, Avaliacao(6, 90, 70, 20));
    EXPECT_EQ(Valores(g.SeriesEvolucao[0]), (QList<double>{73, 74, 75, 90}));
    // An older one is open: the four up to it, none after it.
    g.AtualizaEvolucao(seis, Avaliacao(2, 60, 45, 15));
    EXPECT_EQ(Valores(g.SeriesEvolucao[0]), (QList<double>{71, 60, 0, 0}));
    EXPECT_EQ(g.Evolucao[1].Data, QStringLiteral("02/01/2024"));
    g.AtualizaEvolucao(seis, Avaliacao(5, 60, 45, 15));
    EXPECT_EQ(Valores(g.SeriesEvolucao[0]), (QList<double>{72, 73, 74, 60}));
}

TEST(GraficosComposicao, MissingPartsAreNCAndABodyWeightOf0EndsTheTable)
{
    TGraficosComposicao g;
    g.AtualizaEvolucao({Avaliacao(1, 80, Valor(), 16), Avaliacao(2, 0, 0, 0), Avaliacao(3, 78, 62, 16)}, Avaliacao(3, 78, 62, 16));
    EXPECT_EQ(Rotulos(g.SeriesEvolucao[1]), (QStringList{"NC", "NC", "62", ""}));
    EXPECT_EQ(Rotulos(g.SeriesEvolucao[2]), (QStringList{"NC", "NC", "16", ""}));
    EXPECT_EQ(g.Evolucao[0].PesoMagro, 0);
    EXPECT_EQ(g.Evolucao[0].PesoGordo, 0);
    // The chart has the third evaluation, the table stops at the second.
    EXPECT_EQ(g.TabelaEvolucao[0].PesoMagro, QStringLiteral("NC"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoMagroRelativo, QStringLiteral("NC"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoCorporalRelativo, QStringLiteral("100%"));
    EXPECT_FALSE(g.TabelaEvolucao[1].Habilitada);
    EXPECT_FALSE(g.TabelaEvolucao[2].Habilitada);
    EXPECT_TRUE(g.TabelaEvolucao[2].PesoCorporal.isEmpty());
}

TEST(GraficosComposicao, RelativeColumnsFollowTheReference)
{
    TGraficosComposicao g;
    g.AtualizaEvolucao({Avaliacao(1, 80, 60, 20), Avaliacao(2, 100, 70, 30), Avaliacao(3, 90, Valor(), Valor())},
                       Avaliacao(3, 90, Valor(), Valor()));
    // No reference: shares of the body weight.
    EXPECT_EQ(g.TabelaEvolucao[0].PesoCorporalRelativo, QStringLiteral("100%"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoMagroRelativo, QStringLiteral("75%"));
    EXPECT_EQ(g.TabelaEvolucao[1].PesoGordoRelativo, QStringLiteral("30%"));
    EXPECT_EQ(g.TabelaEvolucao[2].PesoMagroRelativo, QStringLiteral("NC"));
    // The second as reference: 0% there, signed changes elsewhere.
    g.EscolheReferencia(1);
    EXPECT_EQ(g.AvaliacaoReferencia, 1);
    EXPECT_EQ(g.TabelaEvolucao[1].PesoCorporalRelativo, QStringLiteral("0%"));
    EXPECT_EQ(g.TabelaEvolucao[1].PesoMagroRelativo, QStringLiteral("0%"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoCorporalRelativo, QStringLiteral("-20%"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoGordoRelativo, Num("-33.33%"));
    EXPECT_EQ(g.TabelaEvolucao[2].PesoCorporalRelativo, QStringLiteral("-10%"));
    EXPECT_EQ(g.TabelaEvolucao[2].PesoGordoRelativo, QStringLiteral("NC"));
    // The third, which has no parts, as reference: its parts are NC, and so are the others'.
    g.EscolheReferencia(2);
    EXPECT_EQ(g.TabelaEvolucao[2].PesoMagroRelativo, QStringLiteral("NC"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoMagroRelativo, QStringLiteral("NC"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoCorporalRelativo, Num("-11.11%"));
    // Choosing the reference again drops it.
    g.EscolheReferencia(2);
    EXPECT_EQ(g.AvaliacaoReferencia, -1);
    EXPECT_EQ(g.TabelaEvolucao[0].PesoMagroRelativo, QStringLiteral("75%"));
}

TEST(GraficosComposicao, PoundsWhereTheBoxesShowPounds)
{
    TGraficosComposicao g;
    g.Imperial = true;
    g.AtualizaEvolucao({Avaliacao(1, 80, 60, 20)}, Avaliacao(1, 80, 60, 20));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoCorporal, QStringLiteral("176"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoMagro, QStringLiteral("132"));
    EXPECT_EQ(g.TabelaEvolucao[0].PesoMagroRelativo, QStringLiteral("75%"));
    EXPECT_DOUBLE_EQ(g.SeriesEvolucao[0].Pontos[0].Y, 176);
    // The slots keep kilograms.
    EXPECT_EQ(g.Evolucao[0].PesoCorporal, 80.0f);

    TComposicao atual;
    atual.PesoCorporal = 80;
    atual.PesoGordo = 16;
    atual.PesoMagro = 64;
    atual.PercentualDeGordura = 20;
    g.AtualizaProjecao(atual, {70.0, 7.0, 63.0, 10.0});
    EXPECT_EQ(g.Diferencas, (std::array<QString, 4>{Num("-22.00"), Num("-19.80"), Num("-2.20"), Num("-10.00")}));
    EXPECT_TRUE(g.CategoriasProjecao[0].contains(QLatin1String("(lb)")));
    EXPECT_EQ(g.Quilos(22), 10);
}

TEST(GraficosComposicao, ProjectionSeriesAndDifferences)
{
    TGraficosComposicao g;
    TComposicao atual;
    atual.PesoCorporal = 80;
    atual.PesoGordo = 16;
    atual.PesoMagro = 64;
    atual.PercentualDeGordura = 20;
    g.AtualizaProjecao(atual, {76.8, 12.8, 64.0, 16.666666});
    EXPECT_EQ(g.CategoriasProjecao, (QStringList{"Peso Corp. (Kg)", "Peso Gordo (Kg)", "Peso Magro (Kg)", "Perc. Gord. (%)"}));
    EXPECT_EQ(Valores(g.SeriesProjecao[0]), (QList<double>{80, 16, 64, 20}));
    EXPECT_EQ(Valores(g.SeriesProjecao[1]), (QList<double>{76.8, 12.8, 64, 16.666666}));
    EXPECT_EQ(g.Diferencas, (std::array<QString, 4>{Num("-3.20"), Num("-3.20"), Num("0.00"), Num("-3.33")}));
    // The difference bars are the differences as written: rounded to two decimals.
    EXPECT_EQ(Valores(g.SeriesProjecao[2]), (QList<double>{-3.2, -3.2, 0, -3.33}));
    EXPECT_TRUE(g.SeriesProjecao[2].Vazada);
    // Only the target and the difference follow a new target.
    g.AtualizaAlvoProjecao(atual, {80.0, 16.0, 64.0, 20.0});
    EXPECT_EQ(Valores(g.SeriesProjecao[2]), (QList<double>{0, 0, 0, 0}));
    EXPECT_EQ(Valores(g.SeriesProjecao[0]), (QList<double>{80, 16, 64, 20}));
}

TEST(GraficosComposicao, DrawingPutsTheSeriesAndTheirTextsOnTheChart)
{
    TGraficosComposicao g;
    QChart grafico;
    g.AtualizaEvolucao({Avaliacao(1, 80, Valor(), Valor())}, Avaliacao(1, 80, Valor(), Valor()));
    DesenhaEvolucao(&grafico, g.SeriesEvolucao);
    ASSERT_EQ(grafico.series().size(), 1);
    auto* barras = qobject_cast<QBarSeries*>(grafico.series()[0]);
    ASSERT_NE(barras, nullptr);
    ASSERT_EQ(barras->count(), 3);
    EXPECT_EQ(barras->barSets()[0]->at(0), 80);
    // Gradient bars that end in the series' colour.
    ASSERT_NE(barras->barSets()[0]->brush().gradient(), nullptr);
    EXPECT_EQ(barras->barSets()[0]->brush().gradient()->stops().last().second, kAzul);
    EXPECT_EQ(RotulosDoGrafico(&grafico), (QStringList{"80", "NC", "NC"}));

    // Drawing again replaces what was there.
    TComposicao c;
    c.PesoCorporal = 80;
    c.PercentualDeGordura = 25;
    g.TipoGrafico = 1;
    g.AtualizaComposicao(c);
    DesenhaComposicao(&grafico, g.SeriesComposicao, 1);
    ASSERT_EQ(grafico.series().size(), 1);
    EXPECT_NE(qobject_cast<QPieSeries*>(grafico.series()[0]), nullptr);
    EXPECT_EQ(RotulosDoGrafico(&grafico), (QStringList{Num("75.00%"), Num("25.00%")}));
    g.TipoGrafico = 0;
    g.AtualizaComposicao(c);
    DesenhaComposicao(&grafico, g.SeriesComposicao, 0);
    barras = qobject_cast<QBarSeries*>(grafico.series().value(0));
    ASSERT_NE(barras, nullptr);
    EXPECT_EQ(barras->count(), 2);
}

// The projection as the form shows it, with a current and a target that differ little: every text
// on the chart reads whole, none covering another and none of the axis texts cut short.
TEST(GraficosComposicao, ProjectionTextsAreReadableWhole)
{
    TGraficosComposicao g;
    g.Imperial = true;
    TComposicao atual;
    atual.PesoCorporal = 80;
    atual.PesoGordo = 12.65;
    atual.PesoMagro = 67.35;
    atual.PercentualDeGordura = 15.82;
    g.AtualizaProjecao(atual, {79.47, 12.12, 67.35, 15.25});
    QChartView vista;
    vista.resize(525, 480); // the form's chart
    vista.chart()->setTitle(QStringLiteral("Comparativo - Atual x Desejado"));
    DesenhaProjecao(vista.chart(), g.SeriesProjecao, g.CategoriasProjecao);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    QCoreApplication::processEvents();

    QList<QRectF> marcas;
    for (QGraphicsItem* item : vista.chart()->childItems())
        if (auto* caixa = dynamic_cast<QGraphicsRectItem*>(item); caixa && caixa->isVisible() && caixa->zValue() >= 1000)
            marcas << caixa->mapRectToScene(caixa->rect());
    ASSERT_EQ(marcas.size(), 12);
    for (qsizetype i = 0; i < marcas.size(); ++i)
        for (qsizetype j = i + 1; j < marcas.size(); ++j)
            EXPECT_FALSE(marcas[i].intersects(marcas[j])) << i << " " << j;

    QStringList eixo;
    for (QGraphicsItem* item : vista.scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item))
            eixo << texto->toPlainText();
    for (const char* categoria : {"Peso Corp.\n(lb)", "Peso Gordo\n(lb)", "Peso Magro\n(lb)", "Perc. Gord.\n(%)"})
        EXPECT_TRUE(eixo.contains(QString::fromUtf8(categoria))) << categoria << " in " << eixo.join(QLatin1Char('|')).toStdString();
}

} // namespace
