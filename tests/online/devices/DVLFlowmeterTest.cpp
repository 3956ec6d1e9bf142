// The USB flowmeter through a fake transport: the breath detector and its factors and modes as a
// table on a clock moved by hand, report layouts with and without a report number, reports of
// the wrong size or while stopped, heart-rate reports, commands, a missing device and a device
// whose reads fail.
#include "DVLFlowmeter.h"
#include "HidFalso.h"
#include "TempoManual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace {

// The three values one OnNewFlow call handed over: volume, ve and brr.
struct Fluxo
{
    float volume, ve;
    int brr;
};

// What the flowmeter raised, from whichever thread.
struct Eventos
{
    // m guards all three lists, because the handlers push from the reader thread while the test
    // reads them.
    std::mutex m;
    std::vector<Fluxo> fluxos;
    std::vector<quint16> amostras;
    std::vector<int> fcs;

    // Fluxos returns a copy made under the lock, so callers can check it without holding m.
    std::vector<Fluxo> Fluxos()
    {
        std::lock_guard lock(m);
        return fluxos;
    }
};

// A flowmeter on a fake device, with a clock moved by hand.
struct Bancada
{
    Bancada()
    {
        // estado() is taken before the transport is moved into the flowmeter. After the move,
        // transporte is empty, and the shared state is the only way left to drive the fake device.
        auto transporte = std::make_unique<THidFalso>();
        dispositivo = transporte->estado();
        aeroval = std::make_unique<TDVLFlowmeter>(nullptr, std::move(transporte));
        // The clock goes in before any sample is read, so breath durations come only from
        // relogio.agora.
        aeroval->AjustarRelogio(relogio.Relogio());
        aeroval->SetPneumotachFactor(3.6f); // sqrt(s) x 3.6 / 3600: 1 ml per sample of s = 1
        // Each handler pushes under eventos.m because it runs on the flowmeter's reader thread.
        aeroval->SetOnNewFlow([this](QObject*, float& v, float& ve, int& brr) {
            std::lock_guard lock(eventos.m);
            eventos.fluxos.push_back({v, ve, brr});
        });
        aeroval->SetOnDataReceived([this](QObject*, quint16& s) {
            std::lock_guard lock(eventos.m);
            eventos.amostras.push_back(s);
        });
        aeroval->SetOnHRReceived([this](QObject*, quint8 fc) {
            std::lock_guard lock(eventos.m);
            eventos.fcs.push_back(fc);
        });
    }
    void Inicia()
    {
        // An ASSERT inside this helper returns only from Inicia, not from the test that called it.
        ASSERT_TRUE(aeroval->Open());
        aeroval->Start();
    }
    // n samples of s (the value after the shift by 3 bits), read and handled.
    void Amostras(quint16 s, int n)
    {
        for (int i = 0; i < n; ++i)
            dispositivo->Amostra(quint16(s << 3));
        ASSERT_TRUE(dispositivo->Lidos());
    }
    // A breath: ten samples of s, the clock moved by ms, then ten zero samples.
    void Respiracao(quint16 s, qint64 ms)
    {
        Amostras(s, 10);
        // The clock moves only here, so the breath lasts exactly ms.
        relogio.agora += ms;
        Amostras(0, 10);
    }

    TRelogioManual relogio;
    // Before the flowmeter: its reader thread hands events over until the flowmeter is gone.
    Eventos eventos;
    std::shared_ptr<THidFalso::Estado> dispositivo;
    std::unique_ptr<TDVLFlowmeter> aeroval;
};

// The fixture is also a Bancada, so TEST_F bodies use its members directly.
class FlowmeterTest : public ::testing::Test, public Bancada
{
};

struct CasoRespiracao
{
    const char* nome;
    TFrequency modo;
    // The values passed to SetCorrectionFactorA and SetCorrectionFactorB.
    float a, b;
    std::function<void(Bancada&)> sopra;
    std::vector<Fluxo> esperado;
};

