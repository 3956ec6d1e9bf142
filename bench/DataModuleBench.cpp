// Opening the data module on a large register (100,000 persons, 500,000 evaluations) and a
// case-insensitive search by name on it.
#include "BigRegister.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

BigRegister& big()
{
    static BigRegister b(500000);
    return b;
}

void BM_OpenDataModule(benchmark::State& state)
{
    big();
    for (auto _ : state) {
        pDataModule = new TpDataModule();
        pDataModule->AbreTabelas();
        benchmark::DoNotOptimize(pDataModule->ProximoIDAvaliado);
        delete pDataModule;
        pDataModule = nullptr;
    }
}
BENCHMARK(BM_OpenDataModule)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindNearestByNameCaseInsensitive(benchmark::State& state)
{
    big();
    pDataModule = new TpDataModule();
    pDataModule->AbreTabelas();
    TTable* t = pDataModule->pTableAvaliados;
    int i = 0;
    static const char* keys[] = {"joão santos", "MARIA CONCEIÇÃO 5", "beatriz araujo", "ze"};
    for (auto _ : state) {
        t->FindNearest({QString::fromUtf8(keys[i++ % 4])});
        benchmark::DoNotOptimize(t->RecNo());
    }
    delete pDataModule;
    pDataModule = nullptr;
}
BENCHMARK(BM_FindNearestByNameCaseInsensitive)->Unit(benchmark::kMicrosecond);

void BM_LocateNameCaseInsensitive(benchmark::State& state)
{
    big();
    pDataModule = new TpDataModule();
    pDataModule->AbreTabelas();
    TTable* t = pDataModule->pTableAvaliados;
    for (auto _ : state) {
        const bool found = t->Locate(QStringLiteral("Nome"), {QStringLiteral("JÚLIA SILVA 99999")}, loCaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
    delete pDataModule;
    pDataModule = nullptr;
}
BENCHMARK(BM_LocateNameCaseInsensitive)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
