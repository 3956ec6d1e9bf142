// The samples of the live test as a model: when a capture becomes a point, how the scales grow,
// what the graphs draw from it; the clock text and the live arithmetic; the test clock on a
// manual clock.
#include "AmostrasOnLine.h"
#include "CronometroTeste.h"
#include "GraficosOnLine.h"
#include "TempoManual.h"
#include "TesteOnLine.h"
#include "dvlGraph.h"

#include <bit>
#include <cstring>

#include <QDataStream>
#include <QList>
#include <QPointF>

#include <gtest/gtest.h>

using namespace online;

namespace {

// The moves and lines of a graph's display list, in order ('M' or 'L' with the point).
struct TTracado
{
    QList<char> tipos;
    QList<QPointF> pontos;
};

// Decodes the display list one record at a time. A one-byte kind starts each record. Move and line
// records carry x then y as two 4-byte floats, copied with memcpy and reinterpreted in host byte
// order, so unaligned offsets are fine. Pen color and width records skip 4 bytes, pen style skips
// 1, and the second-Y switches carry no payload.
TTracado Tracado(const TdvlGraph& g)
{
    TTracado t;
    const QByteArray& b = g.DisplayList();
    int i = 0;
    auto lerInt = [&](int p) {
        quint32 v = 0;
        std::memcpy(&v, b.constData() + p, 4);
        return v;
    };
    while (i < b.size()) {
        const quint8 k = quint8(b[i++]);
        if (k == TdvlGraph::rkMoveTo || k == TdvlGraph::rkLineTo) {
            const float x = std::bit_cast<float>(lerInt(i));
            const float y = std::bit_cast<float>(lerInt(i + 4));
            i += 8;
            t.tipos << (k == TdvlGraph::rkMoveTo ? 'M' : 'L');
            t.pontos << QPointF(x, y);
        } else if (k == TdvlGraph::rkPenColor || k == TdvlGraph::rkPenWidth) {
            i += 4;
        } else if (k == TdvlGraph::rkPenStyle) {
            i += 1;
        } else if (k == TdvlGraph::rkSecondYOff || k == TdvlGraph::rkSecondYOn) {
        } else {
            // An unknown kind has no known length, so nothing after it can be parsed: the test
            // fails and decoding stops.
            ADD_FAILURE() << "record " << int(k);
            break;
        }
    }
    return t;
}

TEST(AmostrasOnLine, ACaptureBecomesAPointOnlyWhileTheClockRunsAndTheFilterIsSteady)
{
    // pode is the second argument of Captura (clock running and filter steady) and recuperacao the
    // third; the remaining fields are the state seeded before the capture and the expected return,
    // index and VEAtual after it.
    struct Caso
    {
        const char* nome;
        bool pode;
        bool recuperacao;
        int indiceAntes;
        bool pendente;
        bool processa;
        int indiceDepois;
        double veDepois;
    };
    // Indices 0 to 239 hold the 240 points. From -1 with the first point pending, the capture
    // lands at 0; at 239 a further capture only refreshes the display. In recovery Captura returns
    // false yet still moves the index to 240, and VEAtual ends at -1.
    const Caso casos[] = {
        {"first point", true, false, -1, true, true, 0, 12.5},
        {"next point", true, false, 4, false, true, 5, 12.5},
        {"clock stopped or filter waiting: the display only", false, false, 4, false, false, 4, 12.5},
        {"the 240th point is the last", true, false, 238, false, true, 239, 12.5},
        {"later captures change the display only", true, false, 239, false, false, 239, 12.5},
        {"recovery: the index advances, past the cap too", true, true, 239, false, false, 240, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TAmostrasOnLine a;
        a.Indice = c.indiceAntes;
        a.PrimeiroPendente = c.pendente;
        // Every case captures the same ventilation, 12.5, so only the seeded state and flags
        // decide the outcome.
        EXPECT_EQ(a.Captura(12.5, c.pode, c.recuperacao), c.processa);
        EXPECT_EQ(a.Indice, c.indiceDepois);
        EXPECT_DOUBLE_EQ(a.VEAtual, c.veDepois);
    }
}

TEST(AmostrasOnLine, ScalesGrowAtOnceOnYAndOneStepAPointOnTime)
{
    TAmostrasOnLine a;
    a.Captura(20, true, false);
    a.TempoDecorrido = 16;
    // ASSERT, because every later check reads scales that this first registration sets (16
    // minutes, heart rate 120, power 260).
    ASSERT_TRUE(a.RegistraPonto(120, 260));
    // The expectations pair Y step 6 with a Y scale of 60, and X step 2 with an X scale of 10.
    EXPECT_EQ(a.PassoY[grPotenciaTempo], 6);
    EXPECT_DOUBLE_EQ(a.Escala(grPotenciaTempo).EscalaY, 60);
    EXPECT_EQ(a.PassoX[grPotenciaTempo], 2);
    EXPECT_DOUBLE_EQ(a.Escala(grPotenciaTempo).EscalaX, 10);
    EXPECT_TRUE(a.Redesenhar[grPotenciaTempo]);
    // Forty minutes at the next point: still one step.
    a.Captura(20, true, false);
    a.TempoDecorrido = 40;
    a.RegistraPonto(125, 260);
    EXPECT_EQ(a.PassoX[grFCTempo], 3);
    // Heart rate 125 on the ventilation graph: 30 x step + 30 must reach it (step 4, 40 bpm).
    EXPECT_EQ(a.PassoX[grVEFC], 4);
    EXPECT_DOUBLE_EQ(a.Escala(grVEFC).OrigemX, 30);
    EXPECT_EQ(a.PassoY[grFCTempo], 3);
}

TEST(AmostrasOnLine, AVentilationNotYetMeasuredLeavesTheVentilationGraphsAlone)
{
    TAmostrasOnLine a;
    a.Captura(-1, true, false); // no ventilation yet
    a.TempoDecorrido = 0.5;
    a.RegistraPonto(90, 50);
    // The -1 is stored as it is, next to a normal heart rate and power for the same point.
    EXPECT_FLOAT_EQ(a.VE[0], -1);
    EXPECT_EQ(a.FC[0], 90);
    EXPECT_FLOAT_EQ(a.Potencia[0], 50);

    TdvlGraph ve, fc;
    DesenhaUltimoPonto(ve, a, grVETempo, {Qt::green, 1});
    DesenhaUltimoPonto(fc, a, grFCTempo, {Qt::cyan, 1});
    EXPECT_TRUE(Tracado(ve).pontos.isEmpty());
    // With only one point, the heart-rate graph gets two records at the same place (0.5 min, 90
    // bpm), and the ventilation graph gets none.
    EXPECT_EQ(Tracado(fc).pontos, (QList<QPointF>{QPointF(0.5, 90), QPointF(0.5, 90)}));

    // A ventilation of 0 is a measure and is drawn.
    a.Captura(0, true, false);
    a.TempoDecorrido = 1;
    a.RegistraPonto(95, 50);
    EXPECT_FLOAT_EQ(a.VE[1], 0);
    DesenhaUltimoPonto(ve, a, grVETempo, {Qt::green, 1});
    EXPECT_EQ(Tracado(ve).pontos.size(), 2);
}

TEST(AmostrasOnLine, AWholeGraphIsDrawnFromThePointsUpToTheRecoveryStart)
{
    TAmostrasOnLine a;
    // The first ventilation is -1, not measured, so only three of the four points have a value for
    // grVETempo.
    const double ves[] = {-1, 10, 15, 22};
    for (int i = 0; i < 4; ++i) {
        a.Captura(ves[i], true, false);
        a.TempoDecorrido = 0.5 * (i + 1);
        a.RegistraPonto(100 + i, 40.0 * i);
    }
    // Called before the recovery capture; the test expects the drawn line to end at the last
    // registered point.
    a.Congela();
    a.Captura(30, true, true); // recovery: nothing more is drawn
    TdvlGraph g;
    DesenhaGrafico(g, a, grVETempo, {Qt::green, 2});
    const TTracado t = Tracado(g);
    // One move then three lines, from (1.0, 10) to (2.0, 22): the unmeasured first point is absent
    // and the recovery capture of 30 is not drawn.
    EXPECT_EQ(t.tipos, (QList<char>{'M', 'L', 'L', 'L'}));
    EXPECT_EQ(t.pontos.front(), QPointF(1.0, 10));
    EXPECT_EQ(t.pontos.back(), QPointF(2.0, 22));
    EXPECT_EQ(g.PenWidth(), 2);

    TdvlGraph vefc;
    DesenhaGrafico(vefc, a, grVEFC, {Qt::white, 1});
    // On the ventilation-by-heart-rate graph, x is the heart rate, so the last point sits at 100 +
    // 3 = 103; the x origin is 30.
    EXPECT_EQ(Tracado(vefc).pontos.back(), QPointF(103, 22));
    EXPECT_DOUBLE_EQ(vefc.XAxis()->OriginValue(), 30);
}

TEST(TesteOnLine, ClockTextStageSecondsAndLimits)
{
    const std::pair<const char*, const char*> relogio[] = {
        {"00:00", "00:01"}, {"00:59", "01:00"}, {"09:59", "10:00"}, {"99:59", "00:00"}, {"", "00:01"}};
    for (const auto& [antes, depois] : relogio)
        EXPECT_EQ(AvancaCronometro(QString::fromLatin1(antes)), QString::fromLatin1(depois)) << antes;
    EXPECT_EQ(SegundosDoTexto(QStringLiteral("03:00")), 180);
    // Text that does not parse gives 0 seconds rather than failing.
    EXPECT_EQ(SegundosDoTexto(QStringLiteral("xx")), 0);
    EXPECT_DOUBLE_EQ(MinutosDoTexto(QStringLiteral("02:30")), 2.5);
    EXPECT_EQ(FCSubMaxOnLine(200), 169);
    EXPECT_EQ(FCSubMaxOnLine(190), 161);
}

TEST(TesteOnLine, RecoverySpeedIsGivenInTheProtocolsUnit)
{
    struct Caso
    {
        bool imperial, mph;
        double esperado;
    };
    // The speed is returned unchanged when imperial and mph agree. It is multiplied by 1.609344
    // when imperial is set without mph, and by 0.621371... when mph is set without imperial.
    const Caso casos[] = {{false, false, 3.0}, {true, true, 3.0}, {true, false, 3.0 * 1.609344},
                          {false, true, 3.0 * 0.62137119008106276696}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(VelocidadeDeRecuperacao(3.0, c.imperial, c.mph), c.esperado) << c.imperial << c.mph;
    // With the second argument false, 10 is multiplied by 0.621371...; with it true, 3.4 passes
    // through unchanged.
    EXPECT_DOUBLE_EQ(VelocidadeParaEsteira(10, false), 10 * 0.62137119008106276696);
    EXPECT_DOUBLE_EQ(VelocidadeParaEsteira(3.4, true), 3.4);
}

TEST(TesteOnLine, TheLiveEstimateUsesTheSharedFormulas)
{
    TAmostrasOnLine pontos;
    TEstadoAoVivo e;
    e.Minutos = 9;
    e.Pessoa = {70, 30, 1, 1};
    EXPECT_NEAR(VO2AoVivo(vo2::fvBruceMascOutros, e, pontos), vo2::CalcularVO2BruceMascOutros(9), 1e-9);
    // An unknown method number gives 0.
    EXPECT_EQ(VO2AoVivo(99, e, pontos), 0);
    // The heart-rate method without points and without a heart rate gives 0.
    e.Potencia = 100;
    // Power is set, but there are no points and FCExibida is unset.
    EXPECT_EQ(VO2AoVivo(vo2::fvAstrand, e, pontos), 0);
    // With points of the same power in the last two minutes, their heart rates are averaged.
    for (int i = 0; i < 3; ++i) {
        pontos.Captura(20, true, false);
        pontos.TempoDecorrido = 7.5 + 0.5 * i;
        pontos.RegistraPonto(130 + 10 * i, 100);
    }
    e.FCExibida = 160;
    // The expected call gets the three points (7.5, 8.0, 8.5 min at 130, 140, 150 bpm) plus the
    // current minute, displayed heart rate and power as a fourth sample; its result is
    // dereferenced.
    const auto esperado = vo2::CalcularVO2Astrand({7.5f, 8.0f, 8.5f, 9.0f}, {130, 140, 150, 160}, {100, 100, 100, 100}, 3, 1, 30, 70);
    EXPECT_NEAR(VO2AoVivo(vo2::fvAstrand, e, pontos), *esperado, 1e-9);
}

TEST(CronometroTeste, ASecondsStallIsCaughtUpInOrderAndStoppingDropsTheRest)
{
    TRelogioManual relogio;
    TCronometroTeste c;
    c.AjustarRelogio(relogio.Relogio());
    QList<qint64> vistos;
    // SegundosEntregues already counts the second being handed over, so the first call records 1.
    c.OnSegundo = [&] { vistos << c.SegundosEntregues(); };
    c.Iniciar();
    relogio.agora += 999;
    c.Verificar();
    // 999 ms is one short of a whole second, so nothing is delivered yet.
    EXPECT_TRUE(vistos.isEmpty());
    relogio.agora += 1;
    c.Verificar();
    EXPECT_EQ(vistos, (QList<qint64>{1}));
    // The window was busy for ten seconds.
    relogio.agora += 10000;
    c.Verificar();
    EXPECT_EQ(vistos.size(), 11);
    EXPECT_EQ(vistos.back(), 11);
    // After a ten-second jump, one Verificar delivers seconds 2 to 11 one by one, in order, with
    // no gaps.
    for (int i = 0; i < vistos.size(); ++i)
        EXPECT_EQ(vistos[i], i + 1);

    // A handler that stops the clock ends the catching up.
    c.OnSegundo = [&] {
        vistos << c.SegundosEntregues();
        if (c.SegundosEntregues() == 13)
            c.Parar();
    };
    relogio.agora += 5000;
    c.Verificar();
    // Of the five owed seconds, only 12 and 13 run; the rest are dropped once Parar is called
    // inside the handler.
    EXPECT_EQ(vistos.back(), 13);
    EXPECT_FALSE(c.Rodando());
    relogio.agora += 5000;
    c.Verificar();
    // While stopped, Verificar delivers nothing even though five more seconds pass.
    EXPECT_EQ(vistos.back(), 13);
}

TEST(CronometroTeste, ASecondHandedOverDuringAnotherWaitsForIt)
{
    TRelogioManual relogio;
    TCronometroTeste c;
    c.AjustarRelogio(relogio.Relogio());
    int dentro = 0, maximo = 0, total = 0;
    c.OnSegundo = [&] {
        ++dentro;
        maximo = qMax(maximo, dentro);
        ++total;
        if (total == 1) {
            // Something in the handler lets the timer in again while time goes on.
            relogio.agora += 2000;
            c.Verificar();
        }
        --dentro;
    };
    c.Iniciar();
    relogio.agora += 1000;
    c.Verificar();
    // The nested Verificar never re-enters the handler (at most one active call). The two seconds
    // it finds owed are still delivered after the first call returns, three in all.
    EXPECT_EQ(maximo, 1);
    EXPECT_EQ(total, 3);
}

} // namespace
