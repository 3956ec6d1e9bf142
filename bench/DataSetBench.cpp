// The dataset layer (TDatabase, TTable, TField) beside the same work written directly against the
// SQLite C API, on the same table: appends in one transaction, a forward scan, a one-row edit, a
// case-insensitive Locate and FindNearest on two indexes, on tables of 20,000 and 100,000 rows.
//
// Each iteration runs the layer, then the raw baseline. The Time column is the layer's; the
// counters give the raw time of one iteration (raw_ms or raw_us, in the case's unit) and the
// ratio layer/raw. Each case checks that both sides reached the same rows, so a baseline that
// drifted from the layer shows.
//
// A post costs the layer time in proportion to the rows of the table, so the appends stop
// short after a few seconds (the counter "appends" says how many ran, on both sides) to keep
// the whole run near a minute; KELVANO_BENCH_FULL=1 runs every append.
//
// The table is made by the layer (TDatabase::CreateTable), so its hidden columns are there, and
// filled with plain SQL. The raw side names the declared fields only and finds the column of the
// case-insensitive index in the schema, so it follows the layer's way of identifying rows and
// keeping folded keys.
#include "Collation.h"
#include "ComandoDireto.h"
#include "Database.h"
#include "LadoALado.h"
#include "SqlStore.h"
#include "Table.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace {

const QString kTable = QStringLiteral("Medidas.DB");
const QString kByName = QStringLiteral("ByNome");
const QStringList kFields{QStringLiteral("ID"),   QStringLiteral("Nome"),  QStringLiteral("Nascimento"),
                          QStringLiteral("Peso"), QStringLiteral("Altura"), QStringLiteral("Visitas")};

TTableDef MedidasDef()
{
    TTableDef def;
    def.TableName = kTable;
    def.Fields = {TFieldDef::Make(kFields[0], QStringLiteral("I")), TFieldDef::Make(kFields[1], QStringLiteral("A40")),
                  TFieldDef::Make(kFields[2], QStringLiteral("D")), TFieldDef::Make(kFields[3], QStringLiteral("N")),
                  TFieldDef::Make(kFields[4], QStringLiteral("N")), TFieldDef::Make(kFields[5], QStringLiteral("I"))};
    def.Indexes = {TIndexDef::PrimaryKey({kFields[0]}), TIndexDef::Secondary(kByName, {kFields[1]}, false, true)};
    return def;
}

QString SqlTable()
{
    return sql::Quote(TTableDef::SqlNameOf(kTable));
}

// One row's values, the same on both sides. Stored rows have even keys, so that keys in random
// order (odd ones) land between them.
struct Row
{
    int id;
    QString nome;
    QDate nascimento;
    double peso;
    double altura;
    int visitas;
};

Row RowOf(int id)
{
    static const char* first[] = {"José", "Maria", "João", "Ana", "Antônio", "Luíza", "Carlos", "Beatriz", "Paulo", "Júlia"};
    static const char* last[] = {"Silva", "Santos", "Oliveira", "Souza", "Conceição", "Pereira", "Ferreira", "Araújo"};
    return {id,
            QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(first[id % 10]), QString::fromUtf8(last[(id / 10) % 8])).arg(id),
            QDate(1940, 1, 1).addDays(id % 25000),
            50.0 + (id % 600) / 10.0,
            1.50 + (id % 50) / 100.0,
            id % 7};
}

// --- the raw side -----------------------------------------------------------------------------

