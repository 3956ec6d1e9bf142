// The treadmill driver against a treadmill played on a pseudo-terminal: command bytes and
// digits, range checks, one acknowledgement per command, retries and status 40, wrong answers,
// the queue that never blocks and never drops a start or stop, and a port that goes away.
#include "AdvancedCom.h"
#include "Caught.h"
#include "PtyPar.h"
#include "TWoodway.h"
#include "TempoManual.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Single-byte start and stop commands and the acknowledgement byte that each command type expects.
const QByteArray kLigar("\xA1", 1);
const QByteArray kDesligar("\xAA", 1);
const QByteArray kAckLigar("\xB1", 1);
const QByteArray kAckDesligar("\xBA", 1);
const QByteArray kAckVelocidade("\xB3", 1);
const QByteArray kAckInclinacao("\xB4", 1);

// A speed or grade frame is the command byte plus four ASCII digits in tenths, 5 bytes in all:
// Velocidade("0180") is 18.0.
QByteArray Velocidade(const char* digitos)
{
    return QByteArray("\xA3", 1) + digitos;
}
QByteArray Inclinacao(const char* digitos)
{
    return QByteArray("\xA4", 1) + digitos;
}

// Each value times ten rounds half away from zero: 17.95 gives 179.5, so "0180"; 0.25 gives 2.5,
// so "0003"; 1/3 gives 3.33, so "0003".
TEST(Woodway, TenthsAreRoundedHalfAwayFromZeroOnTheValueAsItReads)
{
    struct Caso
    {
        double valor;
        const char* digitos;
    };
    const Caso casos[] = {
        {0, "0000"},     {5.5, "0055"},   {12.3, "0123"},  {18.0, "0180"},  {25.0, "0250"},
        {17.96, "0180"}, {17.95, "0180"}, {17.94, "0179"}, {0.04, "0000"},  {0.05, "0001"},
        {0.25, "0003"},  // an exact tie goes away from zero, not to the even tenth
        {2.05, "0021"},  // stored just below 2.05, still a tie as it reads
        {12.35, "0124"}, {1.0 / 3, "0003"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TWoodway::Decimos(c.valor), QByteArray(c.digitos)) << c.valor;
}

class WoodwayTest : public ::testing::Test
{
protected:
    // ASSERT in SetUp stops the test if no pseudo-terminal opened. The manual timer lets ack waits
    // end only when the test calls Dispara; ownership moves to the driver and espera keeps a plain
    // pointer to it.
    void SetUp() override
    {
        ASSERT_TRUE(pty.Valido());
        esteira = std::make_unique<TWoodway>(&dono);
        auto t = std::make_unique<TTemporizadorManual>();
        espera = t.get();
        esteira->AjustarTemporizador(std::move(t));
        esteira->AlterarPorta(pty.Escravo());
    }
    // Starts the belt and acknowledges the start.
    void Liga()
    {
        // An ASSERT failure here returns only from Liga, so callers are not stopped by it.
        esteira->Ligar(true);
        ASSERT_EQ(esteira->Status, TWoodway::stAceito);
        ASSERT_EQ(pty.Le(1), kLigar);
        Responde(kAckLigar);
    }
    // Any first byte, right or wrong, ends the wait, because it waits only for Status to leave
    // stAceito; the caller must make sure Status is stAceito before calling.
    void Responde(const QByteArray& ack)
    {
        pty.Escreve(ack);
        ASSERT_TRUE(ProcessaAte([&] { return esteira->Status != TWoodway::stAceito; }));
    }

    QObject dono;
    TParPty pty;
    std::unique_ptr<TWoodway> esteira;
    TTemporizadorManual* espera = nullptr;
};

TEST_F(WoodwayTest, PortSettingsAreThoseOfTheTreadmill)
{
    TAdvancedCom* p = esteira->Porta();
    EXPECT_EQ(p->Baud(), 4800u);
    EXPECT_EQ(p->DataBits(), 8u);
    EXPECT_EQ(p->Parity(), TParity::none);
    EXPECT_EQ(p->StopBits(), TStopBits::s1);
    // 5 bytes is the longest frame, a speed or grade command.
    EXPECT_EQ(p->PacketSize(), 5u);
    EXPECT_EQ(p->Timeout(), 10u);
    EXPECT_EQ(p->Port(), pty.Escravo());
}

TEST_F(WoodwayTest, StartSpeedGradeAndStopEachWaitForTheirAcknowledgement)
{
    Liga();
    EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);
    EXPECT_TRUE(esteira->Ligada());

    esteira->AjustarVelocidade(18.0);
    EXPECT_EQ(pty.Le(5), Velocidade("0180"));
    EXPECT_EQ(esteira->Pendente(), TWoodway::pdVelocidade);
    // Each command sent starts an ack wait of EsperaAckMs, and the right answer stops it.
    EXPECT_EQ(espera->UltimoMs, TWoodway::EsperaAckMs);
    Responde(kAckVelocidade);
    EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);
    EXPECT_FALSE(espera->Ativo());
    EXPECT_DOUBLE_EQ(esteira->Velocidade(), 18.0);

    esteira->AjustarInclinacao(0);
    EXPECT_EQ(pty.Le(5), Inclinacao("0000"));
    Responde(kAckInclinacao);
    EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);

    esteira->Ligar(false);
    EXPECT_EQ(pty.Le(1), kDesligar);
    Responde(kAckDesligar);
    EXPECT_FALSE(esteira->Ligada());
    EXPECT_FALSE(esteira->Ocupada());
}

