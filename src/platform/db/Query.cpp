#include "Query.h"

#include <QScopeGuard>
#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {
// Parameter names of an SQL text in order of first use, outside quoted text and comments.
QStringList scanParams(const QString& text)
{
    QStringList names;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n && text[i] != c; ++i) {
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char(':') && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

// The type that holds the values of both: whole numbers and fractions are numbers, anything
// else mixed is text.
TFieldType widerType(std::optional<TFieldType> a, TFieldType b)
{
    if (!a || *a == b)
        return b;
    const auto numeric = [](TFieldType t) { return t == TFieldType::ftInteger || t == TFieldType::ftFloat; };
    return numeric(*a) && numeric(b) ? TFieldType::ftFloat : TFieldType::ftString;
}
} // namespace

TQuery::TQuery(QObject* owner) : TDataSet(owner) {}

TQuery::~TQuery() = default;

QString TQuery::tableKey() const
{
    return m_updateObject ? TTableDef::SqlNameOf(m_updateObject->TableName) : QString();
}

void TQuery::SetSQL(const QString& text)
{
    Close();
    m_sql = text;
    QList<TParam> params;
    for (const QString& n : scanParams(text)) {
        TParam p;
        p.Name = n;
        // Keep values already given to a parameter of the same name.
        for (const TParam& old : m_params)
            if (old.Name.compare(n, Qt::CaseInsensitive) == 0)
                p = old;
        params << p;
    }
    m_params = params;
}

TParam& TQuery::Params(int index)
{
    if (index < 0 || index >= m_params.size())
        DataSetError(this, QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_params[index];
}

TParam& TQuery::ParamByName(const QString& name)
{
    for (TParam& p : m_params)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    DataSetError(this, QStringLiteral("Parameter '%1' not found").arg(name));
}

void TQuery::bindParams(sql::Statement& st) const
{
    for (int i = 1; i <= st.ParameterCount(); ++i) {
        const QString name = st.ParameterName(i);
        const TParam* given = nullptr;
        for (const TParam& p : m_params) {
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
                given = p.HasValue() ? &p : nullptr;
                break;
            }
        }
        // Running with null in place of a forgotten value would quietly find or change the
        // wrong rows.
        if (!given)
            DataSetError(this, QStringLiteral("Parameter '%1' has no value").arg(name.isEmpty() ? QString::number(i) : name));
        st.Bind(i, sql::ToStorage(given->Value, given->DataType));
    }
}

bool TQuery::CanModify() const
{
    return !ReadOnly() && CachedUpdates() && m_updateObject;
}

void TQuery::doOpen()
{
    if (m_sql.trimmed().isEmpty())
        DataSetError(this, QStringLiteral("No SQL statement available"));
    sql::Statement& st = Database()->PreparedQuery(m_sql, objectName());
    const auto reset = qScopeGuard([&st] { st.Reset(); });
    if (st.ColumnCount() == 0)
        DataSetError(this, QStringLiteral("The SQL statement returns no result set"));
    bindParams(st);
    m_columns.clear();
    for (int i = 0; i < st.ColumnCount(); ++i) {
        TFieldDef f;
        f.Name = st.ColumnName(i);
        if (!sql::ParseColumnDecl(st.ColumnDeclType(i), &f.DataType, &f.Size)) {
            f.DataType = TFieldType::ftString;
            f.Size = 0;
        }
        // A declared field object fixes the type (and brings its settings).
        for (const TFieldDef& d : DeclaredFields())
            if (d.Name.compare(f.Name, Qt::CaseInsensitive) == 0)
                f = d;
        m_columns << f;
    }
    QVector<TRecord> raw;
    while (st.Step()) {
        TRecord r(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            r[i] = st.Value(i);
        raw << r;
    }
    // A computed column has no declared type: its values decide it, nulls aside, so that one
    // row without a value or with a whole number does not turn 62.5 into 63 or into a text.
    if (DeclaredFields().isEmpty()) {
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!st.ColumnDeclType(i).isEmpty())
                continue;
            std::optional<TFieldType> type;
            for (const TRecord& r : raw)
                if (!r[i].isNull())
                    type = widerType(type, sql::StoredType(r[i]));
            m_columns[i].DataType = type.value_or(TFieldType::ftString);
        }
    }
    m_data.clear();
    m_deleted.clear();
    for (TRecord& r : raw) {
        for (int i = 0; i < m_columns.size(); ++i)
            r[i] = sql::FromStorage(r[i], m_columns[i].DataType);
        m_data << r;
    }
}