void Exec(sqlite3* db, const char* text)
{
    char* err = nullptr;
    if (sqlite3_exec(db, text, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "sqlite3_exec failed";
        sqlite3_free(err);
        throw std::runtime_error(message);
    }
}

// The column the layer's case-insensitive index on Nome reads, and whether a writer fills it
// (a plain column) or SQLite computes it (a generated one).
struct FoldColumn
{
    QString name;
    bool written = true;
};

FoldColumn FoldColumnOf(sqlite3* db)
{
    FoldColumn fold;
    {
        Stmt st(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        st.text(1, sql::SqlIndexName(TTableDef::SqlNameOf(kTable), kByName));
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_TEXT)
            fold.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    if (fold.name.isEmpty() || fold.name.compare(kFields[1], Qt::CaseInsensitive) == 0)
        throw std::runtime_error("the case-insensitive index of the table reads no folded-key column");
    Stmt st(db, QStringLiteral("SELECT hidden FROM pragma_table_xinfo(?1) WHERE name = ?2"));
    st.text(1, TTableDef::SqlNameOf(kTable));
    st.text(2, fold.name);
    if (sqlite3_step(st) == SQLITE_ROW)
        fold.written = sqlite3_column_int(st, 0) == 0;
    return fold;
}

// The declared fields (and the folded key when it is a plain column), in one prepared INSERT.
class RowWriter
{
public:
    explicit RowWriter(sqlite3* db) : m_fold(FoldColumnOf(db)), m_insert(db, insertText()) {}

    void write(const Row& r)
    {
        sqlite3_bind_int(m_insert, 1, r.id);
        m_insert.text(2, r.nome);
        m_insert.text(3, r.nascimento.toString(Qt::ISODate));
        sqlite3_bind_double(m_insert, 4, r.peso);
        sqlite3_bind_double(m_insert, 5, r.altura);
        sqlite3_bind_int(m_insert, 6, r.visitas);
        if (m_fold.written)
            m_insert.text(7, FoldKey(r.nome));
        m_insert.step();
    }

private:
    QString insertText() const
    {
        QStringList cols, params;
        for (const QString& f : kFields)
            cols << sql::Quote(f);
        if (m_fold.written)
            cols << sql::Quote(m_fold.name);
        for (int i = 1; i <= cols.size(); ++i)
            params << QStringLiteral("?%1").arg(i);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(SqlTable(), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    }

    FoldColumn m_fold;
    Stmt m_insert;
};

// A connection as the layer opens one: DELETE journal, FULL sync, a busy timeout.
class Raw
{
public:
    explicit Raw(const QString& folder)
    {
        const QByteArray path = QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8();
        if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        sqlite3_busy_timeout(m_db, 10000);
        Exec(m_db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    }
    ~Raw() { sqlite3_close_v2(m_db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    operator sqlite3* () const { return m_db; }

    QString foldColumn() const { return sql::Quote(FoldColumnOf(m_db).name); }
    // SELECT of the five fields a scan reads, with the rest of the text after FROM.
    Stmt select(const QString& rest) const
    {
        QStringList cols;
        for (int i = 0; i < 5; ++i)
            cols << sql::Quote(kFields[i]);
        return Stmt(m_db, QStringLiteral("SELECT %1 FROM %2 %3").arg(cols.join(QStringLiteral(", ")), SqlTable(), rest));
    }

private:
    sqlite3* m_db = nullptr;
};

// The values a row read gives, into the kinds the layer's fields give.
struct Values
{
    int id = 0;
    QString nome;
    QDate nascimento;
    double peso = 0;
    double altura = 0;
};

Values ReadRow(sqlite3_stmt* st)
{
    Values v;
    v.id = sqlite3_column_int(st, 0);
    v.nome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
    v.nascimento = QDate::fromString(
        QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2)), Qt::ISODate);
    v.peso = sqlite3_column_double(st, 3);
    v.altura = sqlite3_column_double(st, 4);
    return v;
}

// The first row a SELECT gives (its id, 0 when none), read as values.
int FirstRow(sqlite3_stmt* st)
{
    int id = 0;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const Values v = ReadRow(st);
        benchmark::DoNotOptimize(v);
        id = v.id;
    }
    sqlite3_reset(st);
    return id;
}

// --- the tables -------------------------------------------------------------------------------

// A database folder holding the table, made through the layer, with rows of keys 2, 4 .. 2n.
class Folder
{
public:
    explicit Folder(int rows)
    {
        TDatabase::CreateDatabaseFile(path());
        {
            TDatabase db;
            db.SetDirectory(path());
            db.Open();
            db.CreateTable(MedidasDef());
        }
        Raw raw(path());
        Exec(raw, "BEGIN IMMEDIATE");
        RowWriter writer(raw);
        for (int i = 1; i <= rows; ++i)
            writer.write(RowOf(2 * i));
        Exec(raw, "COMMIT");
    }
    QString path() const { return m_dir.path() + QStringLiteral("/base"); }

private:
    QTemporaryDir m_dir;
};

// One folder per size and side, made once and shared by the cases (each case undoes its rows).
const Folder& FolderFor(int rows, bool raw)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Folder>> folders;
    auto& f = folders[{rows, raw}];
    if (!f)
        f = std::make_unique<Folder>(rows);
    return *f;
}

// The layer's side: a connection on a folder and the table open in an index order.
struct Layer
{
    TDatabase db;
    TTable table;
    TField* id;
    TField* nome;
    TField* nascimento;
    TField* peso;
    TField* altura;
    TField* visitas;

    explicit Layer(const QString& folder, const QString& index = {})
    {
        db.SetDirectory(folder);
        db.Open();
        table.SetDatabase(&db);
        table.SetTableName(kTable);
        table.SetIndexName(index);
        table.Open();
        id = table.FieldByName(kFields[0]);
        nome = table.FieldByName(kFields[1]);
        nascimento = table.FieldByName(kFields[2]);
        peso = table.FieldByName(kFields[3]);
        altura = table.FieldByName(kFields[4]);
        visitas = table.FieldByName(kFields[5]);
    }
    // The current row's values, as a form reads them.
    Values read() const
    {
        return {id->AsInteger(), nome->AsString(), nascimento->AsDate(), peso->AsFloat(), altura->AsFloat()};
    }
};

// --- 1. appends in one transaction -------------------------------------------------------------

// Keys to append to a table of n rows (keys 2 .. 2n): past the end, or odd keys between the
// stored ones in random order.
QVector<int> AppendKeys(int n, int count, bool randomOrder)
{
    QVector<int> keys;
    if (!randomOrder) {
        for (int i = 1; i <= count; ++i)
            keys << 2 * n + i;
        return keys;
    }
    std::mt19937 rng(12345);
    std::vector<int> odd(n);
    for (int i = 0; i < n; ++i)
        odd[i] = 2 * i + 1;
    std::shuffle(odd.begin(), odd.end(), rng);
    keys = QVector<int>(odd.begin(), odd.begin() + std::min(count, n));
    return keys;
}

// Removes what the appends added: every key that is odd or past 2n.
QString UndoAppendsSql(int n)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 % 2 = 1 OR %2 > %3").arg(SqlTable(), sql::Quote(kFields[0])).arg(2 * n);
}

// Seconds the layer's appends of a case may take (none with KELVANO_BENCH_FULL set).
std::optional<double> AppendBudget(double seconds)
{
    if (qEnvironmentVariableIsSet("KELVANO_BENCH_FULL"))
        return std::nullopt;
    return seconds;
}

// Appends rows of the keys in one transaction until the budget is spent; returns how many.
int LayerAppends(Layer& l, const QVector<int>& keys, std::optional<double> budget)
{
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&] {
        return budget && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > *budget;
    };
    int done = 0;
    l.db.StartTransaction();
    for (int k : keys) {
        if (spent())
            break;
        const Row r = RowOf(k);
        l.table.Append();
        l.id->SetAsInteger(r.id);
        l.nome->SetAsString(r.nome);
        l.nascimento->SetAsDate(r.nascimento);
        l.peso->SetAsFloat(r.peso);
        l.altura->SetAsFloat(r.altura);
        l.visitas->SetAsInteger(r.visitas);
        l.table.Post();
        ++done;
    }
    l.db.Commit();
    return done;
}