TEST(Flowmeter, BreathsFactorsAndModes)
{
    // Worked case: ten samples of 1 give 10 × sqrt(1) × 3.6 / 3600 = 0.010. 3000 ms gives 60000 /
    // 3000 = 20 per minute. ve = 0.010 × 20 = 0.2.
    const std::vector<CasoRespiracao> casos = {
        {"zero samples never start a breath", BreathByBreath, 0, 1,
         [](Bancada& t) {
             for (int i = 0; i < 20; ++i) {
                 t.Amostras(0, 10);
                 t.relogio.agora += 1000;
             }
         },
         {}},
        {"ten samples of 1 start a breath; it ends at the tenth zero sample", BreathByBreath, 0, 1,
         [](Bancada& t) {
             t.Amostras(1, 10);
             t.relogio.agora += 3000;
             t.Amostras(0, 9);
             EXPECT_TRUE(t.eventos.Fluxos().empty());
             t.Amostras(0, 1);
         },
         {{0.010f, 0.2f, 20}}},
        {"nine samples are not a breath", BreathByBreath, 0, 1,
         [](Bancada& t) {
             t.Amostras(100, 9);
             t.Amostras(0, 1);
             t.Amostras(100, 9);
             t.relogio.agora += 3000;
             t.Amostras(0, 30);
         },
         {}},
        {"a breath of 3000 ms gives 20 per minute", BreathByBreath, 0, 1,
         [](Bancada& t) { t.Respiracao(100, 3000); }, {{0.1f, 2.0f, 20}}},
        {"B = 1.1 makes every volume 10 % larger", BreathByBreath, 0, 1.1f,
         [](Bancada& t) { t.Respiracao(100, 3000); }, {{0.11f, 2.2f, 20}}},
        {"A weighs the volume by itself", BreathByBreath, 0.5f, 1,
         [](Bancada& t) { t.Respiracao(100, 3000); }, {{0.105f, 2.1f, 20}}},
        {"a breath that lasts over 10000 ms ends without zeros", BreathByBreath, 0, 1,
         [](Bancada& t) {
             t.Amostras(100, 10);
             t.relogio.agora += 10000;
             t.Amostras(100, 1); // exactly 10000 ms: still breathing
             EXPECT_TRUE(t.eventos.Fluxos().empty());
             t.relogio.agora += 1;
             t.Amostras(100, 1);
         },
         {{0.12f, 0.12f * 60000.0f / 10001.0f, 6}}},
        {"three breaths report their means after breaths 3 and 6", OnThreeBreath, 0, 1,
         [](Bancada& t) {
             for (qint64 ms : {2000, 3000, 4000, 3000, 3000, 3000, 6000})
                 t.Respiracao(100, ms);
         },
         {{0.1f, (3.0f + 2.0f + 1.5f) / 3, 22}, {0.1f, 2.0f, 20}}},
        {"nine breaths report once", OnNineBreath, 0, 1,
         [](Bancada& t) {
             for (int i = 0; i < 10; ++i)
                 t.Respiracao(100, 3000);
         },
         {{0.1f, 2.0f, 20}}},
        {"Time mode reports nothing by itself", Time, 0, 1,
         [](Bancada& t) { t.Respiracao(100, 3000); }, {}},
    };
    for (const CasoRespiracao& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a new bench, so counters and clock never carry over from the case before.
        Bancada t;
        // The mode and factors are set before Inicia starts reading.
        t.aeroval->AlterarFrequencia(c.modo);
        t.aeroval->SetCorrectionFactorA(c.a);
        t.aeroval->SetCorrectionFactorB(c.b);
        t.Inicia();
        c.sopra(t);
        const std::vector<Fluxo> obtido = t.eventos.Fluxos();
        ASSERT_EQ(obtido.size(), c.esperado.size());
        for (size_t i = 0; i < obtido.size(); ++i) {
            EXPECT_NEAR(obtido[i].volume, c.esperado[i].volume, 1e-4) << i;
            EXPECT_NEAR(obtido[i].ve, c.esperado[i].ve, 1e-3) << i;
            EXPECT_EQ(obtido[i].brr, c.esperado[i].brr) << i;
        }
    }
}

