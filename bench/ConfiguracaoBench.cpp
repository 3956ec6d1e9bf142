// TConfiguracao::Salvar, which writes every section through the typed store one key at a time,
// beside its baseline: the same values written with plain QSettings and saved once. The ratio
// of the two is printed at the end.
#include "Tconfiguracao.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

double g_salvarUs = 0;
double g_baseUs = 0;

void BM_Salvar(benchmark::State& state)
{
    TConfiguracao c;
    c.Salvar(); // the keys exist, as after the first run
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        c.Idioma = 1 - c.Idioma;
        c.Salvar();
    }
    g_salvarUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count() /
                 double(state.iterations());
}
BENCHMARK(BM_Salvar)->Unit(benchmark::kMillisecond)->Iterations(20);

// What Salvar stores, value for value, as text: about 130 values in 10 sections.
void BM_SalvarBaseline(benchmark::State& state)
{
    const int porSecao[] = {13, 2, 6, 13, 2, 23, 6, 3, 10, 32};
    const auto inicio = std::chrono::steady_clock::now();
    int n = 0;
    for (auto _ : state) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dornvell"), QStringLiteral("Base"));
        for (int secao = 0; secao < 10; ++secao)
            for (int v = 0; v < porSecao[secao]; ++v)
                s.setValue(QStringLiteral("Secao%1/Valor%2").arg(secao).arg(v), QString::number(n + v));
        s.sync();
        ++n;
    }
    g_baseUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count() /
               double(state.iterations());
}
BENCHMARK(BM_SalvarBaseline)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_baseUs > 0)
        std::printf("Salvar / QSettings baseline: %.1f\n", g_salvarUs / g_baseUs);
    return 0;
}
