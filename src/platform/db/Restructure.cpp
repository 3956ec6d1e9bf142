/*
 * Converts single field values between types and rebuilds a stored table into a new field list.
 * ConvertFieldValue uses asText and asNumber to turn a value into text, a number, a boolean, a
 * date, a time or bytes, and returns false when the value changed or would not convert.
 * RestructureTable first checks that no open dataset reads the table, that the field names are
 * valid and that every index keeps its fields. Inside db->Atomically it renames the old table to
 * "_old_" + its name, creates the new table and copies each row by field name. A row that loses a
 * value or breaks a unique key is copied, as it was stored, into the problem table, which is
 * created on first need.
 */
#include "Restructure.h"
#include "Collation.h"
#include "DataSet.h"
#include "SqlStore.h"

#include <QLocale>
#include <QSet>
#include <cmath>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace {

// The three types that hold raw bytes; only these, or texts, may become a byte field.
bool isBytesType(TFieldType t)
{
    return t == TFieldType::ftBlob || t == TFieldType::ftGraphic || t == TFieldType::ftBytes;
}

// A value as text, without depending on the process locale. Pictures and other bytes have no
// text form.
bool asText(const QVariant& v, TFieldType from, QString* out)
{
    // Dates and times take their storage text, so the result does not depend on the locale. A
    // float keeps 15 significant digits, so 0.1 gives "0.1". Byte types return false.
    switch (from) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: *out = v.toString(); return true;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: *out = QString::number(v.toLongLong()); return true;
    case TFieldType::ftFloat: *out = QString::number(v.toDouble(), 'g', 15); return true;
    case TFieldType::ftBoolean: *out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False"); return true;
    case TFieldType::ftDate:
    case TFieldType::ftTime: *out = sql::ToStorage(v, from).toString(); return true;
    default: return false;
    }
}

// A value as a number; *isNull for a blank text. Stored texts may use either decimal separator.
bool asNumber(const QVariant& v, TFieldType from, double* out, bool* isNull)
{
    *isNull = false;
    switch (from) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: *out = double(v.toLongLong()); return true;
    // Infinity or NaN counts as not a number.
    case TFieldType::ftFloat: *out = v.toDouble(); return std::isfinite(*out);
    case TFieldType::ftBoolean: *out = v.toBool() ? 1 : 0; return true;
    case TFieldType::ftString:
    case TFieldType::ftMemo: {
        QString s = v.toString().trimmed();
        // A blank text is null rather than 0, so an empty text field becomes an empty number
        // without any loss.
        if (s.isEmpty()) {
            *isNull = true;
            return true;
        }
        bool ok = false;
        *out = QLocale::c().toDouble(s, &ok);
        // "12,5" fails under the C locale and is retried as "12.5". A text with a point, or with
        // more than one comma, gets no retry.
        if (!ok && s.count(QLatin1Char(',')) == 1 && !s.contains(QLatin1Char('.')))
            *out = QLocale::c().toDouble(s.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        return ok && std::isfinite(*out);
    }
    default: return false;
    }
}

// Bounds kept as doubles, so a rounded value is range-checked before any integer conversion can
// overflow.
struct IntRange
{
    double lo, hi;
};

IntRange rangeOf(TFieldType t)
{
    // Smallint gets the 16-bit range, and every other target the 32-bit range: 40000 fits an
    // Integer but not a Smallint.
    if (t == TFieldType::ftSmallint)
        return {double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max())};
    return {double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())};
}

