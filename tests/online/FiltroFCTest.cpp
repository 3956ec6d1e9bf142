// The heart-rate filter as a table (ring of eight, mean and spread, waiting for a steady signal),
// and its display on real widgets: the queued hand-over of accepted values, bars and colours,
// the inactivity watch down to "Off", the heart's blink, and values from the flowmeter's thread.
#include "FiltroFC.h"
#include "Progresso.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// One checked step of a case: the rate fed to the filter, whether a value should be posted, and
// the rate expected afterwards.
struct Passo
{
    int valor;
    bool posta;
    int fc; // posted (or, when nothing is posted, the accepted value kept)
};

// A named case: the settings used for every call, values fed first to bring the filter into a
// state, then the steps that are checked.
struct CasoFiltro
{
    const char* nome;
    TAjustesFC ajustes;
    std::vector<int> antes; // values fed first, results not checked
    std::vector<Passo> passos;
};

// Worked numbers: a reset ring holds eight 80s, so feeding 88 gives (7 × 80 + 88) / 8 = 81; with
// the ring full of 90s, 100 overwrites one slot and (7 × 90 + 100) / 8 = 91.25 shows as 91; with
// no limit, 160 twice gives 720 / 8 = 90 and then 800 / 8 = 100.
TEST(FiltroFC, Table)
{
    TAjustesFC padrao;
    TAjustesFC semLimite;
    semLimite.DesvioPadrao = 0;
    TAjustesFC tres;
    // In this table the field sets how many steady values the "three steady values" case needs
    // before its first post.
    tres.ContadorInatividade = 3;
    const std::vector<CasoFiltro> casos = {
        {"the first value enters a ring of 80s and moves the mean by an eighth", padrao, {},
         {{88, true, 81}}},
        {"a first value too far from 80 keeps waiting, nothing posted", padrao, {}, {{160, false, 0}}},
        {"once steady, an outlier keeps the accepted value and posts it again", padrao, {88},
         {{200, true, 81}}},
        {"a limit of 0 makes a plain running mean", semLimite, {}, {{160, true, 90}, {160, true, 100}}},
        {"three steady values are needed after a reset", tres, {},
         {{80, false, 80}, {80, false, 80}, {80, true, 80}, {82, true, 80}}},
        {"the ring wraps after eight values", padrao, {90, 90, 90, 90, 90, 90, 90, 90},
         {{100, true, 91}}},
    };
    // Each case builds its own filter, so no ring, index or waiting flag carries over from the
    // case before.
    for (const CasoFiltro& c : casos) {
        SCOPED_TRACE(c.nome);
        TFiltroFC f;
        for (int v : c.antes)
            f.Filtrar(v, c.ajustes);
        for (const Passo& p : c.passos) {
            const TFiltroFC::TResultado r = f.Filtrar(p.valor, c.ajustes);
            EXPECT_EQ(r.Postar, p.posta) << p.valor;
            // A step that posts nothing is checked on the accepted value the filter keeps instead.
            EXPECT_EQ(r.Postar ? r.FC : f.FCAceita, p.fc) << p.valor;
        }
    }
}

// Two values take the filter out of waiting first, so the test shows the reset brings waiting back
// rather than finding it untouched.
TEST(FiltroFC, ResetFillsTheRingWith80AndWaits)
{
    TFiltroFC f;
    TAjustesFC a;
    f.Filtrar(90, a);
    f.Filtrar(95, a);
    ASSERT_FALSE(f.Esperando);
    f.Reiniciar();
    EXPECT_TRUE(f.Esperando);
    EXPECT_EQ(f.FCAceita, 0);
    EXPECT_EQ(f.Contagem, 8);
    EXPECT_EQ(f.Indice, 0);
    for (int v : f.Anel)
        EXPECT_EQ(v, 80);
}

