// The heart-rate receiver driver: the decoder as a table (pairs, skipped bytes, packets split at
// every position, lost bytes), and the driver against a receiver played on a pseudo-terminal
// (synchronisation with a right, a wrong, a late and no answer, streaming, programming, the DTR
// pulse, closing twice, and a receiver that goes away).
#include "AdvancedCom.h"
#include "PtyPar.h"
#include "TZentrilo.h"
#include "TempoManual.h"

#include <gtest/gtest.h>

#include <QList>

#include <utility>

namespace {

using Par = std::pair<unsigned, unsigned>;

struct Pacote
{
    QByteArray bytes;
    qint64 instante;
};

QList<Par> Decodifica(TZentrilo& z, const QList<Pacote>& pacotes)
{
    QList<Par> pares;
    z.OnDataReceived = [&](QObject*, unsigned s, unsigned d) { pares.append({s, d}); };
    for (const Pacote& p : pacotes)
        z.Decodifica(p.bytes, p.instante);
    return pares;
}

// A receiver that is streaming.
void Streaming(TZentrilo& z)
{
    z.IniciarPolling(); // no port: only the decoder's state matters here
}

TEST(ZentriloDecoder, PairsAndSkippedBytes)
{
    struct Caso
    {
        const char* nome;
        QList<Pacote> pacotes;
        QList<Par> pares;
    };
    const QList<Caso> casos = {
        {"one pair", {{QByteArray("\x05\x48", 2), 0}}, {{5, 72}}},
        {"high bit where a sensor is due is skipped", {{QByteArray("\x85\x05\x48", 3), 0}}, {{5, 72}}},
        {"data may have its high bit set", {{QByteArray("\x05\xFD\x05\x90", 4), 0}}, {{5, 253}, {5, 144}}},
        {"pair split over two packets", {{QByteArray("\x05", 1), 0}, {QByteArray("\x48", 1), 3}}, {{5, 72}}},
        {"a lost data byte: the next pair is read alone",
         {{QByteArray("\x05\x48", 2), 0}, {QByteArray("\x05", 1), 800}, {QByteArray("\x05\x50", 2), 1600}},
         {{5, 72}, {5, 80}}},
        {"a lost sensor byte: the orphan data byte is no sensor",
         {{QByteArray("\x05\x48", 2), 0}, {QByteArray("\x48", 1), 800}, {QByteArray("\x05\x50", 2), 1600}},
         {{5, 72}, {5, 80}}},
        {"a lost byte inside one read is not caught by time, but the next pause realigns",
         {{QByteArray("\x03\x05\x48", 3), 0}, {QByteArray("\x05\x49", 2), 900}},
         {{3, 5}, {5, 73}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZentrilo z;
        Streaming(z);
        EXPECT_EQ(Decodifica(z, c.pacotes), c.pares);
    }
}

TEST(ZentriloDecoder, AStreamSplitAtEveryPositionDecodesTheSame)
{
    const QByteArray fluxo("\x05\x48\x85\x07\x91\x05\x49\x02\x00", 9);
    const QList<Par> esperado = {{5, 72}, {7, 145}, {5, 73}, {2, 0}};
    for (int corte = 0; corte <= fluxo.size(); ++corte) {
        for (int corte2 = corte; corte2 <= fluxo.size(); ++corte2) {
            TZentrilo z;
            Streaming(z);
            const QList<Pacote> pacotes = {{fluxo.left(corte), 10}, {fluxo.mid(corte, corte2 - corte), 12},
                                           {fluxo.mid(corte2), 15}};
            EXPECT_EQ(Decodifica(z, pacotes), esperado) << corte << "," << corte2;
        }
    }
}

TEST(ZentriloDecoder, GarbageNeverCrashesAndOnlyPairsAfterAPauseCount)
{
    TZentrilo z;
    Streaming(z);
    QByteArray lixo;
    quint32 x = 12345;
    for (int i = 0; i < 5000; ++i) {
        x = x * 1103515245u + 12345u;
        lixo.append(char(x >> 24));
    }
    QList<Par> pares = Decodifica(z, {{lixo, 0}});
    EXPECT_FALSE(pares.isEmpty());
    // After a pause the stream is read aligned again, whatever the garbage left.
    pares = Decodifica(z, {{QByteArray("\x06\x4B", 2), 5000}});
    ASSERT_FALSE(pares.isEmpty());
    EXPECT_EQ(pares.last(), Par(6, 75));
}

TEST(ZentriloDecoder, ProgrammingAnswers)
{
    struct Caso
    {
        QByteArray resposta;
        TZentriloStatus status;
    };
    const Caso casos[] = {
        {"", emProgramacao}, {"A", emAtencao}, {"AS", parado},
        {"x", erroProgramacao}, {"Ax", erroProgramacao}, {"AxS", parado}, // a late "S" still ends it
    };
    for (const Caso& c : casos) {
        TZentrilo z;
        z.ProgramarSensor(3, 9); // no port: nothing reaches a device
        z.Decodifica(c.resposta, 0);
        EXPECT_EQ(z.Status(), c.status) << c.resposta.constData();
    }
}

class ZentriloTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Valido());
        z = std::make_unique<TZentrilo>();
        z->AlteraPorta(pty.Escravo());
        z->OnDataReceived = [this](QObject*, unsigned s, unsigned d) { pares.append({s, d}); };
        // The clock moves 50 ms at every reading, so a silent receiver costs no real second.
        relogio.passo = 50;
        z->AjustarRelogio(relogio.Relogio());
    }
    // A receiver that answers every "I" of the synchronisation, as the device does, atrasoMs
    // late. The clock stands almost still meanwhile, so the driver's wait for the answers still
    // on their way ends by counting them, never by a pause this test does not control.
    void Sincroniza(int atrasoMs = 0)
    {
        pty.Responde([](const QByteArray& r) { return QByteArray(r.count('I'), 'I'); }, atrasoMs);
        const qint64 passo = std::exchange(relogio.passo, 1);
        ASSERT_EQ(z->Inicializar(), TZentrilo::inOk);
        relogio.passo = passo;
        pty.Responde({});
        pty.Recebido();
    }
    // Events processed for a while, as a driver's caller would before its next step.
    static void Espera(int ms) { ProcessaAte([] { return false; }, ms); }

