/*
 * Maps the dataset layer's table definitions and values onto SQLite and back. Field types become
 * declared column types ("VARCHAR(30)", "AUTOINC INTEGER") and are parsed back from them, and
 * SQLite result codes become EDBEngineError with the layer's codes and messages. Statement wraps
 * one prepared statement: it binds QVariants, steps, and reads columns either raw or converted to
 * a field type, keeping any stored value that does not read whole as an Unreadable instead of
 * altering it. The schema functions keep one layout: a rowid column, indexes named
 * "<table>$<index>", and chains of generated fold columns behind case-insensitive indexes.
 * ReserveAutoInc hands out autoinc values from a sequence table.
 */
#include "SqlStore.h"
#include "Collation.h"
#include "RowSet.h"
#include "Unreadable.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <sqlite3.h>

namespace sql {

// Doubles every embedded double quote and wraps the result, so a"b becomes "a""b" and any name,
// spaces and quotes included, reads as a single identifier.
QString Quote(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Table "Cust" with an empty index name gives "Cust$PRIMARY"; index "ByName" gives "Cust$ByName".
// ReadTableDef and ViolatedIndex strip the same "<table>$" prefix back off.
QString SqlIndexName(const QString& sqlTable, const QString& indexName)
{
    return sqlTable + QLatin1Char('$') + (indexName.isEmpty() ? QStringLiteral("PRIMARY") : indexName);
}

// The type names written here are exactly those parseColumnDecl maps back. The size is kept only
// for types that carry one, e.g. ftString with 30 gives "VARCHAR(30)".
QString ColumnDecl(TFieldType type, int size)
{
    const QString sz = QStringLiteral("(%1)").arg(size);
    switch (type) {
    case TFieldType::ftString: return QStringLiteral("VARCHAR") + sz;
    case TFieldType::ftSmallint: return QStringLiteral("SMALLINT");
    case TFieldType::ftInteger: return QStringLiteral("INTEGER");
    case TFieldType::ftFloat: return QStringLiteral("DOUBLE");
    case TFieldType::ftBoolean: return QStringLiteral("BOOLEAN");
    case TFieldType::ftDate: return QStringLiteral("DATE");
    case TFieldType::ftTime: return QStringLiteral("TIME");
    case TFieldType::ftMemo: return QStringLiteral("MEMO TEXT") + sz;
    case TFieldType::ftBlob: return QStringLiteral("BLOB") + sz;
    case TFieldType::ftGraphic: return QStringLiteral("GRAPHIC BLOB") + sz;
    case TFieldType::ftBytes: return QStringLiteral("BYTES BLOB") + sz;
    case TFieldType::ftAutoInc: return QStringLiteral("AUTOINC INTEGER");
    }
    // A value outside the enum's listed cases is declared as BLOB.
    return QStringLiteral("BLOB");
}

namespace {
// Upper-cases the name and collapses its inner spaces, so "memo  text (40)" reads as "MEMO TEXT"
// with size 40. Fails on an empty text, on a name with digits or punctuation such as
// "DECIMAL(10,2)", and on any name not in the table below, such as "INTEGER PRIMARY KEY".
bool parseColumnDecl(const QString& declIn, TFieldType* type, int* size)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z ]+?)\\s*(?:\\((\\d+)\\))?\\s*$"));
    const auto m = re.match(declIn);
    if (!m.hasMatch())
        return false;
    const QString name = m.captured(1).toUpper().simplified();
    *size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    static const QList<QPair<QString, TFieldType>> names = {
        {QStringLiteral("VARCHAR"), TFieldType::ftString},     {QStringLiteral("SMALLINT"), TFieldType::ftSmallint},
        {QStringLiteral("INTEGER"), TFieldType::ftInteger},    {QStringLiteral("DOUBLE"), TFieldType::ftFloat},
        {QStringLiteral("BOOLEAN"), TFieldType::ftBoolean},    {QStringLiteral("DATE"), TFieldType::ftDate},
        {QStringLiteral("TIME"), TFieldType::ftTime},          {QStringLiteral("MEMO TEXT"), TFieldType::ftMemo},
        {QStringLiteral("BLOB"), TFieldType::ftBlob},          {QStringLiteral("GRAPHIC BLOB"), TFieldType::ftGraphic},
        {QStringLiteral("BYTES BLOB"), TFieldType::ftBytes},   {QStringLiteral("AUTOINC INTEGER"), TFieldType::ftAutoInc},
    };
    for (const auto& [n, t] : names) {
        if (n == name) {
            *type = t;
            return true;
        }
    }
    return false;
}
} // namespace

