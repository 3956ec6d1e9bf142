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

// Prefix of the folded-key columns kept beside the text fields of case-insensitive indexes.
inline const QString kFoldPrefix = QStringLiteral("_ci_");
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

// Structure of a stored table, read back from SQLite; fold columns are not listed as fields.
bool TableExists(sqlite3* db, const QString& sqlTable);
TTableDef ReadTableDef(sqlite3* db, const QString& tableName);
void CreateTable(sqlite3* db, const TTableDef& def);
void DropTable(sqlite3* db, const QString& sqlTable);
void CreateIndex(sqlite3* db, const TTableDef& def, const TIndexDef& index);
void DropIndex(sqlite3* db, const QString& sqlTable, const QString& indexName);
// The fold columns a declaration needs: the text fields of its case-insensitive indexes.
QStringList FoldedFields(const TTableDef& def);
// Recomputes every fold column of a table (after rows came in through another tool). With
// onlyMissing, just the keys of the rows whose key is null beside a text or the other way round:
// the rows another tool inserted or blanked, found without folding every row.
void RefreshFoldColumns(sqlite3* db, const TTableDef& def, bool onlyMissing = false);

void ExecSql(sqlite3* db, const QString& sqlText);

} // namespace sql