    TParPty pty;
    std::unique_ptr<TZentrilo> z;
    QList<Par> pares;
    TRelogioManual relogio;
};

TEST_F(ZentriloTest, SynchronisesWhenTheReceiverAnswers)
{
    pty.Responde([](const QByteArray& r) { return r.contains('I') ? QByteArray("xyI") : QByteArray(); });
    EXPECT_EQ(z->Inicializar(), TZentrilo::inOk);
    EXPECT_EQ(z->Status(), parado);
    EXPECT_TRUE(z->Porta()->Dtr());
    EXPECT_TRUE(z->Porta()->Rts());
    EXPECT_TRUE(pty.Recebido().startsWith('I'));
}

TEST_F(ZentriloTest, AReceiverThatAnswersNothingOrSomethingElseGives20WithinTheLimit)
{
    for (const QByteArray& resposta : {QByteArray(), QByteArray("S\x05")}) {
        pty.Responde([resposta](const QByteArray&) { return resposta; });
        const qint64 antes = relogio.agora;
        EXPECT_EQ(z->Inicializar(), TZentrilo::inSemResposta);
        EXPECT_EQ(z->Status(), naoInicializado);
        EXPECT_GE(relogio.agora - antes, TZentrilo::LimiteSincronizacaoMs);
        EXPECT_LE(relogio.agora - antes, TZentrilo::LimiteSincronizacaoMs + 200);
        EXPECT_TRUE(pty.Recebido().contains('I'));
        EXPECT_TRUE(z->Porta()->Aberta()); // the port stays open
    }
}