bool ParseColumnDecl(const QString& decl, TFieldType* type, int* size)
{
    // A query reads its columns' declared types at every opening, and they are few: each is
    // parsed once.
    struct Parsed
    {
        bool ok;
        TFieldType type;
        int size;
    };
    // Thread-local, so each thread keeps its own cache and needs no lock. Failures are cached too
    // (ok false), so an unknown declaration is never parsed twice.
    thread_local QHash<QString, Parsed> parsed;
    auto it = parsed.constFind(decl);
    if (it == parsed.cend()) {
        Parsed p{false, TFieldType::ftString, 0};
        p.ok = parseColumnDecl(decl, &p.type, &p.size);
        // Kept small by emptying the whole cache once it holds 256 declarations, rather than
        // evicting one entry.
        if (parsed.size() >= 256)
            parsed.clear();
        it = parsed.insert(decl, p);
    }
    if (!it->ok)
        return false;
    *type = it->type;
    *size = it->size;
    return true;
}

int EngineCodeFor(int ext)
{
    // The low byte of an extended code is its primary code, e.g. SQLITE_IOERR_WRITE maps through
    // SQLITE_IOERR to IoError.
    switch (ext & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DbiErr::Locked;
    case SQLITE_NOTADB: return DbiErr::NotADatabase;
    case SQLITE_CORRUPT: return DbiErr::Corrupt;
    case SQLITE_IOERR: return DbiErr::IoError;
    case SQLITE_FULL: return DbiErr::DiskFull;
    case SQLITE_CANTOPEN: return DbiErr::CannotOpen;
    case SQLITE_READONLY:
    case SQLITE_PERM: return DbiErr::ReadOnly;
    case SQLITE_CONSTRAINT:
        // Only a NOT NULL failure becomes RequiredField. Unique, check, foreign-key and trigger
        // failures all become KeyViolation here, and RaiseSqlite tells them apart by the extended
        // code.
        if (ext == SQLITE_CONSTRAINT_NOTNULL)
            return DbiErr::RequiredField;
        return DbiErr::KeyViolation;
    case SQLITE_ERROR:
    case SQLITE_RANGE:
    case SQLITE_MISUSE: return DbiErr::InvalidRequest;
    default: return DbiErr::Unknown;
    }
}