int findField(const QList<TFieldDef>& fields, const QString& name)
{
    // Case-insensitive; returns the first match, or -1 when there is none.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The statement that inserts whole rows (and their fold keys) into a table.
QString insertSql(const TTableDef& def, const QStringList& folded)
{
    // The data fields come first, then one kFoldPrefix column per folded field, numbered ?1..?n.
    // With two fields and one folded field there are three parameters, and bindRow must bind in
    // this same order.
    QStringList cols, params;
    for (const TFieldDef& f : def.Fields)
        cols << sql::Quote(f.Name);
    for (const QString& f : folded)
        cols << sql::Quote(sql::kFoldPrefix + f);
    for (int i = 0; i < cols.size(); ++i)
        params << QStringLiteral("?%1").arg(i + 1);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(sql::Quote(def.SqlName()), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

void bindRow(sql::Statement& st, const TTableDef& def, const QStringList& folded, const TRecord& row)
{
    int k = 1;
    for (int i = 0; i < def.Fields.size(); ++i)
        st.Bind(k++, sql::ToStorage(row.value(i), def.Fields[i].DataType));
    for (const QString& f : folded) {
        const QVariant v = row.value(findField(def.Fields, f));
        // The fold key comes from the field's text; a null field gets a null key.
        st.Bind(k++, v.isNull() || !v.isValid() ? QVariant() : QVariant(FoldKey(v.toString())));
    }
}

// Adds the table line to the message; because it never returns, callers may use it where a value
// is expected.
[[noreturn]] void fail(int code, const QString& message, const QString& table)
{
    throw EDBEngineError(code, message + QStringLiteral("\nTable: %1").arg(table), 0, {}, table);
}

} // namespace

// *out is cleared first, so a failure that assigns nothing leaves null. Some failures still leave
// a value there (a cut text, a rounded number, cut bytes).
bool ConvertFieldValue(const QVariant& v, TFieldType from, TFieldType to, int toSize, QVariant* out)
{
    *out = QVariant();
    // Null or invalid converts to null with no loss.
    if (!v.isValid() || v.isNull())
        return true;
    switch (to) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: {
        QString s;
        if (!asText(v, from, &s))
            return false;
        bool cut = false;
        *out = to == TFieldType::ftString ? CutText(s, toSize, &cut) : s;
        return !cut;
    }
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: {
        double d = 0;
        bool blank = false;
        if (!asNumber(v, from, &d, &blank))
            return false;
        if (blank)
            return true;
        // std::round rounds halves away from zero. 41.6 gives 42 in *out and returns false; 70000
        // into a Smallint returns false with *out null.
        const double r = std::round(d);
        const IntRange range = rangeOf(to);
        if (r < range.lo || r > range.hi)
            return false;
        *out = int(r);
        return r == d;
    }
    case TFieldType::ftFloat: {
        double d = 0;
        bool blank = false;
        if (!asNumber(v, from, &d, &blank))
            return false;
        if (!blank)
            *out = d;
        return true;
    }
    case TFieldType::ftBoolean: {
        // Texts are trimmed and lower-cased: "True", "t" and "1" give true; "yes" does not
        // convert.
        if (from == TFieldType::ftString || from == TFieldType::ftMemo) {
            const QString s = v.toString().trimmed().toLower();
            if (s.isEmpty())
                return true;
            if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1")) {
                *out = true;
                return true;
            }
            if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0")) {
                *out = false;
                return true;
            }
            return false;
        }
        double d = 0;
        bool blank = false;
        if (!asNumber(v, from, &d, &blank))
            return false;
        *out = d != 0;
        // Any nonzero number gives true, but only 0 and 1 count as lossless; 2 gives true and
        // returns false.
        return d == 0 || d == 1;
    }
    case TFieldType::ftDate: {
        if (from == TFieldType::ftDate) {
            *out = v.toDate();
            return true;
        }
        if (from != TFieldType::ftString && from != TFieldType::ftMemo)
            return false;
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return true;
        // ISO form first, then day/month/year with slashes.
        QDate d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return false;
        *out = d;
        return true;
    }
    case TFieldType::ftTime: {
        if (from == TFieldType::ftTime) {
            *out = v.toTime();
            return true;
        }
        if (from != TFieldType::ftString && from != TFieldType::ftMemo)
            return false;
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return true;
        *out = sql::FromStorage(s, TFieldType::ftTime); // "HH:mm", "HH:mm:ss", "HH:mm:ss.zzz"
        // FromStorage yields null for a text it cannot read as a time.
        return !out->isNull();
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes: {
        QByteArray b;
        if (isBytesType(from))
            b = v.toByteArray();
        else if (from == TFieldType::ftString || from == TFieldType::ftMemo)
            b = v.toString().toUtf8();
        else
            return false;
        // Only ftBytes with a positive size is limited. The cut bytes stay in *out, and false
        // reports the loss.
        if (to == TFieldType::ftBytes && toSize > 0 && b.size() > toSize) {
            *out = b.left(toSize);
            return false;
        }
        *out = b;
        return true;
    }
    }
    // Any target type not listed does not convert.
    return false;
}

