#include "Database.h"
#include "DataSet.h"
#include "PrivateFolder.h"
#include "SqlStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {
QSettings aliasSettings()
{
    // Every alias read and write uses this one settings scope, so a folder stored by SetAliasPath
    // is what AliasPath finds.
    return QSettings(QStringLiteral("Dornvell"), QStringLiteral("iNUSKKelvano"));
}

// Waits for another workstation's lock in short, even steps until the timeout (ms, carried in
// arg) has passed on the clock. SQLite's own handler sleeps ever longer (up to 100 ms) and keeps
// missing the moments between two other workstations' writes, so a reader could wait its whole
// timeout behind writers that each hold the lock only briefly.
int waitForLock(void* arg, int attempt)
{
    using Clock = std::chrono::steady_clock;
    // SQLite calls this with attempt 0 on a statement's first busy moment and counts up on each
    // retry; returning 0 gives up, and the statement fails as busy. With a 10000 ms timeout it
    // sleeps 2 ms per call until 10 s have passed since attempt 0; with 1 ms left, the last sleep
    // is 1 ms.
    constexpr auto kStep = std::chrono::milliseconds(2);
    // One wait at a time per thread: a statement waits on its own thread until it gives up.
    thread_local Clock::time_point started;
    const auto timeout = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(arg));
    const Clock::time_point now = Clock::now();
    if (attempt == 0)
        started = now;
    const auto left = started + timeout - now;
    if (left <= Clock::duration::zero())
        return 0;
    std::this_thread::sleep_for(std::min<Clock::duration>(kStep, left));
    return 1;
}

void setBusyWait(sqlite3* db, int ms)
{
    // The milliseconds travel inside the void* argument itself, so no object has to outlive the
    // handler.
    if (ms > 0)
        sqlite3_busy_handler(db, waitForLock, reinterpret_cast<void*>(std::intptr_t(ms)));
    else
        sqlite3_busy_handler(db, nullptr, nullptr); // no wait: busy at once, as sqlite3_busy_timeout(0)
}
} // namespace

TDatabase::TDatabase(QObject* owner) : QObject(owner) {}

TDatabase::~TDatabase()
{
    Close();
}

QString TDatabase::AliasPath(const QString& alias)
{
    QSettings s = aliasSettings();
    const QString stored = s.value(QStringLiteral("Aliases/") + alias).toString();
    if (!stored.isEmpty())
        return stored;
    return DefaultFolder();
}

QString TDatabase::DefaultFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Dornvell/iNUSKKelvano");
}

void TDatabase::SetAliasPath(const QString& alias, const QString& folder)
{
    QSettings s = aliasSettings();
    s.setValue(QStringLiteral("Aliases/") + alias, folder);
    s.sync();
}

void TDatabase::SetAliasName(const QString& alias)
{
    if (Connected())
        DatabaseError(QStringLiteral("Cannot change the alias of a connected database."));
    m_alias = alias;
}

void TDatabase::SetDirectory(const QString& folder)
{
    if (Connected())
        DatabaseError(QStringLiteral("Cannot change the folder of a connected database."));
    m_directory = folder;
}

QString TDatabase::Directory() const
{
    if (!m_directory.isEmpty())
        return m_directory;
    // With no explicit folder, the alias is resolved on every call, so a changed alias entry takes
    // effect at the next Open.
    return AliasPath(m_alias);
}

void TDatabase::SetBusyTimeout(int ms)
{
    m_busyTimeout = ms;
    if (m_db)
        setBusyWait(m_db, ms);
}

void TDatabase::SetConnected(bool on)
{
    if (on)
        Open();
    else
        Close();
}

bool TDatabase::DatabaseExists(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(DatabaseFileName()));
}