TEST_F(WoodwayTest, ValuesOutOfRangeOrABeltNotRunningAreRefusedAndNothingIsSent)
{
    // Before any start a speed is refused at once, and nothing is written.
    esteira->AjustarVelocidade(3.0); // not started
    EXPECT_EQ(esteira->Status, TWoodway::stRecusado);
    Liga();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        bool velocidade;
        double valor;
    } casos[] = {{true, 18.05}, {true, -0.1}, {true, -0.0001}, {true, nan}, {false, 25.01}, {false, -1}, {false, nan}};
    for (const auto& c : casos) {
        // Reset before each case so that an earlier stRecusado cannot make this case pass.
        esteira->Status = TWoodway::stConfirmado;
        if (c.velocidade)
            esteira->AjustarVelocidade(c.valor);
        else
            esteira->AjustarInclinacao(c.valor);
        EXPECT_EQ(esteira->Status, TWoodway::stRecusado) << c.valor;
    }
    EXPECT_DOUBLE_EQ(esteira->Velocidade(), 0);
    EXPECT_TRUE(pty.LeTudo(30).isEmpty());
    EXPECT_FALSE(esteira->Ocupada());
}

TEST_F(WoodwayTest, CommandsRequestedDuringAWaitAreSentInOrderOneAckEach)
{
    // A start that has been requested but not yet answered lets speed and grade be queued.
    esteira->Ligar(true);
    esteira->AjustarVelocidade(3.0); // accepted: the start was requested
    esteira->AjustarInclinacao(2.5);
    EXPECT_EQ(pty.Le(1), kLigar);
    EXPECT_TRUE(pty.LeTudo(30).isEmpty()); // the speed waits for the start's answer
    pty.Escreve(kAckLigar);
    EXPECT_EQ(pty.Le(5), Velocidade("0030"));
    EXPECT_TRUE(pty.LeTudo(30).isEmpty());
    pty.Escreve(kAckVelocidade);
    EXPECT_EQ(pty.Le(5), Inclinacao("0025"));
    pty.Escreve(kAckInclinacao);
    ASSERT_TRUE(ProcessaAte([&] { return !esteira->Ocupada(); }));
    EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);
    // One ack wait for each of the three commands, each started only when the command before it is
    // answered.
    EXPECT_EQ(espera->Inicios, 3);
}