// The unique index that a constraint message of SQLite names, as the layer calls it: "" for the
// primary index, the declared name for a secondary one ("<table>$<name>" in the file). An index
// made by another tool keeps its SQLite name, so its clash never reads as one of the primary key.
// *foreign tells which of the two it is. Empty when no index of the table matches.
static QString ViolatedIndex(sqlite3* db, const QString& message, const QString& table, bool* foreign)
{
    *foreign = false;
    // A message such as "UNIQUE constraint failed: Cust.Code, Cust.Name" gives the detail
    // "Cust.Code, Cust.Name". Without a colon nothing can be matched.
    const int colon = message.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    const QString detail = message.mid(colon + 1).trimmed();
    // The caller's table name, turned into its SQL name, is only the first guess; the message may
    // override it.
    QString sqlTable = TTableDef::SqlNameOf(table);
    QString sqlIndex;
    QStringList cols;
    // "index 'name'" for an index on expressions; "table.column, ..." for the rest.
    static const QRegularExpression named(QStringLiteral("^index '(.+)'$"));
    const auto m = named.match(detail);
    if (m.hasMatch()) {
        sqlIndex = m.captured(1);
    } else {
        // For the example detail this yields cols ["Code", "Name"] and sqlTable "Cust".
        for (QString c : detail.split(QLatin1Char(','))) {
            c = c.trimmed();
            const int dot = c.indexOf(QLatin1Char('.'));
            if (dot >= 0)
                sqlTable = c.left(dot); // the message knows the table even when the caller does not
            cols << (dot >= 0 ? c.mid(dot + 1) : c);
        }
    }
    try {
        if (!sqlIndex.isEmpty()) {
            // An index named in the message is traced to its owning table through sqlite_master.
            Statement owner(db, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?1"));
            owner.Bind(1, sqlIndex);
            if (owner.Step())
                sqlTable = owner.Value(0).toString();
        } else if (!sqlTable.isEmpty()) {
            // Looks for a unique index whose columns, joined in seqno order and compared
            // case-insensitively, equal the message's columns; the first one found wins.
            Statement il(db, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE \"unique\""));
            il.Bind(1, sqlTable);
            while (sqlIndex.isEmpty() && il.Step()) {
                const QString name = il.Value(0).toString();
                Statement ii(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
                ii.Bind(1, name);
                QStringList have;
                while (ii.Step())
                    have << ii.Value(0).toString();
                if (have.join(QLatin1Char(',')).compare(cols.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0)
                    sqlIndex = name;
            }
        }
    } catch (const EDatabaseError&) {
    }
    if (sqlIndex.isEmpty())
        return {};
    // "Cust$PRIMARY" gives "" and "Cust$ByName" gives "ByName". A name without the table's prefix
    // comes from another tool and is returned as SQLite knows it, with *foreign set.
    const QString prefix = sqlTable + QLatin1Char('$');
    if (!sqlTable.isEmpty() && sqlIndex.startsWith(prefix, Qt::CaseInsensitive)) {
        const QString name = sqlIndex.mid(prefix.size());
        return name == QLatin1String("PRIMARY") ? QString() : name;
    }
    *foreign = true;
    return sqlIndex;
}

// Always throws. The extended code comes from the connection when there is one; when that code is
// 0 the connection holds no error, so rc decides.
void RaiseSqlite(sqlite3* db, int rc, const QString& table, const QString& context)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const int code = EngineCodeFor(ext ? ext : rc);
    QString native = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    QString message;
    QString index;
    switch (code) {
    case DbiErr::Locked:
        message = QStringLiteral("The database is in use by another workstation and stayed locked; try again in a moment.");
        break;
    case DbiErr::NotADatabase: message = QStringLiteral("The database file is not a database or is damaged."); break;
    case DbiErr::Corrupt: message = QStringLiteral("The database file is damaged."); break;
    case DbiErr::KeyViolation: {
        // Only unique, primary-key and rowid clashes go through the index lookup.
        if (ext != SQLITE_CONSTRAINT_UNIQUE && ext != SQLITE_CONSTRAINT_PRIMARYKEY && ext != SQLITE_CONSTRAINT_ROWID) {
            message = native; // a check or a trigger's refusal says why in its own words
            break;
        }
        bool foreign = false;
        index = ViolatedIndex(db, native, table, &foreign);
        // An index found but not foreign, and no index found at all, both give the plain message.
        // The layer name of a found secondary index still travels in the exception's index field.
        message = foreign ? QStringLiteral("Key violation in index %1.").arg(index) : QStringLiteral("Key violation.");
        break;
    }
    case DbiErr::RequiredField: message = QStringLiteral("Field value required."); break;
    case DbiErr::DiskFull: message = QStringLiteral("The disk is full."); break;
    case DbiErr::ReadOnly: message = QStringLiteral("The database is read-only."); break;
    case DbiErr::CannotOpen: message = QStringLiteral("Cannot open the database file."); break;
    default: message = native; break;
    }
    if (!table.isEmpty())
        message += QStringLiteral("\nTable: %1").arg(table);
    // A non-empty context only causes SQLite's own text to be appended under the message. The
    // context text itself is not added, and key violations never get the native text.
    if (!context.isEmpty() && code != DbiErr::KeyViolation)
        message += QStringLiteral("\n%1").arg(native);
    throw EDBEngineError(code, message, ext, index, table);
}

void ExecSql(sqlite3* db, const QString& sqlText)
{
    char* err = nullptr;
    // sqlite3_exec runs every statement in the text in turn. Its own error text is freed unread,
    // because RaiseSqlite takes the message from sqlite3_errmsg and receives the SQL as context.
    const int rc = sqlite3_exec(db, sqlText.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        RaiseSqlite(db, rc, {}, sqlText);
}

// ---------------------------------------------------------------------------------------------

namespace {

// "yyyy-MM-dd". A year outside 1..9999 has no such text: refused rather than stored as "".
QString dateText(const QDate& d)
{
    // The refusal is raised before any binding, so Bind and ToStorage throw EDatabaseError rather
    // than store a malformed date.
    if (d.year() < 1 || d.year() > 9999)
        throw EDatabaseError(QStringLiteral("The date %1-%2-%3 cannot be stored: the year must be 1 to 9999")
                                 .arg(d.year())
                                 .arg(d.month(), 2, 10, QLatin1Char('0'))
                                 .arg(d.day(), 2, 10, QLatin1Char('0')));
    return d.toString(Qt::ISODate);
}

// "HH:mm:ss", with ".zzz" only when there are milliseconds, so that whole seconds keep the texts
// older files hold (and equal times stay equal texts).
QString timeText(const QTime& t)
{
    // 13:05:07 becomes "13:05:07"; the same time with 250 ms becomes "13:05:07.250".
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

} // namespace

Statement::Statement(sqlite3* db, const QString& sqlText, const QString& table) : m_db(db), m_table(table)
{
    if (!db)
        throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("The database is not connected."));
    const QByteArray utf8 = sqlText.toUtf8();
    // The byte length is passed, and the tail pointer is ignored: only the first statement of
    // sqlText is prepared.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlite(db, rc, table, sqlText);
}

Statement::~Statement()
{
    // Finalizing a null statement is a no-op in SQLite, so this is harmless when no statement was
    // prepared.
    sqlite3_finalize(m_stmt);
}

// index is 1-based, as in SQLite.
void Statement::Bind(int index, const QVariant& value)
{
    // A value the layer could not read is bound as the value the file held, so writing a row back
    // leaves that value as it was.
    if (IsUnreadable(value)) {
        Bind(index, StoredValueOf(value));
        return;
    }
    int rc = SQLITE_OK;
    // Both an invalid and a null QVariant bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, index, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the local buffer
            // and the temporary texts below may go away afterwards.
            rc = sqlite3_bind_blob64(m_stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            rc = sqlite3_bind_text(m_stmt, index, dateText(value.toDate()).toUtf8().constData(), -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QTime:
            rc = sqlite3_bind_text(m_stmt, index, timeText(value.toTime()).toUtf8().constData(), -1, SQLITE_TRANSIENT);
            break;
        // Any other type, a QString above all, is bound as its text.
        default: {
            const QByteArray s = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        }
        }
    }
    // A failure here, such as an index outside 1..ParameterCount() (SQLITE_RANGE), raises
    // InvalidRequest.
    if (rc != SQLITE_OK)
        RaiseSqlite(m_db, rc, m_table);
}

void Statement::Bind(const QString& name, const QVariant& value)
{
    // Only the ':' prefix is tried, so "@x" or "$x" parameters are never found. A name the
    // statement does not use yields index 0 and is silently skipped.
    const int idx = sqlite3_bind_parameter_index(m_stmt, (QLatin1Char(':') + name).toUtf8().constData());
    if (idx > 0)
        Bind(idx, value);
}

int Statement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

QString Statement::ParameterName(int index) const
{
    // Drops the first character, the prefix, so ":code" gives "code". A nameless "?" parameter
    // gives an empty text.
    const char* n = sqlite3_bind_parameter_name(m_stmt, index);
    QString s = n ? QString::fromUtf8(n) : QString();
    if (!s.isEmpty())
        s.remove(0, 1);
    return s;
}

bool Statement::Step()
{
    // Returns true while rows come and false once done.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // On an error the statement is reset before throwing, with its bindings kept. RaiseSqlite
    // never returns, so no value follows.
    sqlite3_reset(m_stmt);
    RaiseSqlite(m_db, rc, m_table);
}

void Statement::Exec()
{
    // Steps to completion and discards any rows.
    while (Step()) {
    }
}

void Statement::Reset()
{
    sqlite3_reset(m_stmt);
    // Unlike the reset after a failed Step, this also clears the bindings, so every parameter
    // reads NULL until it is bound again.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::ColumnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString Statement::ColumnDeclType(int i) const
{
    const char* d = sqlite3_column_decltype(m_stmt, i);
    return d ? QString::fromUtf8(d) : QString();
}

bool Statement::IsNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

void Statement::AppendSortKey(int i, QByteArray* key) const
{
    // Integers and floats both go in as doubles, so stored 2 and 2.0 get equal keys and sort
    // together.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL: sortkey::AppendNull(key); break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sortkey::AppendNumber(key, sqlite3_column_double(m_stmt, i)); break;
    case SQLITE_TEXT:
        sortkey::AppendText(key, reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
        break;
    default:
        sortkey::AppendBytes(key, static_cast<const char*>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
        break;
    }
}

qint64 Statement::Int64(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

QVariant Statement::Value(int i) const
{
    // Yields qlonglong, double, QString or QByteArray. These type ids are what ReadsWhole,
    // StoredType and FromStorage test.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)));
    }
    default: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_stmt, i)));
    }
    }
}