TEST_F(FlowmeterTest, TimeModeAveragesWhatCameSinceTheLastReport)
{
    aeroval->AlterarFrequencia(Time);
    aeroval->AlterarIntervalo(30);
    EXPECT_EQ(aeroval->PegaIntervalo(), 30);
    Inicia();
    // The first timer call, before any breath, must report all zeros.
    aeroval->OnTimerCalculoFluxo(); // an interval without a breath
    Respiracao(100, 3000);
    Respiracao(50, 6000);
    aeroval->OnTimerCalculoFluxo();
    // A second tick with nothing new since the last report gives brr 0.
    aeroval->OnTimerCalculoFluxo();
    const std::vector<Fluxo> f = eventos.Fluxos();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].volume, 0);
    EXPECT_EQ(f[0].ve, 0);
    EXPECT_EQ(f[0].brr, 0);
    // v2 = 10 × sqrt(50) × 0.001 ≈ 0.0707. The 6000 ms breath rates 10, and averaged with 20 that
    // gives the expected 15.
    const float v2 = 10 * std::sqrt(50.0f) * 3.6f / 3600;
    EXPECT_NEAR(f[1].volume, (0.1f + v2) / 2, 1e-5);
    EXPECT_NEAR(f[1].ve, (2.0f + v2 * 10) / 2, 1e-4);
    EXPECT_EQ(f[1].brr, 15);
    EXPECT_EQ(f[2].brr, 0);
}

TEST_F(FlowmeterTest, SynchronizeStartsTheAverageAgain)
{
    aeroval->AlterarFrequencia(Time);
    aeroval->AlterarIntervalo(30);
    Inicia();
    Respiracao(100, 3000);
    // Synchronize discards the breath already counted, so the next tick reports zero volume.
    aeroval->Synchronize();
    aeroval->OnTimerCalculoFluxo();
    ASSERT_EQ(eventos.Fluxos().size(), 1u);
    EXPECT_EQ(eventos.Fluxos()[0].volume, 0);
}

TEST_F(FlowmeterTest, ReportsWithOrWithoutANumberDecodeTheSameAndOtherSizesAreDropped)
{
    Inicia();
    // The second argument picks the layout with or without a report number. Both must decode to
    // the same sample.
    dispositivo->Amostra(0x1234, true);
    dispositivo->Amostra(0x1234, false);
    for (const QByteArray& errado : {QByteArray(), QByteArray("\x01", 1), QByteArray("\x01\x12", 2),
                                     QByteArray("\x00\x01\x12\x34\x00", 5), QByteArray(64, '\x01')})
        dispositivo->Envia(errado);
    dispositivo->Envia(QByteArray("\x00\x02\x12\x34", 4)); // a kind the program does not know
    dispositivo->FC(72);
    // 0x58 is 88, the second heart rate expected.
    dispositivo->Envia(QByteArray("\xA0\x00\x58", 3));    // heart rate, unnumbered
    ASSERT_TRUE(dispositivo->Lidos());
    std::lock_guard lock(eventos.m);
    EXPECT_EQ(eventos.amostras, (std::vector<quint16>{0x1234, 0x1234}));
    EXPECT_EQ(eventos.fcs, (std::vector<int>{72, 88}));
    EXPECT_EQ(aeroval->RelatoriosDescartados(), 4); // the empty read is no report at all
}

TEST_F(FlowmeterTest, ReportsWhileStoppedAreDropped)
{
    ASSERT_TRUE(aeroval->Open());
    const unsigned char amostra[4] = {0, 0x01, 0x03, 0x20};
    const unsigned char fc[4] = {0, 0xA0, 0, 90};
    // These reports are handed straight to NewFlowmeterReport, skipping the fake device. They are
    // sent once before Start and once after Stop.
    aeroval->NewFlowmeterReport(amostra, 4);
    aeroval->NewFlowmeterReport(fc, 4);
    aeroval->Start();
    aeroval->Stop();
    aeroval->NewFlowmeterReport(amostra, 4);
    aeroval->NewFlowmeterReport(fc, 4);
    std::lock_guard lock(eventos.m);
    EXPECT_TRUE(eventos.amostras.empty());
    EXPECT_TRUE(eventos.fcs.empty());
}