void TQuery::doClose()
{
    m_data.clear();
    m_deleted.clear();
}

void TQuery::storedRows(const QVector<int>& columns, const std::function<void(RowEntry&)>& take)
{
    for (int i = 0; i < m_data.size(); ++i) {
        if (m_deleted.contains(qint64(i) + 1))
            continue;
        RowEntry e{qint64(i) + 1, {}, columns.isEmpty() ? TRecord() : m_data[i]};
        take(e);
    }
}

TRecord TQuery::fetchStored(qint64 id)
{
    if (id < 1 || id > m_data.size())
        DataSetError(this, QStringLiteral("Record not found"));
    return m_data[int(id - 1)];
}

void TQuery::runUpdate(UpdateKind kind, const QString& text, const TRecord& oldValues, const TRecord& values)
{
    if (text.trimmed().isEmpty())
        DataSetError(this, QStringLiteral("No SQL statement available"));
    sql::Statement st(Database()->Handle(), text, objectName());
    for (int i = 1; i <= st.ParameterCount(); ++i) {
        QString name = st.ParameterName(i);
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        if (old)
            name = name.mid(4);
        const int c = columnIndex(name);
        if (c < 0)
            DataSetError(this, QStringLiteral("Field '%1' not found").arg(name));
        st.Bind(i, sql::ToStorage(old ? oldValues.value(c) : values.value(c), m_columns[c].DataType));
    }
    st.Exec();
    m_rowsAffected = sqlite3_changes(Database()->Handle());
    // A statement that met no row did not do what was asked: the row is gone or was changed
    // by another workstation since it was read.
    if (m_rowsAffected == 0) {
        const QString table = m_updateObject && !m_updateObject->TableName.isEmpty() ? m_updateObject->TableName : objectName();
        if (kind == UpdateKind::Delete)
            throw EDBEngineError(DbiErr::RecordDeleted, QStringLiteral("Record/Key deleted.\nTable: %1").arg(table), 0, {}, table);
        throw EDBEngineError(DbiErr::RecordChanged,
                             QStringLiteral("Couldn't perform the edit because another user changed the record.\nTable: %1").arg(table),
                             0, {}, table);
    }
}

// The stored* writes run only from ApplyUpdates. The rows in memory change in
// updatesCommitted, once the applied log is committed: an apply that fails or is rolled back
// with the caller's transaction leaves them as read, and the log still holds the changes.
qint64 TQuery::storedInsert(TRecord& values)
{
    if (!m_updateObject)
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    runUpdate(UpdateKind::Insert, m_updateObject->InsertSQL, TRecord(m_columns.size()), values);
    return 0; // no row of the result to hide until the commit
}

void TQuery::storedUpdate(qint64, const TRecord& oldValues, TRecord& values, const QVector<bool>&)
{
    if (!m_updateObject)
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    runUpdate(UpdateKind::Modify, m_updateObject->ModifySQL, oldValues, values);
}

void TQuery::storedDelete(qint64, const TRecord& oldValues)
{
    if (!m_updateObject)
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    runUpdate(UpdateKind::Delete, m_updateObject->DeleteSQL, oldValues, oldValues);
}

bool TQuery::updatesCommitted(const std::map<qint64, CachedChange>& log)
{
    std::vector<const CachedChange*> inserts;
    for (const auto& [id, ch] : log) {
        const bool stored = id >= 1 && id <= m_data.size();
        switch (ch.status) {
        case TUpdateStatus::usModified:
            if (stored)
                m_data[int(id - 1)] = ch.newValues;
            break;
        case TUpdateStatus::usDeleted:
            if (stored)
                m_deleted.insert(id);
            break;
        case TUpdateStatus::usInserted: inserts.push_back(&ch); break;
        default: break;
        }
    }
    // New rows after the ones read, in the order they were made (cache ids count down).
    std::reverse(inserts.begin(), inserts.end());
    for (const CachedChange* ch : inserts)
        m_data << ch->newValues;
    return true;
}

void TQuery::ExecSQL()
{
    if (!Database() || !Database()->Connected())
        DataSetError(this, QStringLiteral("The database is not connected"));
    sql::Statement st(Database()->Handle(), m_sql, objectName());
    bindParams(st);
    Database()->TakeChangedTables();
    st.Exec();
    m_rowsAffected = sqlite3_changes(Database()->Handle());
    // The datasets on the tables the statement wrote show the rows as they are now.
    for (const QString& table : Database()->TakeChangedTables())
        Database()->NotifyTableChanged(table, this);
}
