#pragma once
// The database connection: one SQLite file in the database folder that an alias names.
#include "DbErrors.h"
#include "FieldDefs.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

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

    // Runs body inside a savepoint: all of it or none of it, inside or outside a transaction.
    template<typename F> void Atomically(F&& body);

    sqlite3* Handle() const;
    void RegisterDataSet(TDataSet* ds);
    void UnregisterDataSet(TDataSet* ds);
    QList<TDataSet*> DataSets() const { return m_dataSets; }
    // Tells the other open datasets on a table that its rows changed.
    void NotifyTableChanged(const QString& tableName, TDataSet* origin);

private:
    void savepoint(const QString& name, int step);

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
};

template<typename F> void TDatabase::Atomically(F&& body)
{
    const QString name = QStringLiteral("sp%1").arg(++m_savepointDepth);
    savepoint(name, 0);
    try {
        body();
    } catch (...) {
        try {
            savepoint(name, 2);
        } catch (...) {
        }
        --m_savepointDepth;
        throw;
    }
    --m_savepointDepth;
    savepoint(name, 1);
}
