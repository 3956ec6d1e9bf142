#pragma once
// The thin layer over the SQLite C API that everything else in the dataset layer goes through:
// prepared statements with bound parameters, error translation into engine errors, and the
// mapping between table declarations and SQL tables (create, introspect, indexes).
// No other file of the program talks to SQLite.
#include "DbErrors.h"
#include "FieldDefs.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

using TRecord = QVector<QVariant>;

namespace sql {

// Prefix of the folded-key columns beside the text fields of case-insensitive indexes: columns
// the database generates from the text (a chain of them, the last one "_ci_<field>" is indexed).
inline const QString kFoldPrefix = QStringLiteral("_ci_");
// Every table's row identity: an alias of SQLite's rowid declared AUTOINCREMENT, so a number is
// never handed out twice (not after the last row is deleted, not after VACUUM).
inline const QString kRowIdColumn = QStringLiteral("_id");
// Autoincrement fields draw their numbers here (one row per table and field), under the write
// lock, so a deleted last number is never given again and two workstations never get the same.
inline const QString kSequenceTable = QStringLiteral("_sequences");
// SQL index names are "<table>$<index name>"; the primary index is "<table>$PRIMARY".
QString SqlIndexName(const QString& sqlTable, const QString& indexName);
QString Quote(const QString& identifier);

// Declared column types: they keep each field's type letter and size readable by any SQLite
// tool while giving SQLite the right affinity (text stays text, numbers stay numbers).
QString ColumnDecl(TFieldType type, int size);
bool ParseColumnDecl(const QString& decl, TFieldType* type, int* size);

// Raises the engine error for SQLite result code rc on db, naming the table when known.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, const QString& table = {}, const QString& context = {});
int EngineCodeFor(int sqliteExtendedCode);

class Statement
{
public:
    Statement(sqlite3* db, const QString& sqlText, const QString& table = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const QVariant& value);           // 1-based
    void Bind(const QString& name, const QVariant& value); // ":name"; ignored when absent
    int ParameterCount() const;
    QString ParameterName(int index) const;                // without the ':'

    // Steps once: true while a row is available. Raises on failure.
    bool Step();
    void Exec(); // steps to the end
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int i) const;
    QString ColumnDeclType(int i) const;
    QVariant Value(int i) const;              // raw: null, qlonglong, double, QString, QByteArray
    QVariant Value(int i, TFieldType type) const; // converted to the field type's value
    qint64 Int64(int i) const;
    bool IsNull(int i) const;
    void AppendSortKey(int i, QByteArray* key) const; // the column's value, as TRowSet sorts it

    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_table;
};

// Value conversions between the dataset layer (QString, int, double, bool, QDate, QTime,
// QByteArray) and SQLite storage (TEXT dates "yyyy-MM-dd", times "HH:mm:ss" or "HH:mm:ss.zzz",
// 0/1 logicals). A date whose year is outside 1..9999 is refused (EDatabaseError).
QVariant ToStorage(const QVariant& value, TFieldType type);
QVariant FromStorage(const QVariant& raw, TFieldType type);
// Whether a stored value (as Statement::Value gives it) reads whole as a value of the type.
// Another tool may store anything in any column: a text in an integer column, a number too
// large for it, a date in another format ...
bool ReadsWhole(const QVariant& raw, TFieldType type);
// The field type that holds a stored value as SQLite keeps it: text, integer, real or bytes.
TFieldType StoredType(const QVariant& raw);

// Structure of a stored table, read back from SQLite; the row identity and fold columns are
// not listed as fields.
bool TableExists(sqlite3* db, const QString& sqlTable);
TTableDef ReadTableDef(sqlite3* db, const QString& tableName);
void CreateTable(sqlite3* db, const TTableDef& def, bool withIndexes = true);
void DropTable(sqlite3* db, const QString& sqlTable);
void CreateIndex(sqlite3* db, const TTableDef& def, const TIndexDef& index);
void DropIndex(sqlite3* db, const QString& sqlTable, const QString& indexName);
// The fold columns a declaration needs: the text fields of its case-insensitive indexes.
QStringList FoldedFields(const TTableDef& def);
// The declarations of the generated columns that give field its fold key.
QStringList FoldColumnDecls(const QString& field);
// Adds the fold columns of field to a stored table that lacks them.
void AddFoldColumns(sqlite3* db, const QString& sqlTable, const QString& field);

// Whether a stored table has the row identity and generated fold columns its indexes need.
// A table made by another tool, or by an older version, lacks them.
bool HasCurrentLayout(sqlite3* db, const TTableDef& def);
// Rebuilds such a table with them, keeping every row, its rowid as its identity, and its
// indexes. A unique index that the stored rows already break is made without uniqueness, so
// the table still opens and the repair program finds the clash. Run inside a write transaction.
void UpgradeLayout(sqlite3* db, const TTableDef& def);

// The first of count new numbers of an autoincrement field: past both the numbers given before
// and the highest value stored (another tool may have written one). Run inside a write
// transaction, which keeps the numbers reserved from every other workstation.
qint64 ReserveAutoInc(sqlite3* db, const QString& sqlTable, const QString& field, int count = 1);

void ExecSql(sqlite3* db, const QString& sqlText);

} // namespace sql
