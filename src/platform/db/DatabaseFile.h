#pragma once
// Whole-file operations on the database of a folder, for the maintenance programs: a consistent
// copy of a live database, integrity checks, packing, putting a new file in the place of the
// current one, and recovering what can still be read of a damaged file.
#include "Database.h"

#include <QStringList>
#include <functional>

namespace dbfile {

// Called as a long operation goes on: done of total (pages). Returning false cancels it.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Copies the database file `source` into the new file `dest` (created readable by its owner only)
// through SQLite's backup API, never as plain bytes: the copy is the database as one committed
// state, even while other workstations write (their commits are waited for, or the copy starts
// over). Raises EDBEngineError (a cancelled copy raises EAbort); dest is then removed.
void CopyLive(const QString& source, const QString& dest, const Progress& progress = {}, int busyTimeoutMs = 10000);

// What PRAGMA integrity_check finds wrong in a file, at most `limit` texts; empty when sound.
// A file that cannot be opened or is no database at all gives one text.
QStringList CheckFile(const QString& file, int limit = 20);
// The same for one table and its indexes on a connected database; a missing table gives one text.
QStringList CheckTable(TDatabase* db, const QString& tableName, int limit = 20);

// The bytes a table and its indexes take in the file (the whole file's size when the file is too
// damaged to tell).
qint64 TableSize(TDatabase* db, const QString& tableName);

// Copies what can be read of a table into the new file `file` (readable by its owner only), in
// a table of the same name and layout, rows with their identity. Returns the rows copied.
// Raises EDBEngineError (DbiErr::TableNotFound when there is no such table); file is then removed.
qint64 SaveTable(TDatabase* db, const QString& tableName, const QString& file);

// Packs the whole file (VACUUM). A database another connection is using fails with
// DbiErr::Locked and stays as it was.
void Pack(TDatabase* db);

// The names of the tables of the database file `file`, as SQLite stores them. The file is only
// read (a journal a crashed writer left is rolled back first, as any reader does). Raises
// EDBEngineError when it is no database or cannot be read.
QStringList TableNames(const QString& file, int busyTimeoutMs = 10000);

// The journal files SQLite may leave beside a database file.
QStringList JournalFiles(const QString& databaseFile);

// Puts the closed database file newFile in place of the database of folder. The current file and
// its leftover journals are first moved to keepOldAs (the journals beside it, with their own
// suffixes), so a journal of the old database can never be replayed onto the new one; when the
// new file cannot be moved in, the old one is put back. Nobody may have the database open.
// Raises EDBEngineError; the folder is then as it was. keepOldAs must be in the same file system.
void ReplaceFile(const QString& folder, const QString& newFile, const QString& keepOldAs);

struct RecoverResult
{
    int Tables = 0;           // tables carried into the new file
    qint64 Rows = 0;          // rows carried
    int LostStretches = 0;    // stretches of rows that could not be read
    int DamagedRows = 0;      // rows carried with values that could not be read (left empty)
    qint64 KeyViolations = 0; // rows kept in "KeyViol_<table>" because they clash in a unique index
    QStringList Failed;       // objects (views, triggers, indexes) that could not be made again
};

// Copies everything that can still be read of the damaged database file `source` into the new
// file `dest` (readable by its owner only): every table with its own declaration, indexes and
// rows, row identities and numbering kept. Rows that cannot be read are lost; a row that clashes
// with another in a unique index goes into "KeyViol_<table>". The damaged file is not changed
// (apart from rolling back a transaction its own journal holds). Raises EDBEngineError when not
// even the list of tables can be read; dest is then removed.
RecoverResult Recover(const QString& source, const QString& dest);

} // namespace dbfile