TEST_F(WoodwayTest, WithoutAnswerACommandIsWrittenElevenTimesThenStatus40AndTheQueueGoesOn)
{
    Liga();
    esteira->AjustarVelocidade(4.0);
    esteira->AjustarInclinacao(1.0);
    // Each of the first ten writes stays stAceito until Dispara ends its wait, which writes the
    // same frame again; after the eleventh write the next command goes out at once.
    for (int escrita = 1; escrita <= TWoodway::MaximoEscritas; ++escrita) {
        ASSERT_EQ(pty.Le(5), Velocidade("0040")) << escrita;
        if (escrita < TWoodway::MaximoEscritas) {
            ASSERT_EQ(esteira->Status, TWoodway::stAceito) << escrita;
            ASSERT_TRUE(espera->Dispara()) << escrita;
        }
    }
    EXPECT_EQ(espera->Inicios, 1 + 10 + 1); // the start, ten waits, then the grade's: none for the 11th write
    // The grade follows at once; the speed's late answer no longer counts for it.
    EXPECT_EQ(pty.Le(5), Inclinacao("0010"));
    EXPECT_EQ(esteira->Status, TWoodway::stSemResposta);
    EXPECT_EQ(esteira->Pendente(), TWoodway::pdInclinacao);
    // The speed's late ack arrives while the grade is pending, so it counts as a wrong answer and
    // the grade is dropped.
    pty.Escreve(kAckVelocidade);
    ASSERT_TRUE(ProcessaAte([&] { return esteira->Status == TWoodway::stRecusado; }));
    pty.Escreve(kAckInclinacao); // nothing pending any more: ignored
    // A condition that is never true just pumps events for 30 ms so that any reaction can happen.
    ProcessaAte([] { return false; }, 30);
    EXPECT_EQ(esteira->Status, TWoodway::stRecusado);
}

TEST_F(WoodwayTest, AWrongAnswerCountsFor10AndTheCommandIsSentAgain)
{
    Liga();
    esteira->AjustarVelocidade(6.0);
    ASSERT_EQ(pty.Le(5), Velocidade("0060"));
    Responde(QByteArray("\x7F", 1));
    EXPECT_EQ(esteira->Status, TWoodway::stRecusado);
    EXPECT_EQ(esteira->Pendente(), TWoodway::pdNenhum);
    // After a wrong answer the timer keeps running, and only Dispara writes the frame again.
    EXPECT_TRUE(espera->Ativo()); // only the wait's end sends it again
    pty.Escreve(kAckVelocidade);   // too late for this write: ignored
    ProcessaAte([] { return false; }, 30);
    EXPECT_EQ(esteira->Status, TWoodway::stRecusado);
    espera->Dispara();
    ASSERT_EQ(pty.Le(5), Velocidade("0060"));
    // Put back by hand so that Responde has a change to wait for.
    esteira->Status = TWoodway::stAceito;
    Responde(kAckVelocidade);
    EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);
    EXPECT_FALSE(esteira->Ocupada());
}

TEST_F(WoodwayTest, OnlyTheFirstByteOfAReplyCounts)
{
    Liga();
    esteira->AjustarVelocidade(2.0);
    ASSERT_EQ(pty.Le(5), Velocidade("0020"));
    // The trailing byte is ignored, so the ack still confirms.
    Responde(QByteArray("\xB3\x00", 2));
    EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);
    // Garbage while nothing is pending changes nothing.
    pty.Escreve(QByteArray("\x00\xFF\xB1zz", 5));
    ProcessaAte([] { return false; }, 30);
    EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);
}