TRestructureResult RestructureTable(TDatabase* db, const QString& tableName, const QList<TFieldDef>& fields,
                                    const QString& problemTable)
{
    if (!db)
        throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("Restructure: no database."));
    sqlite3* h = db->Handle();
    const QString sqlName = TTableDef::SqlNameOf(tableName);

    // The table is rebuilt under the datasets' feet: none of this connection may have it open.
    for (TDataSet* ds : db->DataSets())
        if (ds->Active() && ds->ReadsTable(sqlName))
            fail(DbiErr::Locked, QStringLiteral("Table is in use: it cannot be restructured while it is open."), tableName);

    db->ForgetStructure(tableName);
    const TTableDef old = db->StoredTableDef(tableName);

    if (fields.isEmpty())
        fail(DbiErr::InvalidRequest, QStringLiteral("Restructure: the new layout has no field."), tableName);
    // Names are compared lower-cased, so "Name" and "NAME" clash. The fold prefix is reserved for
    // fold columns.
    QSet<QString> seen;
    for (const TFieldDef& f : fields) {
        const QString key = f.Name.toLower();
        if (f.Name.isEmpty() || f.Name.startsWith(sql::kFoldPrefix) || seen.contains(key))
            fail(DbiErr::InvalidRequest, QStringLiteral("Restructure: field name '%1' is empty, reserved or given twice.").arg(f.Name),
                 tableName);
        seen.insert(key);
    }
    TTableDef def;
    def.TableName = tableName;
    def.Fields = fields;
    // The indexes and the read-only flag come from the old definition; each index field must still
    // exist in the new list.
    def.Indexes = old.Indexes;
    def.ReadOnly = old.ReadOnly;
    for (const TIndexDef& idx : def.Indexes)
        for (const QString& f : idx.Fields)
            if (!def.Field(f))
                fail(DbiErr::FieldNotFound, QStringLiteral("Restructure: index '%1' would lose its field '%2'.").arg(idx.Name, f),
                     tableName);

    const QString problemSql = TTableDef::SqlNameOf(problemTable);
    // keepProblem drops and recreates the problem table, which would destroy the table being
    // rebuilt.
    if (!problemTable.isEmpty() && problemSql.compare(sqlName, Qt::CaseInsensitive) == 0)
        fail(DbiErr::InvalidRequest, QStringLiteral("Restructure: the problem table cannot be the table itself."), tableName);

    // Where each new field takes its values from (-1: nowhere, it starts empty).
    QVector<int> source(fields.size(), -1);
    // Maps each new field to its old position by name. For example, new "Price" found as old field
    // 3 gives source = 3.
    for (int i = 0; i < fields.size(); ++i)
        source[i] = findField(old.Fields, fields[i].Name);

    TRestructureResult result;
    const QString oldCopy = QStringLiteral("_old_") + sqlName;
    db->Atomically([&] {
        // Removes a copy of that name left from before, so the rename cannot clash.
        sql::DropTable(h, oldCopy);
        sql::ExecSql(h, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sql::Quote(sqlName), sql::Quote(oldCopy)));
        // The indexes moved with the table but keep their names: free the names for the new ones.
        for (const TIndexDef& idx : old.Indexes)
            sql::DropIndex(h, sqlName, idx.Name);
        sql::CreateTable(h, def);

        // Autoincrement fields that arrive empty are numbered after the highest carried value.
        QHash<int, qint64> nextAuto;
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].DataType != TFieldType::ftAutoInc)
                continue;
            qint64 next = 1;
            if (source[i] >= 0) {
                // Carried values 1, 2 and 7 give next 8; an empty table gives 1. The CAST reads
                // numbers stored as text.
                sql::Statement mx(h, QStringLiteral("SELECT COALESCE(MAX(CAST(%1 AS INTEGER)), 0) + 1 FROM %2")
                                         .arg(sql::Quote(old.Fields[source[i]].Name), sql::Quote(oldCopy)));
                mx.Step();
                next = mx.Int64(0);
            }
            nextAuto.insert(i, next);
        }

        const QStringList folded = sql::FoldedFields(def);
        sql::Statement insert(h, insertSql(def, folded), tableName);
        // Created on the first problem row only, so a run without problems leaves any existing
        // problem table untouched.
        std::unique_ptr<sql::Statement> problemInsert;
        TTableDef problemDef;
        auto keepProblem = [&](const TRecord& original, const QString& why) {
            // The throw leaves the Atomically block before anything is kept.
            if (problemTable.isEmpty())
                fail(DbiErr::InvalidRequest,
                     QStringLiteral("Restructure would lose data (%1) and no problem table was given; nothing was changed.").arg(why),
                     tableName);
            if (!problemInsert) {
                problemDef.TableName = problemTable;
                problemDef.Fields = old.Fields;
                sql::DropTable(h, problemSql);
                sql::CreateTable(h, problemDef);
                problemInsert = std::make_unique<sql::Statement>(h, insertSql(problemDef, {}), problemTable);
            }
            // The stored values themselves: a value that did not read as its field's type is
            // kept as it is, not as what it read as.
            problemInsert->Reset();
            // problemDef has the old fields, so the raw values of every old column bind in their
            // order.
            for (int i = 0; i < original.size(); ++i)
                problemInsert->Bind(i + 1, original[i]);
            problemInsert->Exec();
            ++result.Problems;
        };

        QStringList cols;
        for (const TFieldDef& f : old.Fields)
            cols << sql::Quote(f.Name);
        {   // the reading statement ends before its table is dropped
            // Ordering by rowid keeps the rows in their stored order in the new table.
            sql::Statement read(h, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(QStringLiteral(", ")), sql::Quote(oldCopy)),
                                tableName);
            while (read.Step()) {
                TRecord original(old.Fields.size()); // as stored
                for (int i = 0; i < old.Fields.size(); ++i)
                    original[i] = read.Value(i);
                TRecord row(fields.size());
                QStringList lost;
                for (int i = 0; i < fields.size(); ++i) {
                    if (source[i] < 0)
                        continue;
                    const TFieldDef& from = old.Fields[source[i]];
                    // A value another tool stored that is not of its field's type converts from
                    // what it is (a text in an integer field is a text), so it is not read as 0.
                    const QVariant& raw = original[source[i]];
                    const TFieldType type = sql::ReadsWhole(raw, from.DataType) ? from.DataType : sql::StoredType(raw);
                    // A value that changed or failed to convert adds the old field's name to lost;
                    // whatever *out holds stays in the row.
                    if (!ConvertFieldValue(sql::FromStorage(raw, type), type, fields[i].DataType, fields[i].Size, &row[i]))
                        lost << from.Name;
                }
                // Only null values are numbered, after conversion, so carried numbers keep their
                // values while empty and new fields count on from nextAuto.
                for (auto it = nextAuto.begin(); it != nextAuto.end(); ++it)
                    if (row[it.key()].isNull())
                        row[it.key()] = int(it.value()++);
                insert.Reset();
                bindRow(insert, def, folded, row);
                try {
                    insert.Exec();
                } catch (const EDBEngineError& e) {
                    if (e.Code() != DbiErr::KeyViolation)
                        throw;
                    ++result.Dropped;
                    keepProblem(original, QStringLiteral("key violation"));
                    continue;
                }
                // Counted before the loss check, so a carried row with a lost value is also
                // counted in Problems.
                ++result.Carried;
                if (!lost.isEmpty())
                    keepProblem(original, lost.join(QStringLiteral(", ")));
            }
        }
        // Runs after the read statement's scope has ended, since that statement reads this table.
        sql::DropTable(h, oldCopy);
    });
    db->ForgetStructure(tableName);
    if (!problemTable.isEmpty())
        db->ForgetStructure(problemTable);
    // Sent with no dataset as the sender, after the atomic block has finished.
    db->NotifyTableChanged(tableName, nullptr);
    return result;
}

