// The stage graphs' ranges, lines and threshold drag, from the stage arrays.
#include "GraficosVO2.h"

#include <gtest/gtest.h>

using namespace vo2;

namespace {

// Stage i gets time 3(i+1), heart rate 100+5i, power 50+10i and ventilation 20+2i, so four stages
// have times 3, 6, 9 and 12; NumUltimoEstagio = n makes every stage count.
TDadosEstagios Estagios(int n)
{
    TDadosEstagios d;
    for (int i = 0; i < n; ++i) {
        d.Tempos << float(3 * (i + 1));
        d.FCs << 100 + 5 * i;
        d.Potencias << float(50 + 10 * i);
        d.VEs << 20 + 2 * i;
    }
    d.NumUltimoEstagio = n;
    return d;
}

// Counts only the steps flagged as lines; a step without the flag is a move to its point.
int Linhas(const TDesenhoGrafico& g)
{
    return int(std::count_if(g.Passos.cbegin(), g.Passos.cend(), [](const TPassoGrafico& p) { return p.Linha; }));
}

} // namespace

TEST(GraficosVO2, RangesAreTheValuesPresentWithAMinimumSpan)
{
    // A lone 150 widens to 142.5–157.5 and equal 3s to 2.5–3.5, while no usable value, whether all
    // -1 or n = 0, gives 0 to 1.
    struct Caso
    {
        const char* nome;
        QVector<double> valores;
        int n;
        double min, max;
    } casos[] = {
        {"rising", {1, 2, 3}, 3, 1, 3},
        // The first value above the last: the smallest is still found.
        {"falling", {9, 2, 5}, 3, 2, 9},
        {"largest in the middle", {1, 9, 5}, 3, 1, 9},
        {"empty values left out", {-1, 40, 60, -1}, 4, 40, 60},
        {"only the first n", {10, 20, 500}, 2, 10, 20},
        {"one stage", {150}, 1, 142.5, 157.5},
        {"equal values", {3, 3, 3}, 3, 2.5, 3.5},
        {"nothing entered", {-1, -1}, 2, 0, 1},
        {"no stage", {5}, 0, 0, 1},
    };
    for (const Caso& c : casos) {
        const TFaixa f = FaixaDosValores(c.valores, c.n);
        EXPECT_DOUBLE_EQ(f.Min, c.min) << c.nome;
        EXPECT_DOUBLE_EQ(f.Max, c.max) << c.nome;
    }
}

TEST(GraficosVO2, AxesFor1And2And30Stages)
{
    for (int n : {1, 2, 30}) {
        const TDadosEstagios d = Estagios(n);
        for (TGraficoEstagios g : {grVETempo, grFCTempo, grPotencia, grVEFC}) {
            const TDesenhoGrafico r = DesenhoDoGrafico(g, d);
            SCOPED_TRACE(testing::Message() << n << " stages, graph " << g);
            ASSERT_GT(r.X.Escala, 0);
            ASSERT_GT(r.Y.Escala, 0);
            EXPECT_EQ(r.X.Divisoes, 5);
            EXPECT_EQ(r.Y.Divisoes, 4);
            // Every point drawn lies inside the axes.
            for (const TPassoGrafico& p : r.Passos) {
                EXPECT_GT(p.X, r.X.Origem);
                EXPECT_LT(p.X, r.X.Fim());
                EXPECT_GT(p.Y, r.Y.Origem);
                EXPECT_LT(p.Y, r.Y.Fim());
            }
            // The first point is only moved to, so n connected stages give n - 1 lines.
            EXPECT_EQ(Linhas(r), n - 1);
        }
    }
    // 5 % margins: times 3 to 90 minutes.
    const TDesenhoGrafico trinta = DesenhoDoGrafico(grFCTempo, Estagios(30));
    // Times span 90 - 3 = 87, so each end moves by 4.35: origin -1.35, end 94.35.
    EXPECT_NEAR(trinta.X.Origem, 3 - 87 * 0.05, 1e-9);
    EXPECT_NEAR(trinta.X.Fim(), 90 + 87 * 0.05, 1e-9);
}

TEST(GraficosVO2, StagesAfterTheLastGetNoLineAndGapsInVentilationAreBridged)
{
    TDadosEstagios d = Estagios(4);
    d.NumUltimoEstagio = 3;
    const TDesenhoGrafico fc = DesenhoDoGrafico(grFCTempo, d);
    EXPECT_EQ(Linhas(fc), 2) << "the fourth stage is only moved to";
    EXPECT_LT(fc.X.Fim(), 12) << "and lies outside the range";

    d = Estagios(4);
    // Stage 2's ventilation is marked missing with -1, which leaves three points and two lines
    // when bridged.
    d.VEs[1] = -1;
    const TDesenhoGrafico ve = DesenhoDoGrafico(grVETempo, d);
    ASSERT_EQ(Linhas(ve), 2);
    // From stage 1 straight to stage 3.
    EXPECT_EQ(ve.Passos[1].Linha, false);
    EXPECT_EQ(ve.Passos[1].X, 3);
    EXPECT_EQ(ve.Passos[2].X, 9);
    // Unless the gap is to break the line, as on the printed page.
    EXPECT_EQ(Linhas(DesenhoDoGrafico(grVETempo, d, 5, 4, false)), 1);
    EXPECT_EQ(Linhas(DesenhoDoGrafico(grVEFC, d, 5, 4, false)), 1);
    // The heart-rate graph breaks at a missing value instead.
    d = Estagios(4);
    d.FCs[1] = -1;
    EXPECT_EQ(Linhas(DesenhoDoGrafico(grFCTempo, d)), 1);
}

TEST(GraficosVO2, ThresholdLineOnlyWithAThreshold)
{
    TDadosEstagios d = Estagios(5);
    EXPECT_FALSE(DesenhoDoGrafico(grVETempo, d).TemLimiar);
    // Index 2 is the third stage: time 9, heart rate 110.
    d.IndiceLimiar = 2;
    const TDesenhoGrafico t = DesenhoDoGrafico(grPotencia, d);
    EXPECT_TRUE(t.TemLimiar);
    EXPECT_EQ(t.XLimiar, 9) << "at the threshold stage's time";
    EXPECT_EQ(DesenhoDoGrafico(grVEFC, d).XLimiar, 110) << "at its heart rate in the ventilation-heart rate graph";
}

TEST(GraficosVO2, DragPointsAtTheFirstStageNotBeforeThePointerAndStopsBeforeTheLast)
{
    const QVector<float> tempos = {3, 6, 9, 12, 14};
    struct Caso
    {
        double t;
        int ultimo;
        int esperado;
    } casos[] = {{0.5, 5, 0}, {3, 5, 0}, {3.1, 5, 1}, {8.9, 5, 2}, {12, 4, 3}, {13, 4, 3}, {40, 4, 3}, {40, 5, 4}};
    for (const Caso& c : casos)
        EXPECT_EQ(IndiceDoArrasto(tempos, c.t, c.ultimo), c.esperado) << c.t;
}
