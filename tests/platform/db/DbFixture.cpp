/*
 * Provides a googletest fixture that gives each test a fresh database file in its own temporary
 * folder, opens one connection on it, and creates tables, datasets and data sources for the test.
 * Every dataset and data source is parented to m_owner, so TearDown can destroy them all before it
 * closes the connections they use. Helpers reach the same file from other sides: through plain SQL
 * on the fixture's connection, through a second TDatabase, through a raw sqlite3 connection, and
 * through LockHolder, which keeps a transaction open on a thread of its own. StatementLog hooks
 * the fixture's connection to record each statement it runs.
 */
#include "DbFixture.h"

#include <sqlite3.h>

#include <chrono>

// The constructor blocks on ready.get() until the thread reports whether it opened the file and
// ran begin, so held() is settled as soon as construction ends. The thread then keeps the
// transaction open either for the given time or, when the time is negative, until the destructor
// fulfils m_release.
LockHolder::LockHolder(const QString& databaseFile, const char* begin, int milliseconds)
{
    std::promise<bool> taken;
    std::future<bool> ready = taken.get_future();
    const QByteArray file = databaseFile.toUtf8();
    m_thread = std::thread([file, begin, milliseconds, &taken, released = m_release.get_future()] {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
               && sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        // This value must be set before any waiting, because the constructor is still blocked on
        // it.
        taken.set_value(ok);
        if (ok) {
            if (milliseconds < 0)
                released.wait();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            // This ends the transaction and frees the lock before the connection is closed.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        // This runs on both paths, because sqlite3_open_v2 can hand back a handle even when
        // opening fails.
        sqlite3_close(db);
    });
    m_held = ready.get();
}

LockHolder::~LockHolder()
{
    // Fulfilling the promise wakes a thread that is waiting on it. A thread that sleeps instead
    // never reads it, so join still waits out its full time.
    m_release.set_value();
    m_thread.join();
}

StatementLog::StatementLog(TDatabase& db) : m_db(db.Handle())
{
    // sqlite3_trace_v2 calls this for each statement as it starts, with the statement in its third
    // argument and m_texts as its context.
    sqlite3_trace_v2(
        m_db, SQLITE_TRACE_STMT,
        [](unsigned, void* list, void* stmt, void*) {
            // sqlite3_expanded_sql fills in bound parameters and may return null, which is
            // recorded as an empty string.
            char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
            static_cast<QStringList*>(list)->append(QString::fromUtf8(text ? text : ""));
            sqlite3_free(text);
            // SQLite expects 0 from a trace callback.
            return 0;
        },
        &m_texts);
}

StatementLog::~StatementLog()
{
    // A mask of 0 removes the callback, so nothing writes into m_texts once the log has gone.
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

void DbFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    TDatabase::CreateDatabaseFile(folder());
    // A test that needs the file to already exist can rely on it, because it is created before the
    // connection opens.
    m_db = std::make_unique<TDatabase>();
    m_db->SetDirectory(folder());
    m_db->Open();
    m_owner = std::make_unique<QObject>();
}

void DbFixture::TearDown()
{
    // Datasets go first: they unregister from the connection they still point to.
    m_owner.reset();
    // The second connection closes only after its tables have gone with m_owner.
    m_other.reset();
    if (m_db)
        m_db->Close();
    m_db.reset();
}

QString DbFixture::databaseFile() const
{
    return m_dir.filePath(TDatabase::DatabaseFileName());
}

void DbFixture::createTable(const QString& name, const QList<TFieldDef>& fields, const QList<TIndexDef>& indexes)
{
    TTableDef def;
    def.TableName = name;
    def.Fields = fields;
    def.Indexes = indexes;
    m_db->CreateTable(def);
}

void DbFixture::createPessoas(bool uniqueNome)
{
    createTable(QStringLiteral("Pessoas.DB"),
                {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                 TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20")),
                 TFieldDef::Make(QStringLiteral("Idade"), QStringLiteral("I")),
                 TFieldDef::Make(QStringLiteral("Peso"), QStringLiteral("N")),
                 TFieldDef::Make(QStringLiteral("Nascimento"), QStringLiteral("D"))},
                {TIndexDef::PrimaryKey({QStringLiteral("Codigo")}),
                 TIndexDef::Secondary(QStringLiteral("ByNome"), {QStringLiteral("Nome")}, uniqueNome, true),
                 TIndexDef::Secondary(QStringLiteral("ByIdade"), {QStringLiteral("Idade")}, false, false)});
}

void DbFixture::fillPessoas()
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    const struct
    {
        int codigo;
        const char16_t* nome;
        QVariant idade;
    } rows[] = {
        {1, u"Carlos", 40}, {2, u"ana", 25}, {3, u"Bruno", QVariant()}, {4, u"Éder", 31}, {5, u"Débora", 25},
    };
    // Nascimento is never set, and Peso is 60.5 plus Codigo, so Bruno (Codigo 3) gets 63.5.
    for (const auto& r : rows)
        appendRow(t, {{QStringLiteral("Codigo"), r.codigo},
                      {QStringLiteral("Nome"), QString::fromUtf16(r.nome)},
                      {QStringLiteral("Idade"), r.idade},
                      {QStringLiteral("Peso"), 60.5 + r.codigo}});
    t->Close();
}