// Runs the display on real Qt widgets; Ajustes is a lambda over the fixture's own settings, so a
// test that changes them after SetUp is seen at the display's next read.
class MostradorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts disabled so the tests can see a first accepted value enable it and the silence
        // disable it again.
        botao.setEnabled(false);
        mostrador = std::make_unique<TMostradorFC>(&label, &barraMax, &barraSubMax, &coracao, &botao);
        mostrador->Ajustes = [this] { return ajustes; };
        // With a top of 200 and a lower limit of 170, the bar positions and colours in the bar
        // test can be worked out by hand.
        mostrador->FCMax = 200;
        mostrador->FCSubMax = 170;
        mostrador->ReiniciarFiltro();
    }
    // Delivers the values the display posts to itself; until this runs, the label and FCExibida
    // keep the old value.
    static void Processa() { QCoreApplication::processEvents(); }

    TAjustesFC ajustes;
    QLabel label;
    TDSProgress barraMax;
    TDSProgress barraSubMax;
    QWidget coracao;
    QPushButton botao;
    std::unique_ptr<TMostradorFC> mostrador;
};

TEST_F(MostradorTest, ShowsOffUntilTheFirstValueAndTheAcceptedValueOnlyThroughTheQueue)
{
    EXPECT_EQ(label.text(), QStringLiteral("Off"));
    mostrador->FiltrarFC(88);
    EXPECT_EQ(label.text(), QStringLiteral("Off")); // the value is posted, not shown at once
    EXPECT_TRUE(botao.isEnabled());
    EXPECT_TRUE(mostrador->PodeRegistrarRepouso());
    Processa();
    EXPECT_EQ(label.text(), QStringLiteral("81"));
    EXPECT_EQ(mostrador->FCExibida(), 81);
    // After a shown value the inactivity timer waits the configured TimeOut, in milliseconds.
    EXPECT_EQ(mostrador->pTimerInatividade()->interval(), ajustes.TimeOut * 1000);
    EXPECT_TRUE(mostrador->pTimerInatividade()->isActive());
}

// Positions are rounded percentages: 100 of 200 is 50 and 100 of 170 is 58.8, so 59; 169 gives
// 84.5, so 85, and 99.4, so 99. A bar turns red once its own limit is reached, the top bar is
// yellow from 170 to 199, and below 170 both are green.
TEST_F(MostradorTest, BarsAndTheirColours)
{
    const struct
    {
        int fc;
        QColor max, sub;
        int posMax, posSub;
    } casos[] = {
        {100, Qt::green, Qt::green, 50, 59},
        {169, Qt::green, Qt::green, 85, 99},
        {170, Qt::yellow, Qt::red, 85, 100},
        {199, Qt::yellow, Qt::red, 100, 100}, // the sub bar stops at its end
        {200, Qt::red, Qt::red, 100, 100},
    };
    for (const auto& c : casos) {
        mostrador->MostrarFC(c.fc);
        EXPECT_EQ(barraMax.Cor(), c.max) << c.fc;
        EXPECT_EQ(barraSubMax.Cor(), c.sub) << c.fc;
        EXPECT_EQ(barraMax.Position(), c.posMax) << c.fc;
        EXPECT_EQ(barraSubMax.Position(), c.posSub) << c.fc;
    }
}

// The first silent firing resets the filter and clears the display but does not yet show "Off";
// ten more firings of 3000 ms, thirty seconds, are counted before "Off" and the return to the
// TimeOut interval.
TEST_F(MostradorTest, SilenceResetsTheFilterThenShowsOffThirtySecondsLater)
{
    mostrador->FiltrarFC(88);
    Processa();
    // -1 here, as after "Off", marks no count of 3000 ms firings under way.
    ASSERT_EQ(mostrador->TickInatividade(), -1);
    mostrador->pTimerInatividadeTimer(); // "Time Out" seconds without values
    EXPECT_TRUE(mostrador->Filtro().Esperando);
    EXPECT_EQ(mostrador->Filtro().FCAceita, 0);
    EXPECT_FALSE(botao.isEnabled());
    EXPECT_TRUE(coracao.isHidden());
    EXPECT_EQ(label.text(), QString());
    EXPECT_EQ(barraMax.Position(), 0);
    EXPECT_EQ(mostrador->pTimerInatividade()->interval(), 3000);
    // Nine more firings, twenty-seven seconds, still leave the label empty.
    for (int i = 0; i < 9; ++i)
        mostrador->pTimerInatividadeTimer();
    EXPECT_EQ(label.text(), QString());
    mostrador->pTimerInatividadeTimer(); // the tenth firing of 3000 ms
    EXPECT_EQ(label.text(), QStringLiteral("Off"));
    EXPECT_FALSE(mostrador->pTimerInatividade()->isActive());
    EXPECT_EQ(mostrador->TickInatividade(), -1);
    EXPECT_EQ(mostrador->pTimerInatividade()->interval(), ajustes.TimeOut * 1000);
}