void RawAppends(Raw& raw, const QVector<int>& keys, int count)
{
    Exec(raw, "BEGIN IMMEDIATE");
    RowWriter writer(raw);
    for (int i = 0; i < count; ++i)
        writer.write(RowOf(keys[i]));
    Exec(raw, "COMMIT");
}

// Runs the appends on both sides, the raw one as many as the layer managed.
void AppendSideBySide(benchmark::State& state, Layer& l, Raw& raw, int rows, const QVector<int>& keys, double budget)
{
    LadoALado sides(state, "layer/raw", benchmark::kMillisecond);
    int done = 0;
    const QString undo = UndoAppendsSql(rows);
    for (auto _ : state) {
        sides.run([&] { done = LayerAppends(l, keys, AppendBudget(budget)); }, [&] { RawAppends(raw, keys, done); });
        state.PauseTiming();
        sides.check(l.table.RecordCount() == rows + done && done > 0, "the layer's table lacks appended rows");
        sql::ExecSql(l.db.Handle(), undo);
        l.table.Refresh();
        Exec(raw, undo.toUtf8().constData());
        state.ResumeTiming();
    }
    state.counters["appends"] = done;
    state.SetItemsProcessed(state.iterations() * done);
}

void BM_Append8000(benchmark::State& state)
{
    const int n = int(state.range(0));
    Layer l(FolderFor(n, false).path());
    Raw raw(FolderFor(n, true).path());
    AppendSideBySide(state, l, raw, n, AppendKeys(n, 8000, state.range(1) != 0), 5.0);
}
BENCHMARK(BM_Append8000)
    ->ArgNames({"rows", "random"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 100,000 appends into an empty table in one transaction, timed once.
void BM_Append100000(benchmark::State& state)
{
    Folder layerFolder(0), rawFolder(0);
    Layer l(layerFolder.path());
    Raw raw(rawFolder.path());
    AppendSideBySide(state, l, raw, 0, AppendKeys(0, 100000, false), 10.0);
}
BENCHMARK(BM_Append100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The cases below run on both table sizes, with the layer's time as the case's time.
void BothSizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("rows")->Arg(20000)->Arg(100000)->UseManualTime();
}

// --- 2. forward scan reading five fields ------------------------------------------------------

void BM_Scan(benchmark::State& state)
{
    const int n = int(state.range(0));
    Layer l(FolderFor(n, false).path());
    Raw raw(FolderFor(n, true).path());
    Stmt select = raw.select(QStringLiteral("ORDER BY %1").arg(sql::Quote(kFields[0])));
    LadoALado sides(state, "layer/raw", benchmark::kMillisecond);
    for (auto _ : state) {
        qint64 layerSum = 0, rawSum = 0;
        sides.run(
            [&] {
                for (l.table.First(); !l.table.Eof(); l.table.Next()) {
                    const Values v = l.read();
                    benchmark::DoNotOptimize(v);
                    layerSum += v.id;
                }
            },
            [&] {
                while (sqlite3_step(select) == SQLITE_ROW) {
                    const Values v = ReadRow(select);
                    benchmark::DoNotOptimize(v);
                    rawSum += v.id;
                }
                sqlite3_reset(select);
            });
        sides.check(layerSum == rawSum && layerSum == qint64(n) * (n + 1), "the scans read different rows");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Scan)->Apply(BothSizes)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- 3. one-row edit --------------------------------------------------------------------------

void BM_EditOneRow(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int key = n; // a row in the middle (keys run 2 .. 2n)
    Layer l(FolderFor(n, false).path());
    Raw raw(FolderFor(n, true).path());
    Stmt update(raw, QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3 = ?2").arg(SqlTable(), sql::Quote(kFields[3]), sql::Quote(kFields[0])));
    LadoALado sides(state, "layer/raw", benchmark::kMillisecond);
    sides.check(l.table.FindKey({key}), "the layer did not find the row to edit");
    double peso = 60;
    for (auto _ : state) {
        peso += 0.5;
        sides.run(
            [&] {
                l.table.Edit();
                l.peso->SetAsFloat(peso);
                l.table.Post();
            },
            [&] {
                sqlite3_bind_double(update, 1, peso);
                sqlite3_bind_int(update, 2, key);
                update.step();
            });
        sides.check(l.id->AsInteger() == key && l.peso->AsFloat() == peso && sqlite3_changes(raw) == 1,
                    "the edits changed different rows");
    }
}
BENCHMARK(BM_EditOneRow)->Apply(BothSizes)->Iterations(10)->Unit(benchmark::kMillisecond);

// --- 4. case-insensitive Locate on the name ---------------------------------------------------

void BM_LocateNameCaseInsensitive(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int key = 2 * (n - 5); // near the end
    const QString wanted = RowOf(key).nome.toUpper();
    Layer l(FolderFor(n, false).path());
    Raw raw(FolderFor(n, true).path());
    Stmt select = raw.select(QStringLiteral("WHERE %1 = ?1 LIMIT 1").arg(raw.foldColumn()));
    LadoALado sides(state, "layer/raw", benchmark::kMicrosecond);
    for (auto _ : state) {
        bool found = false;
        int rawId = 0;
        sides.run(
            [&] {
                found = l.table.Locate(kFields[1], {wanted}, loCaseInsensitive);
                benchmark::DoNotOptimize(l.read());
            },
            [&] {
                select.text(1, FoldKey(wanted));
                rawId = FirstRow(select);
            });
        sides.check(found && l.id->AsInteger() == key && rawId == key, "the searches found different rows");
    }
}
BENCHMARK(BM_LocateNameCaseInsensitive)->Apply(BothSizes)->Iterations(10)->Unit(benchmark::kMicrosecond);

// --- 5. FindNearest on the primary index and on the case-insensitive name index ----------------

// Keys between stored ones, spread over the table, a different one each time (the layer keeps
// the rows it read, and a few keys asked again and again would find them all there).
int NearKey(int i, int n)
{
    return 2 * int((qint64(i) * 7919) % n) + 1;
}

// FindNearest on the layer's table beside the raw SELECT of the first row at or past the key;
// keyOf gives the i-th key, bind binds it to the SELECT.
template<typename KeyOf, typename Bind>
void FindNearestSideBySide(benchmark::State& state, Layer& l, Stmt& select, KeyOf keyOf, Bind bind)
{
    LadoALado sides(state, "layer/raw", benchmark::kMicrosecond);
    int i = 0;
    for (auto _ : state) {
        const auto k = keyOf(++i);
        int rawId = 0;
        sides.run(
            [&] {
                l.table.FindNearest({k});
                benchmark::DoNotOptimize(l.read());
            },
            [&] {
                bind(k);
                rawId = FirstRow(select);
            });
        sides.check(rawId != 0 && l.id->AsInteger() == rawId, "the searches found different rows");
    }
}

void BM_FindNearestPrimary(benchmark::State& state)
{
    const int n = int(state.range(0));
    Layer l(FolderFor(n, false).path());
    Raw raw(FolderFor(n, true).path());
    Stmt select = raw.select(QStringLiteral("WHERE %1 >= ?1 ORDER BY %1 LIMIT 1").arg(sql::Quote(kFields[0])));
    FindNearestSideBySide(
        state, l, select, [n](int i) { return NearKey(i, n); }, [&](int k) { sqlite3_bind_int(select, 1, k); });
}
BENCHMARK(BM_FindNearestPrimary)->Apply(BothSizes)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_FindNearestNameCaseInsensitive(benchmark::State& state)
{
    const int n = int(state.range(0));
    Layer l(FolderFor(n, false).path(), kByName);
    Raw raw(FolderFor(n, true).path());
    Stmt select = raw.select(QStringLiteral("WHERE %1 >= ?1 ORDER BY %1 LIMIT 1").arg(raw.foldColumn()));
    // The start of a stored name, in another letter case.
    auto keyOf = [n](int i) {
        const QString nome = RowOf(NearKey(i, n) + 1).nome;
        return i % 2 ? nome.left(nome.size() - 2).toLower() : nome.left(nome.size() - 1).toUpper();
    };
    FindNearestSideBySide(state, l, select, keyOf, [&](const QString& k) { select.text(1, FoldKey(k)); });
}
BENCHMARK(BM_FindNearestNameCaseInsensitive)->Apply(BothSizes)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
