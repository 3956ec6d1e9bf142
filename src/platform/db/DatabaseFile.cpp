/*
 * Works on database files outside the live connection's own transactions. It copies a file while
 * others write to it, checks integrity, lists tables, measures a table, saves one table to a file
 * of its own, compacts, swaps a new file in with its journals, and rebuilds a damaged file.
 * Operations given a file path open their own Connection, closed with its scope, while those given
 * a TDatabase work on its handle. The output file of a copy, save or recovery is made with
 * createPrivate. When anything throws, that file is removed with its journals by discard before
 * the error goes on.
 */
#include "DatabaseFile.h"
#include "PrivateFolder.h"
#include "Salvage.h"
#include "SqlStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace dbfile {

namespace {

bool present(const QString& path)
{
    const QFileInfo fi(path);
    // A dangling symbolic link counts as present: QFileInfo::exists follows the link and reports
    // false for it.
    return fi.exists() || fi.isSymLink();
}

// A connection of its own to a file, closed with its scope. Opened for writing (not created):
// a journal a crashed writer left is rolled back on the first read, as any reader would.
struct Connection
{
    sqlite3* db = nullptr;

    Connection(const QString& file, int busyTimeoutMs)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            const int code = sql::EngineCodeFor(db ? sqlite3_extended_errcode(db) : rc);
            sqlite3_close(db);
            db = nullptr;
            throw EDBEngineError(code, QStringLiteral("Cannot open the database file %1.").arg(file), rc);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
    }
    ~Connection() { sqlite3_close_v2(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

void createPrivate(const QString& file)
{
    QString erro;
    if (!CriaArquivoPrivado(file, &erro))
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("Cannot create the file %1").arg(erro));
}

// Removes a file that was being made, with whatever journal it left.
void discard(const QString& file)
{
    QFile::remove(file);
    for (const QString& j : JournalFiles(file))
        QFile::remove(j);
}

QStringList integrityRows(sqlite3* db, const QString& pragma, int limit)
{
    QStringList out;
    sql::Statement st(db, pragma);
    // Every row is stepped through, but at most limit of the non-ok rows are kept: with limit 10
    // and 25 problems, 10 messages come back. An empty list means the check found nothing.
    while (st.Step()) {
        const QString row = st.Value(0).toString();
        if (row == QLatin1String("ok"))
            continue;
        if (out.size() < limit)
            out << row;
    }
    return out;
}

QString literal(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

QStringList JournalFiles(const QString& databaseFile)
{
    // The order matters, because ReplaceFile pairs these entries by position for two files.
    return {databaseFile + QStringLiteral("-journal"), databaseFile + QStringLiteral("-wal"),
            databaseFile + QStringLiteral("-shm")};
}

void CopyLive(const QString& source, const QString& dest, const Progress& progress, int busyTimeoutMs)
{
    // The source must be an existing regular file; the destination is created next and discarded
    // if anything below throws.
    if (!QFileInfo(source).isFile())
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("There is no database file %1.").arg(source));
    createPrivate(dest);
    try {
        Connection from(source, busyTimeoutMs);
        Connection to(dest, busyTimeoutMs);
        sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
        if (!backup)
            sql::RaiseSqlite(to.db, sqlite3_errcode(to.db), {}, QStringLiteral("backup"));
        // Pages go over in runs, the source unlocked between them so other workstations go on
        // writing. A write meanwhile starts the copy over; after a few of those the rest goes in
        // one run, with the source locked for its duration.
        int run = 256;
        // Restarts are detected from sqlite3_backup_remaining. If one step leaves 900 pages and
        // the next reports 1156, a write in the source started the copy over, and one restart is
        // counted; on the third, run becomes -1 and the rest is copied in one step.
        int restarts = 0;
        qint64 lastRemaining = -1;
        QDeadlineTimer wait(busyTimeoutMs);
        int rc = SQLITE_OK;
        for (;;) {
            rc = sqlite3_backup_step(backup, run);
            if (rc == SQLITE_DONE)
                break;
            // A locked source is retried every 2 ms until the wait expires; the loop then ends
            // with rc still busy or locked.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (wait.hasExpired())
                    break;
                QThread::msleep(2);
                continue;
            }
            if (rc != SQLITE_OK)
                break;
            // Each successful step resets the wait, so busyTimeoutMs limits a single stall rather
            // than the whole copy.
            wait.setRemainingTime(busyTimeoutMs);
            const qint64 remaining = sqlite3_backup_remaining(backup);
            const qint64 total = sqlite3_backup_pagecount(backup);
            if (lastRemaining >= 0 && remaining > lastRemaining && ++restarts >= 3)
                run = -1;
            lastRemaining = remaining;
            // progress gets the pages done and the total; when it returns false, the backup object
            // is finished before Abort is called.
            if (progress && !progress(total - remaining, total)) {
                sqlite3_backup_finish(backup);
                Abort();
            }
        }
        const int finish = sqlite3_backup_finish(backup);
        // A lock that never cleared gets its own Locked error; other step failures are read from
        // the source handle, and a failed finish from the destination.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw EDBEngineError(DbiErr::Locked,
                                 QStringLiteral("The database is in use by another workstation and stayed locked; try again in a moment."),
                                 rc);
        if (rc != SQLITE_DONE)
            sql::RaiseSqlite(from.db, rc, {}, QStringLiteral("backup"));
        if (finish != SQLITE_OK)
            sql::RaiseSqlite(to.db, finish, {}, QStringLiteral("backup"));
    } catch (...) {
        discard(dest);
        throw;
    }
}

