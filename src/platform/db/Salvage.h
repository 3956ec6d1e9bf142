#pragma once
// Reading what can still be read of a damaged table: its rows in rowid order, past pages that
// cannot be read. The repair of a table and the recovery of a whole file read through it.
#include "SqlStore.h"

#include <memory>

namespace sql {

// True for the errors of a damaged file (as opposed to a busy one, a full disk, a bad request).
bool IsDamage(const EDBEngineError& e);

// A database file whose first page no longer reads (its header or the root of the table list
// written over, as by a torn write at its start): when the leaf pages of the table list are
// found among the other pages, writes to dest (a new file, readable by its owner only) a copy of
// source whose first page is made anew over them, so that every table reads from its own
// pages again. What the lost header held (the free-page list, the user version) is not brought
// back. Returns false, writing nothing, when the first page reads or nothing can be made of the
// rest. Raises EDBEngineError when dest cannot be written.
bool RebuildFirstPage(const QString& source, const QString& dest);

class SalvageReader
{
public:
    // columns: the columns to read, by name; schema: "main" or an attached database.
    SalvageReader(sqlite3* db, const QString& sqlTable, const QStringList& columns,
                  const QString& schema = QStringLiteral("main"));
    ~SalvageReader();
    SalvageReader(const SalvageReader&) = delete;
    SalvageReader& operator=(const SalvageReader&) = delete;

    // The next row that can be read; false after the last one. A stretch of rows that cannot be
    // read at all is passed over and counted; a row whose rowid reads but some of whose values
    // do not comes with those values null and Damaged() true.
    bool Next();

    qint64 RowId() const { return m_rowId; }
    const TRecord& Values() const { return m_values; }   // raw, as Statement::Value gives them
    bool Damaged() const { return m_damaged; }
    // Stretches of rows passed over because they could not be read.
    int LostStretches() const { return m_lostStretches; }
    // Rows that came with values that could not be read.
    int DamagedRows() const { return m_damagedRows; }

private:
    enum class Probe { Row, End, Unreadable };
    Probe probe(qint64 from, qint64* rowId);
    bool readAlone(qint64 rowId);
    bool skipDamage();

    sqlite3* m_db;
    QString m_table;       // schema-qualified, quoted
    QString m_plainTable;  // for error messages
    QStringList m_columns; // quoted
    std::unique_ptr<Statement> m_scan;
    qint64 m_from;
    bool m_atEnd = false;
    qint64 m_rowId = 0;
    TRecord m_values;
    bool m_damaged = false;
    int m_lostStretches = 0;
    int m_damagedRows = 0;
};

} // namespace sql