TEST_F(FlowmeterTest, TheSampleHandlerMayChangeTheSample)
{
    // The handler takes the sample by reference. Zeroing it means the breath detector only ever
    // sees zeros, so no breath starts.
    aeroval->SetOnDataReceived([](QObject*, quint16& s) { s = 0; });
    Inicia();
    Respiracao(100, 3000);
    EXPECT_TRUE(eventos.Fluxos().empty());
}

TEST_F(FlowmeterTest, CommandsAreOneOutputReportPerCharacter)
{
    Inicia();
    EXPECT_EQ(aeroval->Identidade().VendorID, 0x14E6);
    EXPECT_EQ(aeroval->Identidade().Product, QStringLiteral("Aeroval"));
    // Write returns the number of characters sent, 2 here.
    EXPECT_EQ(aeroval->Write(QStringLiteral("CO")), 2);
    aeroval->Stop();
    // Start and Stop send "S" and "P" around the command. Each character goes out as its own
    // two-byte report led by a zero byte.
    const QList<QByteArray> esperado = {QByteArray("\0S", 2), QByteArray("\0C", 2), QByteArray("\0O", 2),
                                        QByteArray("\0P", 2)};
    EXPECT_EQ(dispositivo->Escritos(), esperado);
    aeroval->Close();
    // After Close nothing is sent and Write returns 0.
    EXPECT_EQ(aeroval->Write(QStringLiteral("S")), 0);
}

TEST_F(FlowmeterTest, WithoutTheDeviceOpenFailsAndEverythingElseDoesNothing)
{
    // Clearing presente makes the fake device absent before Open.
    dispositivo->presente = false;
    EXPECT_FALSE(aeroval->Open());
    EXPECT_FALSE(aeroval->Aberto());
    aeroval->Start();
    EXPECT_FALSE(aeroval->Iniciado());
    EXPECT_EQ(aeroval->Write("C", 1), 0);
    aeroval->Synchronize();
    aeroval->Stop();
    aeroval->Close();
    EXPECT_TRUE(dispositivo->Escritos().isEmpty());
}

TEST_F(FlowmeterTest, ADeviceWhoseReadsFailIsToldAndReadAgainWhenItIsBack)
{
    Inicia();
    {
        std::lock_guard lock(dispositivo->m);
        dispositivo->falhaLeitura = true;
    }
    // ate polls every 10 ms, up to 300 times. The failure is noticed on the reader thread, which
    // Lidos cannot wait for.
    const auto ate = [](const std::function<bool()>& p) {
        for (int i = 0; i < 300 && !p(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return p();
    };
    ASSERT_TRUE(ate([&] { return aeroval->LeituraFalhou(); }));
    {
        std::lock_guard lock(dispositivo->m);
        dispositivo->falhaLeitura = false;
    }
    dispositivo->FC(70);
    // Once reads work again, the heart rate is delivered and the failure flag clears.
    ASSERT_TRUE(dispositivo->Lidos());
    EXPECT_FALSE(aeroval->LeituraFalhou());
    std::lock_guard lock(eventos.m);
    EXPECT_EQ(eventos.fcs, std::vector<int>{70});
}

TEST_F(FlowmeterTest, ClosingWhileReportsArriveLosesNothingButTheReports)
{
    Inicia();
    // 200 samples are still queued when Close runs. Reopening and starting again must still work.
    for (int i = 0; i < 200; ++i)
        dispositivo->Amostra(800);
    aeroval->Close();
    EXPECT_FALSE(aeroval->Aberto());
    EXPECT_FALSE(aeroval->Iniciado());
    ASSERT_TRUE(aeroval->Open());
    aeroval->Start();
    EXPECT_TRUE(aeroval->Iniciado());
}

} // namespace
