#include "SaveChanges.h"
#include "SqlStore.h"
#include "Table.h"

#include <sqlite3.h>

void SaveChanges(TDatabase* db, const QString& tableName)
{
    if (!db)
        throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("The dataset has no database."), 0, {}, tableName);
    sqlite3* h = db->Handle(); // raises when the connection is closed
    // Outside a transaction every statement is already on disk (synchronous=FULL). Inside one,
    // flushing would take the exclusive lock early and keep other workstations from reading
    // until the commit, which writes the pages and reports its own failure.
    if (sqlite3_get_autocommit(h)) {
        const int rc = sqlite3_db_cacheflush(h);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
            sql::RaiseSqlite(h, rc, tableName);
    }
    // Writes into a file that was deleted or replaced succeed and are lost: refuse to go on.
    int moved = 0;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        throw EDBEngineError(DbiErr::IoError,
                             QStringLiteral("The database file was deleted or replaced while in use; changes cannot be saved.") +
                                 (tableName.isEmpty() ? QString() : QStringLiteral("\nTable: %1").arg(tableName)),
                             SQLITE_IOERR, {}, tableName);
    // A read of the file header: shows a file that became unreadable or damaged.
    sql::Statement probe(h, QStringLiteral("PRAGMA schema_version"), tableName);
    probe.Step();
}

void SaveChanges(TDataSet* dataSet)
{
    if (!dataSet)
        throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("Save changes: no dataset."));
    const auto* table = qobject_cast<const TTable*>(dataSet);
    SaveChanges(dataSet->Database(), table ? table->TableName() : dataSet->objectName());
}