TEST_F(WoodwayTest, APortThatDoesNotOpenGivesStatus20AndSendsNothing)
{
    // A path that does not exist, so opening the port fails; Ligar still records the belt as on.
    esteira->AlterarPorta(QStringLiteral("/dev/ttyNaoExiste9"));
    esteira->Ligar(true);
    EXPECT_EQ(esteira->Status, TWoodway::stPortaFalhou);
    EXPECT_TRUE(esteira->Ligada()); // as requested
    EXPECT_EQ(esteira->Porta()->Erro(), QStringLiteral("Comport Unavailable."));
    // Later commands reach no port and end unanswered.
    esteira->AjustarVelocidade(3.0);
    // With no port, each wait still ends by Dispara: ten waits, and the eleventh write has none,
    // then stSemResposta.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(espera->Dispara());
    EXPECT_EQ(esteira->Status, TWoodway::stSemResposta);
    EXPECT_FALSE(esteira->Ocupada());
}

TEST_F(WoodwayTest, ResetSendsTheStopAtOnceAndForgetsTheQueue)
{
    Liga();
    esteira->AjustarVelocidade(5.0);
    esteira->AjustarInclinacao(3.0);
    ASSERT_EQ(pty.Le(5), Velocidade("0050"));
    // The stop is written at once though the speed is still waiting for its ack; queue and timer
    // are cleared, and Status is stAceito for the stop that was sent.
    esteira->Resetar();
    EXPECT_EQ(pty.Le(1), kDesligar);
    EXPECT_FALSE(esteira->Ligada());
    EXPECT_FALSE(esteira->Ocupada());
    EXPECT_FALSE(espera->Ativo());
    EXPECT_EQ(esteira->Status, TWoodway::stAceito);
    EXPECT_TRUE(pty.LeTudo(30).isEmpty());
}

TEST_F(WoodwayTest, AFullQueueDropsTheOldestWaitingValueOfTheSameKindNeverAStartOrStop)
{
    Liga();
    // Sends what is queued, answering each command, and checks the order.
    auto atende = [&](std::initializer_list<std::pair<QByteArray, QByteArray>> comandos) {
        for (const auto& [comando, ack] : comandos) {
            ASSERT_EQ(pty.Le(int(comando.size())), comando);
            pty.Escreve(ack);
        }
        ASSERT_TRUE(ProcessaAte([&] { return !esteira->Ocupada(); }));
    };

    esteira->AjustarVelocidade(1.0); // sent, waiting for its answer
    esteira->AjustarInclinacao(1.0);
    esteira->AjustarVelocidade(2.0);
    esteira->AjustarInclinacao(2.0);
    // Four 5-byte frames: the speed awaiting its ack plus three waiting ones, which is
    // TamanhoFila.
    EXPECT_EQ(esteira->BytesNaFila(), 20);
    esteira->AjustarVelocidade(3.0); // the speed 2.0 makes room, not the older grade
    EXPECT_EQ(esteira->BytesNaFila(), 20);
    atende({{Velocidade("0010"), kAckVelocidade},
            {Inclinacao("0010"), kAckInclinacao},
            {Inclinacao("0020"), kAckInclinacao},
            {Velocidade("0030"), kAckVelocidade}});

    esteira->AjustarVelocidade(4.0);
    esteira->AjustarInclinacao(4.0);
    esteira->AjustarVelocidade(5.0);
    esteira->AjustarInclinacao(5.0);
    // Speed 4.0 is out; grade 4.0, speed 5.0 and grade 5.0 wait. The 1-byte stop removes grade
    // 4.0, the oldest, leaving 16 bytes, hence LE.
    esteira->Ligar(false); // a stop takes room from the oldest waiting value of either kind
    EXPECT_LE(esteira->BytesNaFila(), 20);
    atende({{Velocidade("0040"), kAckVelocidade},
            {Velocidade("0050"), kAckVelocidade},
            {Inclinacao("0050"), kAckInclinacao},
            {kDesligar, kAckDesligar}});
    EXPECT_FALSE(esteira->Ligada());

    // Stops and starts themselves are never dropped, even past the 20 bytes.
    esteira->Ligar(true);
    ASSERT_EQ(pty.Le(1), kLigar);
    for (int i = 0; i < 25; ++i)
        esteira->Enviar(i % 2 ? kLigar : kDesligar);
    // The start that is out plus 25 start and stop bytes, 26 in all, past the 20-byte limit since
    // none of them can be dropped.
    EXPECT_EQ(esteira->BytesNaFila(), 26);
}