namespace {
// "yyyy-MM-dd" as stored, without building a text first: reading rows is the hot path.
QDate isoDate(const unsigned char* p, int n)
{
    // Returns -1 on the first non-digit, which turns into an invalid QDate below.
    auto digits = [p](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k) {
            if (p[k] < '0' || p[k] > '9')
                return -1;
            v = v * 10 + (p[k] - '0');
        }
        return v;
    };
    // Only a text of exactly 10 bytes with dashes at 4 and 7 takes the fast path; any other shape
    // goes through Qt's ISO parser. A month of 13 also gives an invalid date.
    if (n != 10 || p[4] != '-' || p[7] != '-')
        return QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(p), n), Qt::ISODate);
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}
} // namespace

QVariant Statement::Value(int i, TFieldType type) const
{
    // The common cases straight from the column; anything another tool stored otherwise takes
    // the general conversion.
    const int stored = sqlite3_column_type(m_stmt, i);
    // A stored NULL reads as null for every field type.
    if (stored == SQLITE_NULL)
        return {};
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        if (stored == SQLITE_TEXT)
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
        break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        if (stored == SQLITE_INTEGER) {
            const qint64 n = sqlite3_column_int64(m_stmt, i);
            // Small integers range over -32768..32767 and the others over int32. A stored 40000 in
            // a SMALLINT field misses this path, fails ReadsWhole, and comes back Unreadable
            // rather than truncated.
            const qint64 limit = type == TFieldType::ftSmallint ? 32767 : INT32_MAX;
            if (n >= -limit - 1 && n <= limit)
                return int(n);
        }
        break;
    case TFieldType::ftFloat:
        if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
            return sqlite3_column_double(m_stmt, i);
        break;
    case TFieldType::ftDate:
        if (stored == SQLITE_TEXT) {
            const QDate d = isoDate(sqlite3_column_text(m_stmt, i), sqlite3_column_bytes(m_stmt, i));
            if (d.isValid())
                return d;
        }
        break;
    default: break;
    }
    // Booleans, times, blobs and every stored type that missed the cases above end up here.
    return FromStorage(Value(i), type);
}

