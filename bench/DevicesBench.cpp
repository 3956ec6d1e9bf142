// The device drivers' hot paths, each beside a plain baseline in the same run:
// - the flowmeter's report path (report layout, sample, breath detector, per-breath event) in
//   reports per second, against a plain loop doing the same arithmetic on the same reports;
// - the serial path's latency from a heart-rate pair written on a pseudo-terminal to the decoded
//   value on the window's thread (reader thread, packet cut, queued hand-over, decoder), against
//   a plain poll and read of the same bytes on the same thread.
// The counters give the baseline (base_*) and the ratio driver/baseline.
#include "DVLFlowmeter.h"
#include "TZentrilo.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A flowmeter that is there and sends nothing by itself: reports are handed in directly.
class THidParado : public THidTransporte
{
public:
    bool Abrir(quint16 v, quint16 p, HidDeviceDataType& id) override
    {
        id.VendorID = v;
        id.ProductID = p;
        return true;
    }
    void Fechar() override {}
    int Ler(unsigned char*, int, int esperaMs) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(esperaMs));
        return 0;
    }
    int Escrever(const unsigned char*, int tamanho) override { return tamanho; }
};

// Breaths of 30 samples: 20 rising and falling flows, then 10 zeros.
std::vector<std::array<unsigned char, 4>> Relatorios(int n)
{
    std::vector<std::array<unsigned char, 4>> r;
    r.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const int fase = i % 30;
        const quint16 s = fase < 20 ? quint16((100 + 40 * (fase < 10 ? fase : 19 - fase)) << 3) : 0;
        r.push_back({0, 0x01, static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s & 0xFF)});
    }
    return r;
}

// The same work without the component: decode, flow, breath detection, per-breath values.
struct Detector
{
    bool respirando = false;
    int amostras = 0;
    double volume = 0;
    qint64 fim = 0;
    int respiracoes = 0;
    double soma = 0;
    void Amostra(const unsigned char* r, qint64 agora)
    {
        if (r[1] != 0x01)
            return;
        const quint16 s = quint16((r[2] << 8 | r[3]) >> 3);
        volume += std::sqrt(double(s)) * 4.05 / 3600.0;
        if (!respirando) {
            amostras = s ? amostras + 1 : 0;
            if (!s)
                volume = 0;
            if (amostras >= 10) {
                respirando = true;
                amostras = 0;
            }
            return;
        }
        amostras = s ? 0 : amostras + 1;
        if (amostras < 10 && agora - fim <= 10000)
            return;
        const double f = 60000.0 / double(std::max<qint64>(1, agora - fim));
        fim = agora;
        soma += volume * f;
        ++respiracoes;
        volume = 0;
        amostras = 0;
        respirando = false;
    }
};

void BM_FlowmeterReports(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto relatorios = Relatorios(n);
    TDVLFlowmeter aeroval(nullptr, std::make_unique<THidParado>());
    qint64 agora = 0;
    aeroval.AjustarRelogio([&agora] { return agora; });
    int respiracoes = 0;
    aeroval.SetOnNewFlow([&respiracoes](QObject*, float&, float&, int&) { ++respiracoes; });
    aeroval.Open();
    aeroval.Start();
    double componente = 0, base = 0;
    int respiracoesBase = 0;
    for (auto _ : state) {
        respiracoes = 0;
        const auto t0 = Clock::now();
        for (const auto& r : relatorios) {
            agora += 10;
            aeroval.NewFlowmeterReport(r.data(), 4);
        }
        const auto t1 = Clock::now();
        Detector d;
        qint64 t = 0;
        for (const auto& r : relatorios)
            d.Amostra(r.data(), t += 10);
        benchmark::DoNotOptimize(d.soma);
        const auto t2 = Clock::now();
        respiracoesBase = d.respiracoes;
        componente += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (respiracoes != respiracoesBase)
        state.SkipWithError("the baseline found other breaths");
    const double iter = double(state.iterations());
    state.counters["reports_per_s"] = double(n) * iter / componente;
    state.counters["base_reports_per_s"] = double(n) * iter / base;
    state.counters["driver/base"] = componente / base;
}
BENCHMARK(BM_FlowmeterReports)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

int AbrePty(int& mestre, QString& nome)
{
    int escravo = -1;
    char n[256] = {};
    if (openpty(&mestre, &escravo, n, nullptr, nullptr) != 0)
        return -1;
    termios t{};
    tcgetattr(escravo, &t);
    cfmakeraw(&t);
    tcsetattr(escravo, TCSANOW, &t);
    nome = QString::fromLocal8Bit(n);
    return escravo;
}

void BM_SerialPairLatency(benchmark::State& state)
{
    int mestre = -1;
    QString nome;
    const int escravo = AbrePty(mestre, nome);
    int mestreBase = -1;
    QString nomeBase;
    const int escravoBase = AbrePty(mestreBase, nomeBase);
    if (escravo < 0 || escravoBase < 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    TZentrilo receptor;
    receptor.AlteraPorta(nome);
    // The receiver answers the synchronisation from a thread of its own.
    std::thread sinc([mestre] {
        char c;
        pollfd p{mestre, POLLIN, 0};
        if (::poll(&p, 1, 2000) > 0 && ::read(mestre, &c, 1) == 1)
            (void)!::write(mestre, "I", 1);
    });
    const int inicio = receptor.Inicializar();
    sinc.join();
    if (inicio != TZentrilo::inOk) {
        state.SkipWithError("the receiver did not synchronise");
        return;
    }
    receptor.IniciarPolling();
    bool chegou = false;
    receptor.OnDataReceived = [&chegou](QObject*, unsigned, unsigned) { chegou = true; };
    // What the program sent so far is of no interest.
    char lixo[256];
    fcntl(mestre, F_SETFL, fcntl(mestre, F_GETFL) | O_NONBLOCK);
    while (::read(mestre, lixo, sizeof lixo) > 0) {
    }

    double driver = 0, base = 0;
    unsigned char valor = 60;
    for (auto _ : state) {
        const char par[2] = {5, char(valor++ % 120 + 40)};
        chegou = false;
        const auto t0 = Clock::now();
        (void)!::write(mestre, par, 2);
        while (!chegou)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto t1 = Clock::now();
        (void)!::write(mestreBase, par, 2);
        char lido[2];
        int n = 0;
        while (n < 2) {
            pollfd p{escravoBase, POLLIN, 0};
            ::poll(&p, 1, 1000);
            const ssize_t r = ::read(escravoBase, lido + n, size_t(2 - n));
            if (r > 0)
                n += int(r);
        }
        const auto t2 = Clock::now();
        driver += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double iter = double(state.iterations());
    state.counters["base_us"] = base / iter * 1e6;
    state.counters["driver/base"] = driver / base;
    receptor.Fechar();
    ::close(escravo);
    ::close(mestre);
    ::close(escravoBase);
    ::close(mestreBase);
}
BENCHMARK(BM_SerialPairLatency)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