TEST_F(WoodwayTest, MakingRoomKeepsTheCommandBeingSentWhateverTheNewCommand)
{
    // The speed 1.0 is out, unanswered, when the queue is full: it is the one written again when
    // its wait runs out, and the room comes from the waiting commands behind it.
    const struct
    {
        const char* caso;
        std::function<void()> novo;
        std::vector<std::pair<QByteArray, QByteArray>> enviados;
    } casos[] = {
        {"a speed takes room from the speeds",
         [&] { esteira->AjustarVelocidade(3.0); },
         {{Velocidade("0010"), kAckVelocidade},
          {Inclinacao("0010"), kAckInclinacao},
          {Inclinacao("0020"), kAckInclinacao},
          {Velocidade("0030"), kAckVelocidade}}},
        {"a stop takes room from either kind",
         [&] { esteira->Ligar(false); },
         {{Velocidade("0010"), kAckVelocidade},
          {Velocidade("0020"), kAckVelocidade},
          {Inclinacao("0020"), kAckInclinacao},
          {kDesligar, kAckDesligar}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The fixture carries over between cases: the first leaves the belt on, and the second
        // turns it off.
        if (!esteira->Ligada())
            Liga();
        esteira->AjustarVelocidade(1.0);
        ASSERT_EQ(pty.Le(5), Velocidade("0010"));
        esteira->AjustarInclinacao(1.0);
        esteira->AjustarVelocidade(2.0);
        esteira->AjustarInclinacao(2.0);
        ASSERT_EQ(esteira->BytesNaFila(), TWoodway::TamanhoFila);
        c.novo();
        // Ends the ack wait of speed 1.0, which is written again and read as the first entry of
        // enviados.
        ASSERT_TRUE(espera->Dispara()); // the first of enviados is written again
        for (const auto& [comando, ack] : c.enviados) {
            ASSERT_EQ(pty.Le(int(comando.size())), comando);
            pty.Escreve(ack);
        }
        ASSERT_TRUE(ProcessaAte([&] { return !esteira->Ocupada(); }));
        EXPECT_EQ(esteira->Status, TWoodway::stConfirmado);
        EXPECT_TRUE(pty.LeTudo(30).isEmpty());
    }
    EXPECT_FALSE(esteira->Ligada());
}

TEST_F(WoodwayTest, AStopStillQueuedIsWrittenWhenTheDriverIsFreed)
{
    Liga();
    esteira->AjustarVelocidade(7.0);
    ASSERT_EQ(pty.Le(5), Velocidade("0070"));
    esteira->Ligar(false);
    // Destroying the driver while the stop waits behind the unanswered speed still writes the
    // stop.
    esteira.reset();
    EXPECT_EQ(pty.Le(1), kDesligar);
}

TEST_F(WoodwayTest, AnUnpluggedTreadmillEndsInStatus40WithoutACrash)
{
    Liga();
    // Closing the master hangs up the slave; the driver's port notices and closes, which
    // ProcessaAte waits for.
    pty.FechaMestre();
    ASSERT_TRUE(ProcessaAte([&] { return !esteira->Porta()->Aberta(); }));
    esteira->AjustarVelocidade(3.0);
    int disparos = 0;
    // Ends each ack wait until Dispara reports none; ten are counted because the eleventh write
    // starts no wait.
    while (espera->Dispara())
        ++disparos;
    EXPECT_EQ(disparos, 10);
    EXPECT_EQ(esteira->Status, TWoodway::stSemResposta);
    EXPECT_FALSE(esteira->Ocupada());
}

} // namespace