// ---------------------------------------------------------------------------------------------

QVariant ToStorage(const QVariant& v, TFieldType type)
{
    // Null stays NULL whatever the type.
    if (!v.isValid() || v.isNull())
        return {};
    if (IsUnreadable(v))
        return StoredValueOf(v); // written back, compared and ordered as the file holds it
    // Integers and booleans are written as 64-bit integers (true as 1), dates and times as their
    // texts, blobs as bytes; a value that does not convert gives that type's default, e.g. "abc"
    // as 0 for ftInteger.
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: return v.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return QVariant(v.toLongLong());
    case TFieldType::ftFloat: return QVariant(v.toDouble());
    case TFieldType::ftBoolean: return QVariant(qlonglong(v.toBool() ? 1 : 0));
    case TFieldType::ftDate: return dateText(v.toDate());
    case TFieldType::ftTime: return timeText(v.toTime());
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes: return v.toByteArray();
    }
    return v;
}

namespace {
// The numeric cases rely on ReadsWhole having checked the range first. For dates and times an
// unparsable text gives a null QVariant, which FromStorage and ReadsWhole treat as "does not
// read".
QVariant convertStored(const QVariant& raw, TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: return raw.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return QVariant(int(raw.toLongLong()));
    case TFieldType::ftFloat: return QVariant(raw.toDouble());
    case TFieldType::ftBoolean: return QVariant(raw.toLongLong() != 0);
    case TFieldType::ftDate: {
        const QDate d = QDate::fromString(raw.toString(), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TFieldType::ftTime: {
        const QTime t = QTime::fromString(raw.toString(), Qt::ISODateWithMs); // with or without ".zzz"
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    // A text held in a blob column is handed back as its UTF-8 bytes.
    case TFieldType::ftBytes: return raw.typeId() == QMetaType::QString ? QVariant(raw.toString().toUtf8()) : QVariant(raw.toByteArray());
    }
    return raw;
}
} // namespace

// Texts are read as texts and bytes as bytes whatever they hold; a value that does not read
// whole as any other type is kept unreadable, never turned into another value.
QVariant FromStorage(const QVariant& raw, TFieldType type)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    // Never Unreadable: a stored 42 in a VARCHAR field reads as "42", and a blob column takes
    // texts and bytes alike.
    if (IsTextType(type) || IsBlobType(type))
        return convertStored(raw, type);
    if (type == TFieldType::ftDate || type == TFieldType::ftTime) {
        // Only texts can be dates or times. A stored integer in a DATE field comes back
        // Unreadable(raw).
        const QVariant v = raw.typeId() == QMetaType::QString ? convertStored(raw, type) : QVariant();
        return v.isNull() ? Unreadable(raw) : v;
    }
    // A stored 2 in a BOOLEAN field, or 1.5 in an INTEGER field, comes back Unreadable.
    return ReadsWhole(raw, type) ? convertStored(raw, type) : Unreadable(raw);
}

bool ReadsWhole(const QVariant& raw, TFieldType type)
{
    // A null reads whole as every type.
    if (!raw.isValid() || raw.isNull())
        return true;
    const int id = raw.typeId();
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: return id == QMetaType::QString;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: {
        if (id != QMetaType::LongLong)
            return false;
        const qlonglong n = raw.toLongLong();
        return type == TFieldType::ftSmallint ? (n >= -32768 && n <= 32767) : (n >= INT32_MIN && n <= INT32_MAX);
    }
    // A FLOAT field takes stored integers as well, converting them to double.
    case TFieldType::ftFloat: return id == QMetaType::Double || id == QMetaType::LongLong;
    case TFieldType::ftBoolean: return id == QMetaType::LongLong && (raw.toLongLong() == 0 || raw.toLongLong() == 1);
    case TFieldType::ftDate:
    case TFieldType::ftTime: return id == QMetaType::QString && !convertStored(raw, type).isNull();
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes: return id == QMetaType::QByteArray || id == QMetaType::QString;
    }
    return false;
}