// Only data from the configured sensor, with ModeloVentilometro 1, reaches the filter; codes 253
// to 255 and sensor 6 start no timer and leave the heart hidden.
TEST_F(MostradorTest, ReceiverValuesOfOtherSensorsAndCodesAbove252AreIgnored)
{
    ajustes.Sensor = 5;
    ajustes.ModeloVentilometro = 1;
    for (unsigned dado : {253u, 254u, 255u})
        mostrador->pZentriloDataReceived(nullptr, 5, dado);
    mostrador->pZentriloDataReceived(nullptr, 6, 88);
    EXPECT_FALSE(mostrador->pTimerInatividade()->isActive());
    EXPECT_TRUE(coracao.isHidden());
    mostrador->pZentriloDataReceived(nullptr, 5, 88);
    EXPECT_FALSE(coracao.isHidden());
    EXPECT_TRUE(mostrador->pTimerPiscaCoracao()->isActive());
    Processa();
    // 88 posted through the queue shows as 81, as in the filter table.
    EXPECT_EQ(mostrador->FCExibida(), 81);
}

// The heart is shown for 200 ms and hidden for the rest of one beat; with another model a firing
// hides it and stops the timer.
TEST_F(MostradorTest, TheHeartBlinksWithTheBeatOnlyForTheReceiver)
{
    ajustes.ModeloVentilometro = 1;
    QTimer* pisca = mostrador->pTimerPiscaCoracao();
    coracao.hide();
    mostrador->pTimerPiscaCoracaoTimer(); // shown for 200 ms
    EXPECT_FALSE(coracao.isHidden());
    EXPECT_EQ(pisca->interval(), 200);
    mostrador->pTimerPiscaCoracaoTimer(); // hidden; no heart rate yet: interval unchanged
    EXPECT_TRUE(coracao.isHidden());
    EXPECT_EQ(pisca->interval(), 200);
    mostrador->MostrarFC(100);
    mostrador->pTimerPiscaCoracaoTimer();
    mostrador->pTimerPiscaCoracaoTimer();
    // At 100 beats a minute a beat lasts 600 ms, so after the 200 ms shown the hidden phase is 400
    // ms.
    EXPECT_EQ(pisca->interval(), 60000 / 100 - 200);
    ajustes.ModeloVentilometro = 2;
    pisca->start();
    coracao.show();
    mostrador->pTimerPiscaCoracaoTimer();
    EXPECT_TRUE(coracao.isHidden());
    EXPECT_FALSE(pisca->isActive());
}

// A limit of 0 makes each value enter the ring unchanged, so the ring can be compared with the
// values sent.
TEST_F(MostradorTest, FlowmeterValuesFromItsThreadArriveInOrder)
{
    ajustes.DesvioPadrao = 0;
    std::thread leitor([this] {
        for (int v = 1; v <= 8; ++v)
            mostrador->pAerovalHRReceived(nullptr, static_cast<unsigned char>(v));
    });
    leitor.join();
    EXPECT_EQ(mostrador->Filtro().Anel[0], 80); // nothing touched off the window's thread
    // The values reach the filter only when the window's events run.
    Processa();
    Processa();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(mostrador->Filtro().Anel[i], i + 1);
    EXPECT_EQ(mostrador->FCExibida(), 4); // (1 + ... + 8) / 8 truncated
    EXPECT_FALSE(coracao.isHidden());
}

} // namespace