TEST_F(ZentriloTest, AMissingPortGives10)
{
    z->AlteraPorta(QStringLiteral("/dev/ttyNaoExiste9"));
    EXPECT_EQ(z->Inicializar(), TZentrilo::inPortaFalhou);
    EXPECT_EQ(z->Status(), naoInicializado);
}

TEST_F(ZentriloTest, StreamsPairsThatArriveOverThePort)
{
    Sincroniza();
    z->IniciarPolling();
    EXPECT_EQ(z->Status(), emPolling);
    EXPECT_EQ(pty.Le(1), QByteArray("S"));
    z->IniciarPolling(); // already streaming: nothing sent
    pty.Escreve(QByteArray("\x05\x48\x85\x07\x91", 5));
    ASSERT_TRUE(ProcessaAte([&] { return pares.size() == 2; }));
    EXPECT_EQ(pares, (QList<Par>{{5, 72}, {7, 145}}));
    z->PararPolling();
    EXPECT_EQ(z->Status(), parado);
    EXPECT_EQ(pty.Le(1), QByteArray("T"));
    z->PararPolling(); // not streaming: nothing sent
    EXPECT_TRUE(pty.LeTudo(30).isEmpty());
}

TEST_F(ZentriloTest, APairSplitOverTwoWritesOfTheReceiverDecodesTheSame)
{
    Sincroniza();
    z->IntervaloMaximoDoPar = 5000; // the split is what is tested here, not the pause
    z->IniciarPolling();
    pty.Le(1);
    const QByteArray fluxo("\x05\x48\x07\x91\x05\x49", 6);
    QList<Par> esperado = {{5, 72}, {7, 145}, {5, 73}};
    for (int corte = 0; corte <= fluxo.size(); ++corte) {
        pares.clear();
        pty.Escreve(fluxo.left(corte));
        ProcessaAte([] { return false; }, 5);
        pty.Escreve(fluxo.mid(corte));
        ASSERT_TRUE(ProcessaAte([&] { return pares.size() == 3; })) << corte;
        EXPECT_EQ(pares, esperado) << corte;
    }
}

// The receiver answers every "I" 15 ms late while the driver sends one every few ms: the answers
// still coming when the first one is decoded belong to the synchronisation, and are read neither
// as the first pairs of the stream nor as the answer to a programming command.
TEST_F(ZentriloTest, LateAnswersToTheSynchronisationAreNeitherPairsNorProgrammingAnswers)
{
    for (int partida = 0; partida < 5; ++partida) {
        SCOPED_TRACE(partida);
        Sincroniza(15);
        z->IniciarPolling();
        EXPECT_EQ(pty.Le(1), QByteArray("S"));
        Espera(60); // whatever was still on its way has come by now
        pares.clear();
        pty.Escreve(QByteArray("\x05\x48\x03\x82", 4));
        ASSERT_TRUE(ProcessaAte([&] { return pares.size() >= 2; }));
        Espera(20);
        EXPECT_EQ(pares, (QList<Par>{{5, 72}, {3, 130}}));
        z->Fechar();
    }
    for (int partida = 0; partida < 5; ++partida) {
        SCOPED_TRACE(partida);
        Sincroniza(15);
        ASSERT_TRUE(z->ProgramarSensor(5, 9));
        EXPECT_EQ(pty.Le(3), QByteArray("=\x05\x09", 3));
        Espera(60);
        EXPECT_EQ(z->Status(), emProgramacao);
        pty.Escreve("A");
        ASSERT_TRUE(ProcessaAte([&] { return z->Status() != emProgramacao; }));
        EXPECT_EQ(z->Status(), emAtencao);
        z->Fechar();
    }
}

// A receiver that answers only the first "I" is not waited for beyond a short silence.
TEST_F(ZentriloTest, AReceiverThatAnswersOnlyOnceIsNotWaitedForLong)
{
    bool respondeu = false;
    pty.Responde([&](const QByteArray& r) {
        if (respondeu || !r.contains('I'))
            return QByteArray();
        respondeu = true;
        return QByteArray("I");
    });
    const qint64 antes = relogio.agora;
    EXPECT_EQ(z->Inicializar(), TZentrilo::inOk);
    EXPECT_EQ(z->Status(), parado);
    EXPECT_LT(relogio.agora - antes, TZentrilo::LimiteSincronizacaoMs);
}