TFieldType StoredType(const QVariant& raw)
{
    switch (raw.typeId()) {
    case QMetaType::LongLong: {
        const qlonglong n = raw.toLongLong();
        // 5 gives ftInteger, while 5000000000 gives ftFloat, the widest numeric type; anything
        // without a listed type id, NULL included, gives ftString.
        return n >= INT32_MIN && n <= INT32_MAX ? TFieldType::ftInteger : TFieldType::ftFloat;
    }
    case QMetaType::Double: return TFieldType::ftFloat;
    case QMetaType::QByteArray: return TFieldType::ftBlob;
    default: return TFieldType::ftString;
    }
}

// ---------------------------------------------------------------------------------------------

bool TableExists(sqlite3* db, const QString& sqlTable)
{
    // The name is matched case-insensitively, so "cust" finds a table created as "Cust".
    Statement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    st.Bind(1, sqlTable);
    return st.Step();
}

TTableDef ReadTableDef(sqlite3* db, const QString& tableName)
{
    const QString sqlTable = TTableDef::SqlNameOf(tableName);
    TTableDef def;
    def.TableName = tableName;
    {
        Statement st(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"), sqlTable);
        st.Bind(1, sqlTable);
        while (st.Step()) {
            const QString name = st.Value(0).toString();
            // Fold columns and the rowid column belong to the layout, not to the declared fields.
            if (name.startsWith(kFoldPrefix) || name.compare(kRowIdColumn, Qt::CaseInsensitive) == 0)
                continue;
            TFieldDef f;
            f.Name = name;
            if (!ParseColumnDecl(st.Value(1).toString(), &f.DataType, &f.Size)) {
                f.DataType = TFieldType::ftBlob; // a column made by another tool: keep it reachable
                f.Size = 0;
            }
            def.Fields.append(f);
        }
    }
    if (def.Fields.isEmpty())
        throw EDBEngineError(DbiErr::TableNotFound, QStringLiteral("Table does not exist: %1").arg(tableName),
                             SQLITE_ERROR, {}, tableName);
    const QString prefix = sqlTable + QLatin1Char('$');
    Statement il(db, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1)"), sqlTable);
    il.Bind(1, sqlTable);
    QList<TIndexDef> indexes;
    while (il.Step()) {
        const QString sqlName = il.Value(0).toString();
        // Indexes not named "<table>$..." come from another tool and are left out of the
        // definition.
        if (!sqlName.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        TIndexDef idx;
        idx.Name = sqlName.mid(prefix.size());
        idx.Unique = il.Value(1).toLongLong() != 0;
        if (idx.Name == QLatin1String("PRIMARY")) {
            idx.Name.clear();
            idx.Primary = true;
        }
        Statement ii(db, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"), sqlTable);
        ii.Bind(1, sqlName);
        while (ii.Step()) {
            QString col = ii.Value(0).toString();
            // An index built on a fold column means the declared index is case-insensitive;
            // dropping the prefix recovers the field name.
            if (col.startsWith(kFoldPrefix)) {
                col = col.mid(kFoldPrefix.size());
                idx.CaseInsensitive = true;
            }
            idx.Fields << col;
        }
        indexes.append(idx);
    }
    // Primary first, then secondaries by name, so that comparisons with declarations are stable.
    std::stable_sort(indexes.begin(), indexes.end(), [](const TIndexDef& a, const TIndexDef& b) {
        if (a.Primary != b.Primary)
            return a.Primary;
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    def.Indexes = indexes;
    return def;
}

// Lists each text field of any case-insensitive index once, by its declared name. Non-text fields
// of such an index are not folded, which CreateIndex mirrors.
QStringList FoldedFields(const TTableDef& def)
{
    QStringList out;
    for (const TIndexDef& idx : def.Indexes) {
        if (!idx.CaseInsensitive)
            continue;
        for (const QString& f : idx.Fields) {
            const TFieldDef* fd = def.Field(f);
            if (fd && IsTextType(fd->DataType) && !out.contains(fd->Name, Qt::CaseInsensitive))
                out << fd->Name;
        }
    }
    return out;
}

void CreateTable(sqlite3* db, const TTableDef& def, bool withIndexes)
{
    const QString t = def.SqlName();
    // AUTOINCREMENT makes SQLite never reuse the rowid of a deleted row.
    QStringList cols{Quote(kRowIdColumn) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const TFieldDef& f : def.Fields)
        cols << Quote(f.Name) + QLatin1Char(' ') + ColumnDecl(f.DataType, f.Size);
    for (const QString& f : FoldedFields(def))
        cols << FoldColumnDecls(f);
    ExecSql(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(t), cols.join(QStringLiteral(", "))));
    // UpgradeLayout passes false so that its indexes are built only after the rows have been
    // copied in.
    if (withIndexes)
        for (const TIndexDef& idx : def.Indexes)
            CreateIndex(db, def, idx);
}

void DropTable(sqlite3* db, const QString& sqlTable)
{
    ExecSql(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(Quote(sqlTable)));
}

// Every field the index names must exist in def; otherwise FieldNotFound is raised before any SQL
// runs. A case-insensitive text field is indexed through its final fold column, and a primary
// index is always made UNIQUE.
void CreateIndex(sqlite3* db, const TTableDef& def, const TIndexDef& idx)
{
    const QString t = def.SqlName();
    QStringList cols;
    for (const QString& f : idx.Fields) {
        const TFieldDef* fd = def.Field(f);
        if (!fd)
            throw EDBEngineError(DbiErr::FieldNotFound,
                                 QStringLiteral("Index %1 names a field that does not exist: %2").arg(idx.Name, f), 0, {},
                                 def.TableName);
        cols << Quote((idx.CaseInsensitive && IsTextType(fd->DataType)) ? kFoldPrefix + fd->Name : fd->Name);
    }
    const bool unique = idx.Primary || idx.Unique;
    ExecSql(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(unique ? QStringLiteral("UNIQUE ") : QString(), Quote(SqlIndexName(t, idx.Name)), Quote(t),
                         cols.join(QStringLiteral(", "))));
}

void DropIndex(sqlite3* db, const QString& sqlTable, const QString& indexName)
{
    ExecSql(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(Quote(SqlIndexName(sqlTable, indexName))));
}

namespace {

// A text as an SQL expression of code points: no quoting and no encoding to get wrong.
QString charExpr(const QString& text)
{
    // "Ab" gives "char(65,98)", and an empty text gives ''.
    if (text.isEmpty())
        return QStringLiteral("''");
    QStringList codes;
    for (QChar c : text)
        codes << QString::number(c.unicode());
    return QStringLiteral("char(%1)").arg(codes.join(QLatin1Char(',')));
}

// SQLite's parser allows only so many nested calls in one expression: the replace() steps are
// spread over a chain of generated columns, each taking the one before it.
constexpr int kStepsPerColumn = 20;

void chain(QStringList* decls, const QString& field, const QString& tag, QString source,
           const QList<FoldStep>& steps, QString* last)
{
    // With 45 steps this makes columns _<tag>1 (steps 0..19), _<tag>2 (20..39) and _<tag>3
    // (40..44), each wrapping the column before it. With no steps, *last is the source expression
    // itself.
    for (qsizetype from = 0, n = 1; from < steps.size(); from += kStepsPerColumn, ++n) {
        QString expr = source;
        for (qsizetype i = from; i < std::min<qsizetype>(from + kStepsPerColumn, steps.size()); ++i)
            expr = QStringLiteral("replace(%1, %2, %3)").arg(expr, charExpr(steps[i].from), charExpr(steps[i].to));
        const QString name = kFoldPrefix + field + QStringLiteral("_%1%2").arg(tag).arg(n);
        *decls << QStringLiteral("%1 TEXT GENERATED ALWAYS AS (%2) VIRTUAL").arg(Quote(name), expr);
        source = Quote(name);
    }
    *last = source;
}

struct ColumnInfo
{
    QString name;
    QString type;
    int hidden = 0; // 0 plain, 2 virtual generated, 3 stored generated
    bool pk = false;
};

QList<ColumnInfo> columnsOf(sqlite3* db, const QString& sqlTable)
{
    QList<ColumnInfo> out;
    Statement st(db, QStringLiteral("SELECT name, type, hidden, pk FROM pragma_table_xinfo(?1) ORDER BY cid"), sqlTable);
    st.Bind(1, sqlTable);
    while (st.Step())
        out.append({st.Value(0).toString(), st.Value(1).toString(), int(st.Int64(2)), st.Int64(3) != 0});
    return out;
}

bool isConstraintError(const EDBEngineError& e)
{
    return e.Code() == DbiErr::KeyViolation;
}

} // namespace

// The final column is upper(primary chain), char(1), then the secondary chain built on
// lower(field). Ordering goes by the primary folding first, and char(1), below every printable
// character, makes "ab" sort before "abc" before the secondary part is reached.
QStringList FoldColumnDecls(const QString& field)
{
    QStringList decls;
    QString primary, secondary;
    chain(&decls, field, QStringLiteral("p"), Quote(field), FoldPrimarySteps(), &primary);
    chain(&decls, field, QStringLiteral("s"), QStringLiteral("lower(%1)").arg(Quote(field)), FoldSecondarySteps(), &secondary);
    decls << QStringLiteral("%1 TEXT GENERATED ALWAYS AS (upper(%2) || char(1) || %3) VIRTUAL")
                 .arg(Quote(kFoldPrefix + field), primary, secondary);
    return decls;
}

void AddFoldColumns(sqlite3* db, const QString& sqlTable, const QString& field)
{
    // One ALTER per column, in chain order, since each generated column refers to the one declared
    // before it.
    for (const QString& decl : FoldColumnDecls(field))
        ExecSql(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Quote(sqlTable), decl));
}

// True only when the rowid column is an INTEGER primary key and every folded field has its final
// generated fold column. A fold-prefixed column that is not generated means an older layout.
bool HasCurrentLayout(sqlite3* db, const TTableDef& def)
{
    const QList<ColumnInfo> cols = columnsOf(db, def.SqlName());
    bool rowId = false;
    QSet<QString> generated;
    for (const ColumnInfo& c : cols) {
        if (c.name.compare(kRowIdColumn, Qt::CaseInsensitive) == 0)
            rowId = c.pk && c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        else if (c.name.startsWith(kFoldPrefix) && c.hidden == 0)
            return false; // a fold column of an older layout, kept by hand
        else if (c.name.startsWith(kFoldPrefix))
            generated.insert(c.name.toLower());
    }
    if (!rowId)
        return false;
    for (const QString& f : FoldedFields(def))
        if (!generated.contains((kFoldPrefix + f).toLower()))
            return false;
    return true;
}

void UpgradeLayout(sqlite3* db, const TTableDef& def)
{
    const QString t = def.SqlName();
    // The table is rebuilt under "_new_<t>", then swapped in by drop and rename.
    const QString fresh = QStringLiteral("_new_") + t;
    TTableDef layout = def;
    layout.TableName = fresh;
    // A table left under that name is dropped first so that the CREATE does not fail.
    DropTable(db, fresh);
    CreateTable(db, layout, false);
    QStringList cols;
    for (const TFieldDef& f : def.Fields)
        cols << Quote(f.Name);
    // The rowid a row had is its identity from now on: bookmarks and open datasets of other
    // workstations keep pointing at the same rows.
    ExecSql(db, QStringLiteral("INSERT INTO %1 (%2, %3) SELECT rowid, %3 FROM %4")
                    .arg(Quote(fresh), Quote(kRowIdColumn), cols.join(QStringLiteral(", ")), Quote(t)));
    DropTable(db, t);
    ExecSql(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quote(fresh), Quote(t)));
    // A unique index that the existing rows break is made again without uniqueness so that the
    // upgrade finishes; any other failure propagates.
    for (const TIndexDef& idx : def.Indexes) {
        try {
            CreateIndex(db, def, idx);
        } catch (const EDBEngineError& e) {
            if (!isConstraintError(e) || !(idx.Primary || idx.Unique))
                throw;
            TIndexDef plain = idx;
            plain.Unique = false;
            plain.Primary = false;
            CreateIndex(db, def, plain);
            // The primary index keeps its name; without uniqueness it reads as a secondary one
            // named "PRIMARY", which the structure check reports.
        }
    }
}

qint64 ReserveAutoInc(sqlite3* db, const QString& sqlTable, const QString& field, int count)
{
    // The sequence table is created on first use.
    ExecSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, last INTEGER NOT NULL)")
                    .arg(Quote(kSequenceTable)));
    // Lower-cased, so "Cust.Code" and "cust.code" share one counter.
    const QString key = (sqlTable + QLatin1Char('.') + field).toLower();
    Statement st(db,
                 QStringLiteral("SELECT max(COALESCE((SELECT last FROM %1 WHERE name = ?1), 0), "
                                "COALESCE((SELECT MAX(CAST(%2 AS INTEGER)) FROM %3), 0))")
                     .arg(Quote(kSequenceTable), Quote(field), Quote(sqlTable)),
                 sqlTable);
    st.Bind(1, key);
    st.Step();
    // first is one past the larger of the recorded last value and the column's maximum. With last
    // 10, a column maximum of 12 and count 3, first is 13 and 15 is recorded as last.
    const qint64 first = st.Int64(0) + 1;
    Statement up(db, QStringLiteral("INSERT OR REPLACE INTO %1 (name, last) VALUES (?1, ?2)").arg(Quote(kSequenceTable)),
                 sqlTable);
    up.Bind(1, key);
    up.Bind(2, first + count - 1);
    up.Exec();
    return first;
}

} // namespace sql