void DbFixture::createMasterDetail()
{
    createTable(QStringLiteral("Exame.DB"),
                {TFieldDef::Make(QStringLiteral("NumExame"), QStringLiteral("I")),
                 TFieldDef::Make(QStringLiteral("Avaliado"), QStringLiteral("A20"))},
                {TIndexDef::PrimaryKey({QStringLiteral("NumExame")})});
    createTable(QStringLiteral("Medida.DB"),
                {TFieldDef::Make(QStringLiteral("NumExame"), QStringLiteral("I")),
                 TFieldDef::Make(QStringLiteral("Ordem"), QStringLiteral("I")),
                 TFieldDef::Make(QStringLiteral("Valor"), QStringLiteral("N"))},
                {TIndexDef::PrimaryKey({QStringLiteral("NumExame"), QStringLiteral("Ordem")})});
    TTable* m = openTable(QStringLiteral("Exame.DB"));
    for (int i = 1; i <= 3; ++i)
        appendRow(m, {{QStringLiteral("NumExame"), i}, {QStringLiteral("Avaliado"), QStringLiteral("A%1").arg(i)}});
    m->Close();
    TTable* d = openTable(QStringLiteral("Medida.DB"));
    // Stored out of key order, so the detail's order must come from its index.
    const int rows[][2] = {{1, 3}, {2, 2}, {1, 1}, {2, 1}, {1, 2}};
    // Valor is NumExame times 10 plus Ordem, so the pair {1, 3} stores 13.0.
    for (const auto& r : rows)
        appendRow(d, {{QStringLiteral("NumExame"), r[0]}, {QStringLiteral("Ordem"), r[1]},
                      {QStringLiteral("Valor"), r[0] * 10.0 + r[1]}});
    d->Close();
}

TTable* DbFixture::table(const QString& name)
{
    // The table is parented to m_owner, so the test never deletes it and TearDown frees it.
    auto* t = new TTable(m_owner.get());
    t->SetDatabase(m_db.get());
    t->SetTableName(name);
    return t;
}

TTable* DbFixture::openTable(const QString& name, const QString& indexName)
{
    TTable* t = table(name);
    // An empty index name leaves the table's default order in place.
    if (!indexName.isEmpty())
        t->SetIndexName(indexName);
    t->Open();
    return t;
}

TQuery* DbFixture::query(const QString& sqlText)
{
    auto* q = new TQuery(m_owner.get());
    q->setObjectName(QStringLiteral("Query"));
    q->SetDatabase(m_db.get());
    q->SetSQL(sqlText);
    return q;
}

TDataSource* DbFixture::source(TDataSet* ds)
{
    auto* s = new TDataSource(m_owner.get());
    s->SetDataSet(ds);
    return s;
}

void DbFixture::appendRow(TDataSet* ds, const FieldValues& values)
{
    ds->Append();
    for (const auto& [name, value] : values)
        ds->FieldByName(name)->SetValue(value);
    ds->Post();
}

QStringList DbFixture::column(TDataSet* ds, const QString& field)
{
    QStringList out;
    ds->First();
    // The loop keeps calling Next until Eof, and an empty dataset gives an empty list.
    while (!ds->Eof()) {
        out << ds->FieldByName(field)->AsString();
        ds->Next();
    }
    return out;
}

QVariant DbFixture::scalar(const QString& sqlText)
{
    sql::Statement st(m_db->Handle(), sqlText);
    // The result is the first column of the first row, or a null QVariant when the query yields no
    // row.
    return st.Step() ? st.Value(0) : QVariant();
}

std::unique_ptr<TDatabase> DbFixture::otherWorkstation()
{
    auto other = std::make_unique<TDatabase>();
    other->SetDirectory(folder());
    other->Open();
    return other;
}

TTable* DbFixture::otherTable(const QString& name)
{
    // Every otherTable call in one test shares this single second connection.
    if (!m_other)
        m_other = otherWorkstation();
    auto* t = new TTable(m_owner.get());
    t->SetDatabase(m_other.get());
    t->SetTableName(name);
    t->Open();
    return t;
}

int DbFixture::otherTool(const QString& sqlText, QString* error)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(databaseFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // Waiting up to 5000 ms for the lock lets a statement outlast a short lock held by the
        // fixture or a LockHolder rather than fail at once.
        sqlite3_busy_timeout(db, 5000);
        char* message = nullptr;
        rc = sqlite3_exec(db, sqlText.toUtf8().constData(), nullptr, nullptr, &message);
        if (error)
            *error = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
    }
    sqlite3_close(db);
    // The code comes from sqlite3_open_v2 when opening fails, otherwise from sqlite3_exec, and
    // *error is left untouched when opening fails.
    return rc;
}

int DbFixture::rowCount(const QString& sqlTable)
{
    // The name is quoted because table names such as "Pessoas.DB" contain a dot.
    return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sql::Quote(sqlTable))).toInt();
}
