// Opening the data module (AbreTabelas) on large registers, 100,000 persons with 500,000
// evaluations and 1,000,000 persons with 1,000,000 evaluations, beside raw SQLite reading the
// same row ids and keys; and a case-insensitive search by name on the first.
//
// The opening's Time column is the data module's, on average; the counters give the raw time of
// one iteration (raw_ms), the ratio of the two (open/raw), the first opening of the case on both
// sides (first_ms, first_raw_ms), the memory the open module holds (held_MB: taken from the
// allocator and not given back) and how far the resident size rose during the first opening
// (first_peak_MB). Both sides must reach the same persons in the same order.
#include "BigRegister.h"
#include "ComandoDireto.h"
#include "LadoALado.h"
#include "SqlStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

BigRegister& registerOf(int persons, int evaluations)
{
    static std::map<std::pair<int, int>, std::unique_ptr<BigRegister>> registers;
    auto& r = registers[{persons, evaluations}];
    if (!r)
        r = std::make_unique<BigRegister>(evaluations, persons);
    TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), r->folder);
    return *r;
}

BigRegister& big()
{
    return registerOf(100000, 500000);
}

// Memory the program has taken from the allocator and not given back, in MB.
double heldMB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The process's resident size or its high-water mark ("VmRSS:", "VmHWM:"), in MB.
double statusMB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The high-water mark starts again from the resident size now.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// --- the raw side -----------------------------------------------------------------------------

// What the opening reads, read with the SQLite C API: the exams of the old type (none), the
// persons' ids and keys in name order, the highest ID, the first person's exams. Its memory is
// kept from one reading to the next, so that after the first reading it measures SQLite alone
// (page faults on fresh memory cost much on some machines).
struct RawOpen
{
    std::vector<qint64> ids;     // persons in name order
    std::vector<char> keys;      // their keys, end to end
    std::vector<quint32> ends;   // where each key ends
    std::vector<qint64> exams;   // the first person's
    qint64 oldExams = 0;
    int maxId = 0;

    void read(const QString& folder)
    {
        ids.clear();
        keys.clear();
        ends.clear();
        exams.clear();
        oldExams = 0;
        maxId = 0;
        sqlite3* db = nullptr;
        const QByteArray path = QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        const auto close = qScopeGuard([db] { sqlite3_close_v2(db); });
        sqlite3_busy_timeout(db, 10000);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        {
            Stmt old(db, QStringLiteral("SELECT _id, NumeroExame, TipoExame FROM Avaliacoes WHERE TipoExame = ?1 "
                                        "ORDER BY NumeroExame, TipoExame, _id"));
            old.text(1, QStringLiteral("Composição Corporal"));
            while (sqlite3_step(old) == SQLITE_ROW)
                ++oldExams;
        }
        {
            Stmt persons(db, QStringLiteral("SELECT _id, _ci_Nome, DataNascimento FROM Avaliados "
                                            "ORDER BY _ci_Nome, DataNascimento, _id"));
            while (sqlite3_step(persons) == SQLITE_ROW) {
                ids.push_back(sqlite3_column_int64(persons, 0));
                for (int c : {1, 2}) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(persons, c));
                    keys.insert(keys.end(), text, text + sqlite3_column_bytes(persons, c));
                }
                ends.push_back(quint32(keys.size()));
            }
        }
        {
            Stmt max(db, QStringLiteral("SELECT MAX(ID) FROM Avaliados"));
            if (sqlite3_step(max) == SQLITE_ROW)
                maxId = sqlite3_column_int(max, 0);
        }
        if (!ids.empty()) {
            Stmt first(db, QStringLiteral("SELECT _id FROM Avaliacoes WHERE NumeroPaciente = (SELECT ID FROM Avaliados "
                                          "WHERE _id = ?1) AND TipoExame = ?2 ORDER BY NumeroPaciente, NumeroExame, _id"));
            sqlite3_bind_int64(first, 1, ids.front());
            first.text(2, QStringLiteral("Avaliação Física"));
            while (sqlite3_step(first) == SQLITE_ROW)
                exams.push_back(sqlite3_column_int64(first, 0));
        }
    }
};

// --- the cases --------------------------------------------------------------------------------

void BM_OpenDataModule(benchmark::State& state)
{
    const int persons = int(state.range(0));
    const BigRegister& b = registerOf(persons, int(state.range(1)));
    LadoALado lados(state, "open/raw");
    double held = 0, firstMs = 0, firstRawMs = 0, firstPeak = 0;
    bool first = true;
    RawOpen raw;
    for (auto _ : state) {
        resetPeak();
        const double heldBefore = heldMB();
        const double rssBefore = statusMB("VmRSS:");
        QElapsedTimer programa, direto;
        lados.run(
            [&] {
                programa.start();
                pDataModule = new TpDataModule();
                pDataModule->AbreTabelas();
                held += heldMB() - heldBefore;
                if (first)
                    firstPeak = statusMB("VmHWM:") - rssBefore;
                firstMs = first ? double(programa.nsecsElapsed()) / 1e6 : firstMs;
            },
            [&] {
                direto.start();
                raw.read(b.folder);
                firstRawMs = first ? double(direto.nsecsElapsed()) / 1e6 : firstRawMs;
            });
        state.PauseTiming();
        first = false;
        TTable* t = pDataModule->pTableAvaliados;
        lados.check(t->Active() && t->RecordCount() == int(raw.ids.size()) && t->GetBookmark() == raw.ids.front()
                        && pDataModule->ProximoIDAvaliado == raw.maxId + 1 && raw.oldExams == 0
                        && pDataModule->pTableExames->RecordCount() == int(raw.exams.size()),
                    "the data module and the raw side read other rows");
        delete pDataModule;
        pDataModule = nullptr;
        state.ResumeTiming();
    }
    state.counters["held_MB"] = benchmark::Counter(held, benchmark::Counter::kAvgIterations);
    state.counters["first_ms"] = firstMs;
    state.counters["first_raw_ms"] = firstRawMs;
    state.counters["first_peak_MB"] = firstPeak;
}
BENCHMARK(BM_OpenDataModule)
    ->ArgNames({"persons", "evaluations"})
    ->Args({100000, 500000})
    ->Args({1000000, 1000000})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