QStringList CheckFile(const QString& file, int limit)
{
    // Reports problems as text instead of throwing: a missing file or a failed open comes back as
    // a single message.
    if (!QFileInfo(file).isFile())
        return {QStringLiteral("There is no database file %1.").arg(file)};
    try {
        Connection c(file, 10000);
        return integrityRows(c.db, QStringLiteral("PRAGMA integrity_check(%1)").arg(limit), limit);
    } catch (const EDBEngineError& e) {
        return {e.Message()};
    }
}

QStringList TableNames(const QString& file, int busyTimeoutMs)
{
    Connection c(file, busyTimeoutMs);
    QStringList out;
    // Every entry of type table is listed, including SQLite's own sqlite_sequence when it exists.
    sql::Statement st(c.db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (st.Step())
        out << st.Value(0).toString();
    return out;
}

QStringList CheckTable(TDatabase* db, const QString& tableName, int limit)
{
    try {
        // The table's SQL name goes in as a quoted literal, which limits the check to that table.
        return integrityRows(db->Handle(),
                             QStringLiteral("PRAGMA integrity_check(%1)").arg(literal(TTableDef::SqlNameOf(tableName))), limit);
    } catch (const EDBEngineError& e) {
        return {e.Message()};
    }
}

qint64 TableSize(TDatabase* db, const QString& tableName)
{
    try {
        // Sums the page sizes dbstat reports for the table and for every index on it, matching
        // names without regard to case.
        sql::Statement st(db->Handle(), QStringLiteral("SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE name = ?1 COLLATE NOCASE "
                                                       "OR name IN (SELECT name FROM sqlite_master WHERE type = 'index' "
                                                       "AND tbl_name = ?1 COLLATE NOCASE)"));
        st.Bind(1, TTableDef::SqlNameOf(tableName));
        if (st.Step())
            return st.Int64(0);
    } catch (const EDBEngineError&) {
    }
    // When the query fails, for example because dbstat is not available, the size of the whole
    // database file is returned instead.
    return QFileInfo(QDir(db->Directory()).filePath(TDatabase::DatabaseFileName())).size();
}

qint64 SaveTable(TDatabase* db, const QString& tableName, const QString& file)
{
    sqlite3* h = db->Handle();
    const QString sqlName = TTableDef::SqlNameOf(tableName);
    if (!sql::TableExists(h, sqlName))
        throw EDBEngineError(DbiErr::TableNotFound, QStringLiteral("Table does not exist: %1").arg(tableName), 0, {}, tableName);
    // The definition is read back from the file and given the SQL name, which CreateTable then
    // uses in the new file.
    TTableDef def = sql::ReadTableDef(h, tableName);
    def.TableName = sqlName;
    // The copy keeps whatever the rows hold: no index can refuse one of them.
    def.Indexes.clear();
    createPrivate(file);
    qint64 rows = 0;
    try {
        Connection to(file, 10000);
        // The whole copy runs as one transaction in a DELETE-journal file, so a failure anywhere
        // discards the file instead of leaving part of the rows.
        sql::ExecSql(to.db, QStringLiteral("PRAGMA journal_mode = DELETE; BEGIN"));
        sql::CreateTable(to.db, def);
        // ?1 is the row id and the fields follow from ?2: with fields A, B and C, the statement
        // binds ?1 to ?4.
        QStringList names, quoted, params{QStringLiteral("?1")};
        for (const TFieldDef& f : def.Fields) {
            names << f.Name;
            quoted << sql::Quote(f.Name);
            params << QStringLiteral("?%1").arg(params.size() + 1);
        }
        sql::Statement insert(to.db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                                         .arg(sql::Quote(sqlName), sql::Quote(sql::kRowIdColumn), quoted.join(QStringLiteral(", ")),
                                              params.join(QStringLiteral(", "))),
                              tableName);
        // SalvageReader reads the rows with their row ids from the live handle, and each row is
        // inserted with the same id, so row identity carries over.
        sql::SalvageReader read(h, sqlName, names);
        while (read.Next()) {
            insert.Reset();
            insert.Bind(1, read.RowId());
            for (int i = 0; i < names.size(); ++i)
                insert.Bind(i + 2, read.Values()[i]);
            insert.Exec();
            ++rows;
        }
        sql::ExecSql(to.db, QStringLiteral("COMMIT"));
    } catch (...) {
        discard(file);
        throw;
    }
    return rows;
}

void Pack(TDatabase* db)
{
    sql::ExecSql(db->Handle(), QStringLiteral("VACUUM"));
}

void ReplaceFile(const QString& folder, const QString& newFile, const QString& keepOldAs)
{
    const QString current = QDir(folder).filePath(TDatabase::DatabaseFileName());
    // A journal next to the new file means an unfinished transaction in it; the file is refused
    // because the move below takes only the file itself, not its journals.
    for (const QString& j : JournalFiles(newFile))
        if (present(j))
            throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("The new database file is still in use: %1").arg(j));
    TrocaDeArquivos trocas;
    auto move = [&](const QString& from, const QString& to) {
        QString why;
        if (!trocas.Move(from, to, &why)) {
            trocas.Desfaz();
            throw EDBEngineError(DbiErr::IoError, QStringLiteral("Cannot move the database file: %1").arg(why));
        }
    };
    // The current file, when there is one, moves to keepOldAs first, so the new file never lands
    // on top of it.
    if (present(current))
        move(current, keepOldAs);
    const QStringList journals = JournalFiles(current);
    const QStringList kept = JournalFiles(keepOldAs);
    // Journals follow their file by position: current's -journal becomes keepOldAs's -journal, so
    // a hot journal stays with the file it belongs to.
    for (int i = 0; i < journals.size(); ++i)
        if (present(journals[i]))
            move(journals[i], kept[i]);
    move(newFile, current);
    SincronizaPasta(folder);
    SincronizaPasta(QFileInfo(keepOldAs).path());
}

