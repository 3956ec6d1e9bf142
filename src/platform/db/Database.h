#pragma once
// The database connection: one SQLite file in the database folder that an alias names.
#include "DbErrors.h"
#include "FieldDefs.h"
#include "SqlStore.h"
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

struct sqlite3;
class TDataSet;

class TDatabase : public QObject
{
    Q_OBJECT
public:
    explicit TDatabase(QObject* owner = nullptr);
    ~TDatabase() override;

    // The file that holds every table of a database folder.
    static QString DatabaseFileName() { return QStringLiteral("Kelvano.sqlite3"); }

    // Alias resolution through the settings store: section "Aliases", value <alias>; a missing
    // entry gives $XDG_DATA_HOME/Dornvell/<application> (the installation's default folder).
    static QString AliasPath(const QString& alias);
    static void SetAliasPath(const QString& alias, const QString& folder);
    static QString DefaultFolder(); // $XDG_DATA_HOME/Dornvell/iNUSKKelvano

    QString AliasName() const { return m_alias; }
    void SetAliasName(const QString& alias);
    // An explicit folder wins over the alias (tests, the maintenance programs).
    void SetDirectory(const QString& folder);
    QString Directory() const;          // the folder the connection uses
    QString DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString& name) { m_databaseName = name; }

    // Milliseconds a statement waits for another workstation's lock before it gives up.
    int BusyTimeout() const { return m_busyTimeout; }
    void SetBusyTimeout(int ms);

    bool Connected() const { return m_db != nullptr; }
    void SetConnected(bool on);
    void Open();  // raises EDBEngineError when the folder or file is missing, unwritable or damaged
    void Close(); // closes every dataset of the connection first

    // A new, empty database file in a folder (created owner-only when missing).
    static void CreateDatabaseFile(const QString& folder);
    static bool DatabaseExists(const QString& folder);

    void StartTransaction(); // takes the write lock at once, so two workstations queue here
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }
    // Tells transactions apart: the number of the open one, 0 when none is open.
    quint64 TransactionId() const { return m_inTransaction ? m_transactionId : 0; }

    // Structure operations on the tables of the connection.
    bool TableExists(const QString& tableName);
    TTableDef StoredTableDef(const QString& tableName); // read back from the file (cached)
    void CreateTable(const TTableDef& def);
    void DeleteTable(const QString& tableName);
    void AddIndex(const QString& tableName, const TIndexDef& index);
    void DeleteIndex(const QString& tableName, const QString& indexName);
    void ForgetStructure(const QString& tableName); // after a restructure

    // Runs body all or nothing: inside a transaction as a savepoint, outside one as a write
    // transaction of its own that takes the write lock first (BEGIN IMMEDIATE), so it waits for
    // another workstation's lock like any write instead of failing halfway through.
    template<typename F> void Atomically(F&& body);
    // Runs body's reads under one read transaction, outside a transaction of the caller: one
    // lock and one look at the file for them all, and they see one state of it. The body must
    // not write (a read transaction that turns into a write does not wait for another's lock).
    template<typename F> void ReadTogether(F&& body);

    sqlite3* Handle() const;
    // A query's statement, prepared once per text while the connection is open. The caller
    // binds and steps it, and resets it however its reading ends: a statement left mid-way
    // would keep the file's read lock.
    sql::Statement& PreparedQuery(const QString& text, const QString& name);
    void RegisterDataSet(TDataSet* ds);
    void UnregisterDataSet(TDataSet* ds);
    QList<TDataSet*> DataSets() const { return m_dataSets; }
    // Tells the other open datasets on a table that its rows changed (in ways not known one by one).
    void NotifyTableChanged(const QString& tableName, TDataSet* origin);
    // Tells them that one row changed: values are the row's stored columns as now written, or
    // null when the row was deleted.
    void NotifyRowChanged(const QString& tableName, TDataSet* origin, qint64 id, const TRecord* values);

    // The tables whose rows this connection changed since the last call (any write path).
    QStringList TakeChangedTables();

    // Brings a table made by another tool or an older version up to the layout the datasets
    // need (row identity, generated fold keys); checked once per table and connection.
    void EnsureCurrentLayout(const QString& tableName);

private:
    void savepoint(const QString& name, int step);
    int beginAtomic();
    void endAtomic(int depth);
    void abortAtomic(int depth) noexcept;
    bool beginRead();
    void endRead(bool ok);

    sqlite3* m_db = nullptr;
    QString m_alias;
    QString m_directory;
    QString m_databaseName;
    int m_busyTimeout = 10000;
    bool m_inTransaction = false;
    quint64 m_transactionId = 0;
    int m_savepointDepth = 0;
    QList<TDataSet*> m_dataSets;
    QHash<QString, TTableDef> m_structures;
    std::map<QString, std::unique_ptr<sql::Statement>> m_queries;
    QSet<QString> m_layoutChecked;
    QSet<QString> m_changedTables;
    QByteArray m_lastChanged; // the table of the last row change, to skip repeats cheaply
    static void rowChangeHook(void* self, int op, const char* database, const char* table, qint64 rowid);
};

template<typename F> void TDatabase::Atomically(F&& body)
{
    const int depth = beginAtomic();
    try {
        body();
    } catch (...) {
        abortAtomic(depth);
        throw;
    }
    endAtomic(depth);
}

template<typename F> void TDatabase::ReadTogether(F&& body)
{
    const bool own = beginRead();
    try {
        body();
    } catch (...) {
        if (own)
            endRead(false);
        throw;
    }
    if (own)
        endRead(true);
}