void TDatabase::CreateDatabaseFile(const QString& folder)
{
    QDir dir(folder);
    // Health data: the folders made here are the owner's only.
    if (!dir.exists() && !CriaPastaPrivada(folder))
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("Cannot create the database folder %1.").arg(folder));
    const QString path = dir.filePath(DatabaseFileName());
    if (QFileInfo::exists(path))
        throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("A database already exists in %1.").arg(folder));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before
    // raising.
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw EDBEngineError(sql::EngineCodeFor(rc), QStringLiteral("Cannot create the database file %1.").arg(path), rc);
    }
    try {
        sql::ExecSql(db, QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA user_version=1;"));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TDatabase::Open()
{
    if (m_db)
        return;
    const QString folder = Directory();
    const QFileInfo fi(folder);
    if (!fi.exists() || !fi.isDir())
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("The database folder does not exist: %1").arg(folder));
    if (!fi.isWritable())
        throw EDBEngineError(DbiErr::ReadOnly, QStringLiteral("The database folder is not writable: %1").arg(folder));
    const QString path = QDir(folder).filePath(DatabaseFileName());
    if (!QFileInfo::exists(path))
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("There is no database in the folder %1").arg(folder));
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The extended code is read before the handle is closed, because closing discards it.
        const int code = sql::EngineCodeFor(db ? sqlite3_extended_errcode(db) : rc);
        sqlite3_close(db);
        throw EDBEngineError(code, QStringLiteral("Cannot open the database file %1.").arg(path), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    setBusyWait(db, m_busyTimeout);
    try {
        // DELETE journal: the folder may be shared over a network file system, where WAL fails.
        // FULL sync: a post is on disk when it returns.
        sql::ExecSql(db, QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;"));
        // sqlite3_open accepts a damaged file; the first real read shows the damage.
        sql::Statement probe(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.Step();
        // A file that cannot be written would only fail at the first save.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw EDBEngineError(DbiErr::ReadOnly, QStringLiteral("The database file is read-only: %1").arg(path));
    } catch (const EDBEngineError& e) {
        // Any failure in these checks closes the handle, so m_db stays null, and the error is
        // raised again with the file's path appended to its message.
        sqlite3_close(db);
        EDBEngineError err(e.Code(), QStringLiteral("%1\nFile: %2").arg(e.Message(), path), e.Errors(0).NativeError);
        throw err;
    }
    m_db = db;
    // The caches are emptied here because the file may have been changed by another tool or
    // workstation while the connection was closed.
    m_structures.clear();
    m_layoutChecked.clear();
    m_changedTables.clear();
    m_lastChanged.clear();
    sqlite3_update_hook(db, &TDatabase::rowChangeHook, this);
}

void TDatabase::rowChangeHook(void* self, int, const char*, const char* table, qint64)
{
    auto* me = static_cast<TDatabase*>(self);
    // m_lastChanged keeps the bytes of the last table name, so a run of writes to one table costs
    // one byte comparison each: 500 updates to one table insert into m_changedTables once.
    if (me->m_lastChanged == table)
        return;
    me->m_lastChanged = table;
    me->m_changedTables.insert(QString::fromUtf8(table));
}

QStringList TDatabase::TakeChangedTables()
{
    QStringList out(m_changedTables.begin(), m_changedTables.end());
    m_changedTables.clear();
    // m_lastChanged is cleared together with the set; otherwise the next write to the same table
    // would be skipped and never reported.
    m_lastChanged.clear();
    return out;
}

void TDatabase::Close()
{
    if (!m_db)
        return;
    for (TDataSet* ds : QList<TDataSet*>(m_dataSets))
        ds->Close();
    if (m_inTransaction) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_inTransaction = false;
    }
    // Cached statements are finalized before sqlite3_close_v2, which otherwise keeps the
    // connection alive until every statement is finalized.
    m_queries.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_structures.clear();
}

sqlite3* TDatabase::Handle() const
{
    if (!m_db)
        throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("The database is not connected."));
    return m_db;
}

sql::Statement& TDatabase::PreparedQuery(const QString& text, const QString& name)
{
    auto it = m_queries.find(text);
    if (it == m_queries.end()) {
        // The statement is prepared before the cache is touched, so a text that fails to prepare
        // leaves the cache as it was.
        auto st = std::make_unique<sql::Statement>(Handle(), text, name);
        // At 32 cached texts the whole cache is dropped before the new statement is stored,
        // destroying every statement returned earlier.
        if (m_queries.size() >= 32)
            m_queries.clear();
        it = m_queries.emplace(text, std::move(st)).first;
    }
    it->second->Reset();
    return *it->second;
}

void TDatabase::StartTransaction()
{
    if (m_inTransaction)
        DatabaseError(QStringLiteral("A transaction is already active."));
    // BEGIN IMMEDIATE takes the write lock now, waiting through the busy handler; if it fails,
    // m_inTransaction stays false.
    sql::ExecSql(Handle(), QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
    ++m_transactionId;
}

void TDatabase::Commit()
{
    if (!m_inTransaction)
        DatabaseError(QStringLiteral("No transaction is active."));
    sql::ExecSql(Handle(), QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void TDatabase::Rollback()
{
    if (!m_inTransaction)
        DatabaseError(QStringLiteral("No transaction is active."));
    const quint64 rolledBack = m_transactionId;
    // The flag is cleared before the ROLLBACK runs, so even a failing ROLLBACK leaves the
    // connection marked as outside a transaction.
    m_inTransaction = false;
    sql::ExecSql(Handle(), QStringLiteral("ROLLBACK"));
    // Rows the open datasets show may have been rolled back under them.
    for (TDataSet* ds : QList<TDataSet*>(m_dataSets)) {
        // Each dataset first gets the number of the undone transaction, then is told that its
        // table changed.
        ds->TransactionRolledBack(rolledBack);
        ds->TableChanged();
    }
}

void TDatabase::savepoint(const QString& name, int step)
{
    static const char* verbs[] = {"SAVEPOINT", "RELEASE", "ROLLBACK TO"};
    sql::ExecSql(Handle(), QStringLiteral("%1 %2").arg(QLatin1String(verbs[step]), name));
    if (step == 2) // ROLLBACK TO leaves the savepoint open
        sql::ExecSql(Handle(), QStringLiteral("RELEASE %1").arg(name));
}

namespace {
bool ownsTransaction(int depth, bool inTransaction)
{
    // Only the outermost Atomically outside an explicit transaction begins and commits a real
    // transaction; every other level is a savepoint. Outside a transaction, depth 1 runs BEGIN
    // IMMEDIATE and a nested depth 2 uses sp2; inside StartTransaction, depth 1 already uses sp1.
    return depth == 1 && !inTransaction;
}
} // namespace

bool TDatabase::beginRead()
{
    sqlite3* h = Handle();
    // No read transaction is begun when one is already open, whether explicit or an Atomically's:
    // the reads join it, and false tells ReadTogether not to end it.
    if (m_inTransaction || !sqlite3_get_autocommit(h))
        return false;
    sql::ExecSql(h, QStringLiteral("BEGIN"));
    return true;
}

void TDatabase::endRead(bool ok)
{
    if (!m_db)
        return;
    if (ok)
        sql::ExecSql(m_db, QStringLiteral("COMMIT"));
    else
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

int TDatabase::beginAtomic()
{
    sqlite3* h = Handle();
    // The depth is stored only after BEGIN or SAVEPOINT succeeds, so a failed start leaves the
    // count as it was.
    const int depth = m_savepointDepth + 1;
    if (ownsTransaction(depth, m_inTransaction))
        sql::ExecSql(h, QStringLiteral("BEGIN IMMEDIATE"));
    else
        savepoint(QStringLiteral("sp%1").arg(depth), 0);
    m_savepointDepth = depth;
    return depth;
}

void TDatabase::endAtomic(int depth)
{
    try {
        if (ownsTransaction(depth, m_inTransaction))
            sql::ExecSql(Handle(), QStringLiteral("COMMIT"));
        else
            savepoint(QStringLiteral("sp%1").arg(depth), 1);
    } catch (...) {
        // A commit that could not take the file (a reader held it past the wait) leaves the
        // transaction open: end it, so the failure is whole.
        abortAtomic(depth);
        throw;
    }
    m_savepointDepth = depth - 1;
}

void TDatabase::abortAtomic(int depth) noexcept
{
    // The depth is lowered first and nothing escapes this function, so a failure while unwinding
    // can neither leave the count high nor replace the caller's exception.
    m_savepointDepth = depth - 1;
    if (!m_db)
        return;
    try {
        if (ownsTransaction(depth, m_inTransaction)) {
            // A failed statement can already have ended the transaction, and in that case no
            // ROLLBACK is sent.
            if (!sqlite3_get_autocommit(m_db))
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            savepoint(QStringLiteral("sp%1").arg(depth), 2);
        }
    } catch (...) {
    }
}

bool TDatabase::TableExists(const QString& tableName)
{
    return sql::TableExists(Handle(), TTableDef::SqlNameOf(tableName));
}

TTableDef TDatabase::StoredTableDef(const QString& tableName)
{
    const QString key = TTableDef::SqlNameOf(tableName).toLower();
    auto it = m_structures.constFind(key);
    if (it != m_structures.constEnd())
        return *it;
    TTableDef def = sql::ReadTableDef(Handle(), tableName);
    m_structures.insert(key, def);
    return def;
}

void TDatabase::CreateTable(const TTableDef& def)
{
    Atomically([&] { sql::CreateTable(Handle(), def); });
    ForgetStructure(def.TableName);
}

void TDatabase::DeleteTable(const QString& tableName)
{
    sql::DropTable(Handle(), TTableDef::SqlNameOf(tableName));
    ForgetStructure(tableName);
}

void TDatabase::AddIndex(const QString& tableName, const TIndexDef& index)
{
    // The table is brought to the current layout and its structure re-read before the index is
    // planned, so def describes the table as it now is in the file.
    EnsureCurrentLayout(tableName);
    ForgetStructure(tableName);
    const TTableDef def = StoredTableDef(tableName);
    sqlite3* h = Handle();
    Atomically([&] {
        // A case-insensitive index over a text field needs its fold columns; those left behind
        // by a deleted index serve again.
        if (index.CaseInsensitive) {
            TTableDef probe = def;
            probe.Indexes = {index};
            QSet<QString> columns;
            sql::Statement st(h, QStringLiteral("SELECT name FROM pragma_table_xinfo(?1)"), tableName);
            st.Bind(1, def.SqlName());
            while (st.Step())
                columns.insert(st.Value(0).toString().toLower());
            for (const QString& f : sql::FoldedFields(probe))
                if (!columns.contains((sql::kFoldPrefix + f).toLower()))
                    sql::AddFoldColumns(h, def.SqlName(), f);
        }
        // The index is created in the same atomic step as any fold columns it needs, so a failure
        // leaves neither behind.
        sql::CreateIndex(h, def, index);
    });
    ForgetStructure(tableName);
}

void TDatabase::DeleteIndex(const QString& tableName, const QString& indexName)
{
    sql::DropIndex(Handle(), TTableDef::SqlNameOf(tableName), indexName);
    ForgetStructure(tableName);
}

void TDatabase::ForgetStructure(const QString& tableName)
{
    const QString key = TTableDef::SqlNameOf(tableName).toLower();
    m_structures.remove(key);
    m_layoutChecked.remove(key);
}

void TDatabase::EnsureCurrentLayout(const QString& tableName)
{
    const QString key = TTableDef::SqlNameOf(tableName).toLower();
    if (m_layoutChecked.contains(key))
        return;
    const TTableDef def = StoredTableDef(tableName);
    if (!sql::HasCurrentLayout(Handle(), def)) {
        // Another workstation may be doing the same: under the write lock, look again.
        Atomically([&] {
            // The cache is dropped first; otherwise StoredTableDef would return the definition
            // read before the lock was taken.
            ForgetStructure(tableName);
            const TTableDef now = StoredTableDef(tableName);
            if (!sql::HasCurrentLayout(Handle(), now))
                sql::UpgradeLayout(Handle(), now);
        });
        ForgetStructure(tableName);
    }
    // The table is marked only after the check or upgrade succeeds, so a throw leaves it to be
    // checked again.
    m_layoutChecked.insert(key);
}

void TDatabase::RegisterDataSet(TDataSet* ds)
{
    if (!m_dataSets.contains(ds))
        m_dataSets.append(ds);
}

void TDatabase::UnregisterDataSet(TDataSet* ds)
{
    m_dataSets.removeAll(ds);
}

void TDatabase::NotifyRowChanged(const QString& tableName, TDataSet* origin, qint64 id, const TRecord* values)
{
    const QString key = TTableDef::SqlNameOf(tableName);
    // Skips the dataset that made the change, closed ones, and those that do not read this table;
    // it walks a copy so that registering or unregistering from a handler does not disturb the
    // loop.
    for (TDataSet* ds : QList<TDataSet*>(m_dataSets)) {
        if (ds != origin && ds->Active() && ds->ReadsTable(key))
            ds->RowChanged(id, values);
    }
}

void TDatabase::NotifyTableChanged(const QString& tableName, TDataSet* origin)
{
    const QString key = TTableDef::SqlNameOf(tableName);
    for (TDataSet* ds : QList<TDataSet*>(m_dataSets)) {
        if (ds != origin && ds->Active() && ds->ReadsTable(key))
            ds->TableChanged();
    }
}