namespace {
RecoverResult recoverFrom(const QString& source, const QString& dest);
} // namespace

RecoverResult Recover(const QString& source, const QString& dest)
{
    if (!QFileInfo(source).isFile())
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("There is no database file %1.").arg(source));
    // A first page that no longer reads: the tables are read from a copy whose first page is
    // made anew over the pages of the table list.
    const QString firstPageAnew = dest + QStringLiteral(".page1");
    struct Remove
    {
        QString file;
        // The destructor discards the copy and its journals however Recover is left, including
        // when recoverFrom throws.
        ~Remove() { discard(file); }
    } removeCopy{firstPageAnew};
    // When RebuildFirstPage reports true, recovery reads from the rebuilt copy; otherwise it reads
    // from the source itself.
    const QString from = sql::RebuildFirstPage(source, firstPageAnew) ? firstPageAnew : source;
    return recoverFrom(from, dest);
}

namespace {
RecoverResult recoverFrom(const QString& source, const QString& dest)
{
    // Rebuilds dest from source in one transaction on dest. It writes user_version first; then,
    // for each table, its declaration, its indexes and its rows; then the sequence numbers; then
    // views and triggers. Parts that fail are named in Failed or counted in result instead of
    // stopping the run; any other error discards dest and is raised again.
    createPrivate(dest);
    RecoverResult result;
    try {
        Connection from(source, 10000);
        Connection to(dest, 10000);
        // Sharper checks of every page read; and a file shorter than its header says (its end cut
        // off) is read as far as it goes instead of being refused whole. Nothing is written to it.
        sql::ExecSql(from.db, QStringLiteral("PRAGMA cell_size_check = ON; PRAGMA writable_schema = ON"));
        sql::ExecSql(to.db, QStringLiteral("PRAGMA journal_mode = DELETE"));

        struct Object
        {
            QString type, name, table, sql;
        };
        QList<Object> objects;
        {
            // Only entries with SQL text are taken, in rowid order; automatic indexes have none
            // and are made again by their table's declaration.
            sql::Statement master(from.db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                          "WHERE sql IS NOT NULL ORDER BY rowid"));
            while (master.Step())
                objects.append({master.Value(0).toString(), master.Value(1).toString(), master.Value(2).toString(),
                                master.Value(3).toString()});
        }
        qint64 userVersion = 0;
        try {
            sql::Statement v(from.db, QStringLiteral("PRAGMA user_version"));
            if (v.Step())
                userVersion = v.Int64(0);
        } catch (const EDBEngineError&) {
        }

        sql::ExecSql(to.db, QStringLiteral("BEGIN"));
        sql::ExecSql(to.db, QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
        auto isInternal = [](const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); };
        for (const Object& t : objects) {
            // Names starting with sqlite_ are skipped, because SQLite makes those itself, as it
            // does sqlite_sequence when an AUTOINCREMENT table is declared.
            if (t.type != QLatin1String("table") || isInternal(t.name))
                continue;
            try {
                sql::ExecSql(to.db, t.sql);
            } catch (const EDBEngineError&) {
                // A table whose declaration fails here is named in Failed, and none of its indexes
                // or rows are copied.
                result.Failed << t.name;
                continue;
            }
            // Its indexes before its rows: a row that clashes in a unique index shows at once.
            for (const Object& i : objects) {
                if (i.type != QLatin1String("index") || i.table.compare(t.name, Qt::CaseInsensitive) != 0)
                    continue;
                try {
                    sql::ExecSql(to.db, i.sql);
                } catch (const EDBEngineError&) {
                    result.Failed << i.name;
                }
            }
            QStringList columns;
            QString rowIdAlias; // an INTEGER PRIMARY KEY column is the rowid itself
            {
                // Each row gives the column's name, its hidden flag, its place in the primary key,
                // its upper-cased type and the number of key columns. For (id INTEGER PRIMARY KEY,
                // name TEXT), id is the row id alias; with a two-column key the count is 2 and no
                // column is.
                sql::Statement info(from.db, QStringLiteral("SELECT name, hidden, pk, upper(type), "
                                                            "(SELECT count(*) FROM pragma_table_xinfo(?1) WHERE pk > 0) "
                                                            "FROM pragma_table_xinfo(?1) ORDER BY cid"));
                info.Bind(1, t.name);
                while (info.Step()) {
                    if (info.Int64(1) != 0)
                        continue; // generated: the new table computes it
                    columns << info.Value(0).toString();
                    if (info.Int64(2) == 1 && info.Int64(4) == 1 && info.Value(3).toString() == QLatin1String("INTEGER"))
                        rowIdAlias = columns.last();
                }
            }
            QStringList quoted, params;
            // Without an alias, rowid is written as ?1 so row numbers stay as they were; with one,
            // that column carries them.
            if (rowIdAlias.isEmpty()) {
                quoted << QStringLiteral("rowid");
                params << QStringLiteral("?1");
            }
            for (const QString& c : columns) {
                quoted << sql::Quote(c);
                params << QStringLiteral("?%1").arg(params.size() + 1);
            }
            sql::Statement insert(to.db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(sql::Quote(t.name), quoted.join(QStringLiteral(", ")),
                                                  params.join(QStringLiteral(", "))),
                                  t.name);
            // Rows that clash go, as they were read, into a table of their own, made on the first.
            const QString violations = QStringLiteral("KeyViol_") + t.name;
            std::unique_ptr<sql::Statement> keep;
            QStringList kept;
            // Made on the first clashing row, kept leaves out the dataset layer's row id column.
            // When none is left out, CREATE TABLE AS SELECT ... WHERE 0 copies just the columns;
            // otherwise the source's table definition is reused without its indexes.
            auto keepRow = [&](const TRecord& values) {
                if (!keep) {
                    for (const QString& c : columns)
                        if (c.compare(sql::kRowIdColumn, Qt::CaseInsensitive) != 0)
                            kept << c;
                    QStringList q;
                    for (const QString& c : kept)
                        q << sql::Quote(c);
                    sql::DropTable(to.db, violations);
                    if (kept.size() == columns.size()) {
                        sql::ExecSql(to.db, QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3 WHERE 0")
                                                .arg(sql::Quote(violations), q.join(QStringLiteral(", ")), sql::Quote(t.name)));
                    } else {
                        // A table of the dataset layer: the violations get its layout, row identity included.
                        TTableDef def = sql::ReadTableDef(from.db, t.name);
                        def.TableName = violations;
                        def.Indexes.clear();
                        sql::CreateTable(to.db, def);
                    }
                    QStringList p;
                    for (int i = 0; i < kept.size(); ++i)
                        p << QStringLiteral("?%1").arg(i + 1);
                    keep = std::make_unique<sql::Statement>(to.db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                                       .arg(sql::Quote(violations), q.join(QStringLiteral(", ")),
                                                                            p.join(QStringLiteral(", "))),
                                                            violations);
                }
                keep->Reset();
                int n = 1;
                // Values are bound by their position in columns, skipping those not kept, so they
                // line up with keep's column list.
                for (int i = 0; i < columns.size(); ++i)
                    if (kept.contains(columns[i]))
                        keep->Bind(n++, values[i]);
                keep->Exec();
                ++result.KeyViolations;
            };
            sql::SalvageReader read(from.db, t.name, columns);
            for (;;) {
                bool more = false;
                try {
                    // A read error ends this table: more stays false, one lost stretch is counted,
                    // and the loop breaks. Errors other than damage or InvalidRequest stop the
                    // whole recovery.
                    more = read.Next();
                } catch (const EDBEngineError& e) {
                    // A table without rowids, or one whose declaration no longer reads: what was
                    // read stays, the rest of it is lost.
                    if (!sql::IsDamage(e) && e.Code() != DbiErr::InvalidRequest)
                        throw;
                    ++result.LostStretches;
                }
                if (!more)
                    break;
                insert.Reset();
                int k = 1;
                if (rowIdAlias.isEmpty())
                    insert.Bind(k++, read.RowId());
                for (int i = 0; i < columns.size(); ++i)
                    insert.Bind(k++, read.Values()[i]);
                try {
                    insert.Exec();
                    ++result.Rows;
                } catch (const EDBEngineError& e) {
                    // Only key violations and missing required values send the row to the
                    // violations table; any other insert error stops the recovery.
                    if (e.Code() != DbiErr::KeyViolation && e.Code() != DbiErr::RequiredField)
                        throw;
                    keepRow(read.Values());
                }
            }
            // The reader's own counts of skipped stretches and damaged rows are added to those of
            // the loop.
            result.LostStretches += read.LostStretches();
            result.DamagedRows += read.DamagedRows();
            ++result.Tables;
        }
        // Numbering goes on past every number handed out before.
        bool hasSequence = false;
        for (const Object& t : objects)
            hasSequence = hasSequence || t.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0;
        // Sequences are copied only when both files have sqlite_sequence. Each name is raised to
        // the larger number and added when missing: with dest at 40, source 55 gives 55, while
        // source 30 keeps 40.
        if (hasSequence) {
            sql::SalvageReader seq(from.db, QStringLiteral("sqlite_sequence"), {QStringLiteral("name"), QStringLiteral("seq")});
            sql::Statement exists(to.db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"));
            if (exists.Step()) {
                sql::Statement up(to.db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
                sql::Statement add(to.db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 "
                                                         "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
                while (seq.Next()) {
                    for (sql::Statement* st : {&up, &add}) {
                        st->Reset();
                        st->Bind(1, seq.Values()[0]);
                        st->Bind(2, seq.Values()[1]);
                        st->Exec();
                    }
                }
            }
        }
        // Views and triggers come last, after every row is in, so no trigger fires on the copied
        // rows; one that fails is named in Failed.
        for (const Object& o : objects) {
            if (o.type != QLatin1String("view") && o.type != QLatin1String("trigger"))
                continue;
            try {
                sql::ExecSql(to.db, o.sql);
            } catch (const EDBEngineError&) {
                result.Failed << o.name;
            }
        }
        sql::ExecSql(to.db, QStringLiteral("COMMIT"));
    } catch (...) {
        discard(dest);
        throw;
    }
    return result;
}
} // namespace

} // namespace dbfile