TEST_F(ZentriloTest, ProgrammingSendsBothNumbersAndFollowsTheAnswers)
{
    Sincroniza();
    ASSERT_TRUE(z->ProgramarSensor(5, 9));
    EXPECT_EQ(z->Status(), emProgramacao);
    EXPECT_EQ(pty.Le(3), QByteArray("=\x05\x09", 3));
    pty.Escreve("A");
    ASSERT_TRUE(ProcessaAte([&] { return z->Status() == emAtencao; }));
    pty.Escreve("S");
    ASSERT_TRUE(ProcessaAte([&] { return z->Status() == parado; }));
}

TEST_F(ZentriloTest, NumbersTheSensorByteCannotCarryAreRefusedBeforeSending)
{
    Sincroniza();
    const std::pair<int, int> casos[] = {{-1, 5}, {5, 128}, {300, 1}, {1, 256 + 5}};
    for (const auto& [antigo, novo] : casos) {
        EXPECT_FALSE(z->ProgramarSensor(antigo, novo)) << antigo << " " << novo;
        EXPECT_EQ(z->Status(), parado);
    }
    EXPECT_TRUE(pty.LeTudo(30).isEmpty());
    EXPECT_TRUE(z->ProgramarSensor(0, 127));
    EXPECT_EQ(pty.Le(3), QByteArray("=\x00\x7F", 3));
}

TEST_F(ZentriloTest, InterruptingProgrammingPulsesDtr)
{
    auto t = std::make_unique<TTemporizadorManual>();
    TTemporizadorManual* pulso = t.get();
    z->AjustarTemporizador(std::move(t));
    Sincroniza();
    z->ProgramarSensor(1, 2);
    z->InterromperProgramacao();
    EXPECT_EQ(z->Status(), parado);
    EXPECT_FALSE(z->Porta()->Dtr());
    EXPECT_EQ(pulso->UltimoMs, TZentrilo::PulsoDtrMs);
    pulso->Dispara();
    EXPECT_TRUE(z->Porta()->Dtr());
    // Decoding went idle: an "S" changes nothing now.
    pty.Escreve("S");
    ProcessaAte([] { return false; }, 30);
    EXPECT_EQ(z->Status(), parado);
}

TEST_F(ZentriloTest, CloseAndChangeOfPortAreSafeToRepeat)
{
    Sincroniza();
    z->IniciarPolling();
    z->AlteraPorta(pty.Escravo());
    EXPECT_FALSE(z->Porta()->Dtr());
    EXPECT_FALSE(z->Porta()->Rts());
    EXPECT_FALSE(z->Porta()->LeitorExiste());
    EXPECT_EQ(z->Status(), emPolling); // until the next Inicializar
    EXPECT_NO_THROW(z->AlteraPorta(pty.Escravo()));
    EXPECT_NO_THROW(z->Fechar());
    EXPECT_EQ(z->Status(), naoInicializado);
    EXPECT_NO_THROW(z->Fechar());
    EXPECT_EQ(z->Status(), naoInicializado);
}

TEST_F(ZentriloTest, AReceiverThatGoesAwayMidStreamLeavesAClosedLookingPort)
{
    Sincroniza();
    z->IniciarPolling();
    pty.Le(1);
    pty.Escreve(QByteArray("\x05\x48", 2));
    ASSERT_TRUE(ProcessaAte([&] { return pares.size() == 1; }));
    pty.FechaMestre();
    ASSERT_TRUE(ProcessaAte([&] { return !z->Porta()->Aberta(); }));
    EXPECT_TRUE(z->Porta()->Erro().startsWith(QStringLiteral("Read Error")));
    EXPECT_NO_THROW(z->PararPolling());
    EXPECT_NO_THROW(z->Fechar());
}

} // namespace
