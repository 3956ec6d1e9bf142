#include "Table.h"
#include "Collation.h"
#include "DataSource.h"

#include <QScopeGuard>
#include <sqlite3.h>

// Follows the master's data source and re-ranges the detail when the master's row changes.
class TMasterLink : public TDataLink
{
public:
    explicit TMasterLink(TTable* detail) : m_detail(detail) {}
    void DataEvent(TDataEvent event, TField* field) override
    {
        switch (event) {
        case TDataEvent::deDataSetChange:
        case TDataEvent::deDataSetScroll:
        case TDataEvent::deRecordChange:
        case TDataEvent::deUpdateState: m_detail->MasterChanged(); break;
        case TDataEvent::deFieldChange:
            // A master key typed in while the master is edited moves the detail along.
            if (field && m_detail->MasterFields().split(QLatin1Char(';')).contains(field->FieldName(), Qt::CaseInsensitive))
                m_detail->MasterChanged();
            break;
        default: break;
        }
    }

private:
    TTable* m_detail;
};

TTable::TTable(QObject* owner) : TDataSet(owner), m_masterLink(std::make_unique<TMasterLink>(this)) {}

TTable::~TTable()
{
    m_masterLink.reset();
}

QString TTable::DisplayName() const
{
    return m_tableName.isEmpty() ? objectName() : m_tableName;
}

QString TTable::sqlTable() const
{
    return m_sqlTable;
}

QString TTable::tableKey() const
{
    return sqlTable();
}

bool TTable::ReadsTable(const QString& t) const
{
    return sqlTable().compare(t, Qt::CaseInsensitive) == 0;
}

void TTable::SetTableName(const QString& name)
{
    if (Active())
        DataSetError(this, QStringLiteral("Cannot perform this operation on an open dataset"));
    m_tableName = name;
    m_sqlTable = TTableDef::SqlNameOf(name);
}

// ---------------------------------------------------------------------------------------------

void TTable::doOpen()
{
    if (m_tableName.isEmpty())
        DataSetError(this, QStringLiteral("Missing TableName property"));
    // A table made by another tool or an older version gets its row identity and fold keys.
    Database()->EnsureCurrentLayout(m_tableName);
    m_stored = Database()->StoredTableDef(m_tableName);
    m_columns = m_stored.Fields;
    // A field object must match the stored field: name, type and size.
    for (const TFieldDef& d : DeclaredFields()) {
        const TFieldDef* s = m_stored.Field(d.Name);
        if (!s)
            throw EDBEngineError(DbiErr::FieldNotFound, QStringLiteral("%1: Field '%2' not found").arg(m_tableName, d.Name), 0,
                                 {}, m_tableName);
        if (!s->sameStorage(d))
            throw EDBEngineError(DbiErr::FieldMismatch,
                                 QStringLiteral("%1: Type mismatch for field '%2', expecting: %3 actual: %4")
                                     .arg(m_tableName, d.Name, FieldTypeCode(d.DataType, d.Size),
                                          FieldTypeCode(s->DataType, s->Size)),
                                 0, {}, m_tableName);
    }
    // Settings come from the declared field objects; storage from the file.
    for (TFieldDef& c : m_columns) {
        for (const TFieldDef& d : DeclaredFields())
            if (d.Name.compare(c.Name, Qt::CaseInsensitive) == 0) {
                const QString stored = c.Name;
                c = d;
                c.Name = stored;
            }
    }
    m_folded = QVector<bool>(m_columns.size(), false);
    for (const QString& f : sql::FoldedFields(m_stored))
        m_folded[columnIndex(f)] = true;
    resolveOrder();
    resolveLinks();
    m_fetch.reset();
    m_statements.clear();
    m_writes.clear();
    m_haveMasterKey = false;
}

void TTable::forgetRuns()
{
    m_runs[0].reset();
    m_runs[1].reset();
    m_rowsSql.clear();
    m_rowsSqlFilter.clear();
    m_rowsSqlBinds.clear();
}

void TTable::doClose()
{
    forgetRuns();
    m_fetch.reset();
    m_statements.clear();
    m_writes.clear();
    m_haveMasterKey = false;
}

QList<TIndexDef> TTable::IndexDefs()
{
    if (Active())
        return m_stored.Indexes;
    return Database()->StoredTableDef(m_tableName).Indexes;
}

TTableDef TTable::StoredDef()
{
    return Database()->StoredTableDef(m_tableName);
}

QStringList TTable::IndexFieldList() const
{
    QStringList out;
    for (const OrderColumn& o : m_order)
        out << m_columns[o.column].Name;
    return out;
}

void TTable::resolveOrder()
{
    forgetRuns();
    m_order.clear();
    const TIndexDef* index = nullptr;
    QStringList fields;
    if (!m_indexFieldNames.isEmpty()) {
        fields = m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& f : fields)
            f = f.trimmed();
        // The index whose leading fields are these gives the order (the primary first).
        QList<const TIndexDef*> candidates;
        if (const TIndexDef* p = m_stored.PrimaryIndex())
            candidates << p;
        for (const TIndexDef& i : m_stored.Indexes)
            if (!i.Primary)
                candidates << &i;
        for (const TIndexDef* c : candidates) {
            if (c->Fields.size() < fields.size())
                continue;
            bool match = true;
            for (int k = 0; k < fields.size() && match; ++k)
                match = c->Fields[k].compare(fields[k], Qt::CaseInsensitive) == 0;
            if (match) {
                index = c;
                break;
            }
        }
        if (index)
            fields = index->Fields;
    } else if (!m_indexName.isEmpty()) {
        index = m_stored.Index(m_indexName);
        if (!index || index->Primary)
            throw EDBEngineError(DbiErr::IndexNotFound,
                                 QStringLiteral("%1: Index not found: '%2'").arg(m_tableName, m_indexName), 0, {},
                                 m_tableName);
        fields = index->Fields;
    } else if (const TIndexDef* p = m_stored.PrimaryIndex()) {
        index = p;
        fields = p->Fields;
    }
    for (const QString& f : fields) {
        const int c = columnIndex(f);
        if (c < 0)
            throw EDBEngineError(DbiErr::FieldNotFound, QStringLiteral("%1: Field '%2' not found").arg(m_tableName, f), 0,
                                 {}, m_tableName);
        const bool ci = index && index->CaseInsensitive && IsTextType(m_columns[c].DataType);
        m_order.append({c, ci});
    }
}

void TTable::SetIndexName(const QString& name)
{
    if (name == m_indexName && m_indexFieldNames.isEmpty())
        return;
    switchOrder(name, QString());
}

void TTable::SetIndexFieldNames(const QString& names)
{
    switchOrder(QString(), names);
}

// Takes the new order, or, when it cannot be taken (an unknown index, a read that fails), keeps
// the old one with the rows shown as they were.
void TTable::switchOrder(const QString& indexName, const QString& indexFieldNames)
{
    if (Active())
        CheckBrowseMode();
    const QString oldName = m_indexName, oldFields = m_indexFieldNames;
    const QVector<OrderColumn> oldOrder = m_order;
    const QVector<LinkPair> oldLinks = m_links;
    m_indexName = indexName;
    m_indexFieldNames = indexFieldNames;
    if (!Active())
        return;
    try {
        resolveOrder();
        resolveLinks();
        rebuildRows(currentId(), -1);
    } catch (...) {
        m_indexName = oldName;
        m_indexFieldNames = oldFields;
        m_order = oldOrder;
        m_links = oldLinks;
        throw;
    }
    dataEvent(TDataEvent::deDataSetChange);
}

// ---------------------------------------------------------------------------------------------
// Master/detail

TDataSource* TTable::MasterSource() const
{
    return m_masterLink->DataSource();
}

void TTable::SetMasterSource(TDataSource* source)
{
    m_masterLink->SetDataSource(source);
    m_haveMasterKey = false;
    if (Active()) {
        resolveLinks();
        MasterChanged();
    }
}

void TTable::SetMasterFields(const QString& fields)
{
    m_masterFields = fields;
    m_haveMasterKey = false;
    if (Active()) {
        resolveLinks();
        MasterChanged();
    }
}

void TTable::resolveLinks()
{
    forgetRuns();
    m_links.clear();
    if (!MasterSource() || m_masterFields.isEmpty())
        return;
    const QStringList master = m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList detail = m_indexFieldNames.isEmpty() ? IndexFieldList()
                                                     : m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (detail.size() < master.size())
        DataSetError(this, QStringLiteral("The detail index has fewer fields than MasterFields '%1'").arg(m_masterFields));
    for (int i = 0; i < master.size(); ++i) {
        const int c = columnIndex(detail[i].trimmed());
        if (c < 0)
            DataSetError(this, QStringLiteral("Field '%1' not found").arg(detail[i]));
        m_links.append({c, master[i].trimmed()});
    }
}

bool TTable::masterValues(QVariantList* values) const
{
    TDataSource* src = MasterSource();
    TDataSet* master = src ? src->DataSet() : nullptr;
    if (!master || !master->Active())
        return false;
    for (const LinkPair& l : m_links) {
        const QVariant v = master->FieldByName(l.masterField)->Value();
        if (!v.isValid() || v.isNull())
            return false;
        values->append(v);
    }
    return true;
}

void TTable::MasterChanged()
{
    if (!Active() || m_links.isEmpty())
        return;
    QVariantList key;
    const bool have = masterValues(&key);
    if (have == m_haveMasterKey && key == m_lastMasterKey)
        return;
    TDataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr;
    if ((!master || !master->Active()) && State() != TDataSetState::dsBrowse)
        return; // the master is closing: a pending row is abandoned with this dataset, not posted
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    rebuildRows(0);
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterScroll)
        AfterScroll(this);
}

bool TTable::inRange(const TRecord& values) const
{
    if (m_links.isEmpty())
        return true;
    QVariantList key;
    if (!masterValues(&key))
        return false;
    for (int i = 0; i < m_links.size(); ++i) {
        const TFieldType type = m_columns[m_links[i].detailColumn].DataType;
        const QVariant want = sql::FromStorage(sql::ToStorage(key[i], type), type);
        if (compareValues(values.value(m_links[i].detailColumn), want, false))
            return false;
    }
    return true;
}

bool TTable::canInsert() const
{
    // A detail row needs its master's row: without one it would be stored out of every range.
    QVariantList key;
    return m_links.isEmpty() || masterValues(&key);
}

void TTable::initNewRecord(TRecord& values)
{
    // An appended detail row takes the master's key before OnNewRecord runs.
    QVariantList key;
    if (m_links.isEmpty() || !masterValues(&key))
        return;
    for (int i = 0; i < m_links.size(); ++i) {
        TField* f = nullptr;
        for (TField* x : Fields())
            if (x->FieldNo() == m_links[i].detailColumn)
                f = x;
        if (f)
            f->SetValue(key[i]);
        else
            values[m_links[i].detailColumn] = key[i];
    }
}

// ---------------------------------------------------------------------------------------------
// Storage

QString TTable::orderColumnSql(const OrderColumn& o) const
{
    const QString name = m_columns[o.column].Name;
    return sql::Quote(folds(o) ? sql::kFoldPrefix + name : name);
}

bool TTable::folds(const OrderColumn& o) const
{
    return o.caseInsensitive && m_folded.value(o.column);
}

// The sort key part of a folded order column whose stored text is utf8: the program's fold of
// it, which is the database's; text that is not whole UTF-8 takes the database's own.
void TTable::appendFoldKey(qint64 id, const OrderColumn& o, const QByteArray& utf8, QByteArray* key)
{
    const QString text = QString::fromUtf8(utf8);
    if (text.toUtf8() == utf8) {
        const QByteArray folded = FoldKey(text).toUtf8();
        sortkey::AppendText(key, folded.constData(), folded.size());
        return;
    }
    sql::Statement st(Database()->Handle(),
                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(orderColumnSql(o), sql::Quote(sqlTable()), sql::Quote(sql::kRowIdColumn)),
                      m_tableName);
    st.Bind(1, id);
    if (st.Step())
        st.AppendSortKey(0, key);
    else
        sortkey::AppendNull(key);
}

QVariant TTable::orderValue(const OrderColumn& o, const QVariant& value) const
{
    const QVariant stored = sql::ToStorage(value, m_columns[o.column].DataType);
    if (folds(o) && stored.typeId() == QMetaType::QString)
        return FoldKey(stored.toString());
    return stored;
}

QByteArray TTable::sortKey(const TRecord& values) const
{
    QByteArray key;
    for (const OrderColumn& o : m_order)
        sortkey::Append(&key, orderValue(o, values.value(o.column)));
    return key;
}

// The text that reads the rows shown, with these columns' values, and the filter's values it
// binds after the master fields': made again only when the columns, the order, the master
// fields or the filter change.
const QString& TTable::rowsSql(const QVector<int>& columns, QVariantList* filterBinds)
{
    const FilterExpression* filter = activeFilter();
    const QString filterText = filter ? Filter() : QString();
    if (!m_rowsSql.isEmpty() && columns == m_rowsSqlColumns && filterText == m_rowsSqlFilter) {
        *filterBinds = m_rowsSqlBinds;
        return m_rowsSql;
    }
    QStringList sel{sql::Quote(sql::kRowIdColumn)};
    for (const OrderColumn& o : m_order)
        sel << orderColumnSql(o);
    for (int c : columns)
        sel << sql::Quote(m_columns[c].Name);
    QStringList where;
    for (int i = 0; i < m_links.size(); ++i)
        where << QStringLiteral("%1 = ?%2").arg(sql::Quote(m_columns[m_links[i].detailColumn].Name)).arg(i + 1);
    // What SQL can decide of the filter is decided by SQL; the rows it lets through are
    // evaluated again with the filter's own columns.
    QVariantList binds;
    for (int i = 0; i < m_links.size(); ++i)
        binds << QVariant();
    const QString condition = filter ? filter->SqlCondition(
                                           [this](const QString& field, QString* column, TFieldType* type) {
                                               const int c = columnIndex(field);
                                               if (c < 0)
                                                   return false;
                                               *column = sql::Quote(m_columns[c].Name);
                                               *type = m_columns[c].DataType;
                                               return true;
                                           },
                                           &binds)
                                     : QString();
    if (!condition.isEmpty())
        where << condition;
    binds.remove(0, m_links.size());
    m_rowsSql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                    .arg(sel.join(QStringLiteral(", ")), sql::Quote(sqlTable()),
                         where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                         orderSql(false));
    m_rowsSqlColumns = columns;
    m_rowsSqlFilter = filterText;
    m_rowsSqlBinds = binds;
    *filterBinds = binds;
    return m_rowsSql;
}

void TTable::storedRows(const QVector<int>& columns, const std::function<void(RowEntry&)>& take)
{
    QVariantList key;
    if (!m_links.isEmpty()) {
        const bool have = masterValues(&key);
        m_haveMasterKey = have;
        m_lastMasterKey = key;
        if (!have)
            return;
    }
    // Prepared once per text (the values are bound), and reset however the reading ends: a
    // statement left mid-way would keep the file's read lock.
    QVariantList filterBinds;
    sql::Statement& st = statement(rowsSql(columns, &filterBinds));
    const auto reset = qScopeGuard([&st] { st.Reset(); });
    int n = 0;
    for (int i = 0; i < m_links.size(); ++i)
        st.Bind(++n, sql::ToStorage(key[i], m_columns[m_links[i].detailColumn].DataType));
    for (const QVariant& v : std::as_const(filterBinds))
        st.Bind(++n, v);
    const int firstValue = 1 + int(m_order.size());
    // One entry for all the rows: a row costs no allocation of its own on the way.
    RowEntry e{0, {}, {}};
    if (!columns.isEmpty())
        e.values = TRecord(m_columns.size());
    while (st.Step()) {
        e.id = st.Int64(0);
        e.key.truncate(0);
        for (int k = 0; k < m_order.size(); ++k)
            st.AppendSortKey(1 + k, &e.key);
        for (int k = 0; k < columns.size(); ++k)
            e.values[columns[k]] = st.Value(firstValue + k, m_columns[columns[k]].DataType);
        take(e);
    }
}

TRecord TTable::readRow(sql::Statement& st, int first) const
{
    TRecord r(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        r[i] = st.Value(first + i, m_columns[i].DataType);
    return r;
}

TRecord TTable::fetchStored(qint64 id)
{
    if (!m_fetch) {
        QStringList cols;
        for (const TFieldDef& c : m_columns)
            cols << sql::Quote(c.Name);
        m_fetch = std::make_unique<sql::Statement>(
            Database()->Handle(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(cols.join(QStringLiteral(", ")), sql::Quote(sqlTable()), sql::Quote(sql::kRowIdColumn)),
            m_tableName);
    }
    m_fetch->Reset();
    m_fetch->Bind(1, id);
    bool found = false;
    TRecord r;
    try {
        found = m_fetch->Step();
        if (found)
            r = readRow(*m_fetch, 0);
    } catch (...) {
        m_fetch->Reset();
        throw;
    }
    m_fetch->Reset();
    if (!found)
        throw EDBEngineError(DbiErr::RecordDeleted,
                             QStringLiteral("Record/Key deleted.\nTable: %1").arg(m_tableName), 0, {}, m_tableName);
    return r;
}

// Rows one by one under one read transaction: one lock for the lot, not one a row.
void TTable::fetchBlock(const QVector<qint64>& ids, QHash<qint64, TRecord>* out)
{
    if (ids.size() > 1)
        Database()->ReadTogether([&] { TDataSet::fetchBlock(ids, out); });
    else
        TDataSet::fetchBlock(ids, out);
}

// A run of rows in the index's order is read as SQLite reads an index: from the first row's key
// on, in one statement.
void TTable::fetchRun(const QVector<qint64>& ids, const QByteArray& startKey, int step, int span, QHash<qint64, TRecord>* out)
{
    QVariantList start;
    bool seekable = ids.size() > 4 && ids.first() > 0 && sortkey::Decode(startKey, &start) && start.size() == m_order.size();
    for (const QVariant& v : start)
        seekable = seekable && !v.isNull(); // NULL compares to nothing in SQL
    if (!seekable) {
        fetchBlock(ids, out);
        return;
    }
    QVariantList links;
    if (!m_links.isEmpty() && !masterValues(&links)) {
        fetchBlock(ids, out);
        return;
    }
    sql::Statement& st = runStatement(step);
    int k = 1;
    for (int i = 0; i < m_links.size(); ++i)
        st.Bind(k++, sql::ToStorage(links[i], m_columns[m_links[i].detailColumn].DataType));
    for (const QVariant& v : start)
        st.Bind(k++, v);
    st.Bind(k++, ids.first());
    st.Bind(k++, qlonglong(span + std::max(2, span / 4))); // room for rows others added in between
    QVector<qint64> missing;
    try {
        // Rows met on the way that were not asked for are known elsewhere (a cache, another
        // workstation's new row): taking them too is harmless.
        while (st.Step())
            out->insert(st.Int64(0), readRow(st, 1));
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
    // Rows not met on the way were deleted or moved by another workstation: asked one by one.
    for (qint64 id : ids)
        if (!out->contains(id))
            missing << id;
    if (!missing.isEmpty())
        fetchBlock(missing, out);
}

// The statement that reads a run of rows in the order shown, from a row's key on (step 1) or
// back from it (step -1): master fields, the key's values, the row id, how many rows.
sql::Statement& TTable::runStatement(int step)
{
    std::unique_ptr<sql::Statement>& slot = m_runs[step < 0 ? 1 : 0];
    if (!slot) {
        QStringList key, order, sel{sql::Quote(sql::kRowIdColumn)}, where;
        for (const OrderColumn& o : m_order)
            key << orderColumnSql(o);
        key << sql::Quote(sql::kRowIdColumn);
        for (const QString& k : key)
            order << k + (step < 0 ? QStringLiteral(" DESC") : QString());
        for (const TFieldDef& c : m_columns)
            sel << sql::Quote(c.Name);
        int n = 0;
        for (const LinkPair& l : m_links)
            where << QStringLiteral("%1 = ?%2").arg(sql::Quote(m_columns[l.detailColumn].Name)).arg(++n);
        QStringList marks;
        for (int i = 0; i < key.size(); ++i)
            marks << QStringLiteral("?%1").arg(++n);
        where << QStringLiteral("(%1) %2 (%3)").arg(key.join(QStringLiteral(", ")), step < 0 ? QStringLiteral("<=") : QStringLiteral(">="),
                                                  marks.join(QStringLiteral(", ")));
        slot = std::make_unique<sql::Statement>(
            Database()->Handle(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?%5")
                .arg(sel.join(QStringLiteral(", ")), sql::Quote(sqlTable()), where.join(QStringLiteral(" AND ")),
                     order.join(QStringLiteral(", ")))
                .arg(n + 1),
            m_tableName);
    }
    slot->Reset();
    return *slot;
}

namespace {
// A statement kept prepared under its key (at most 32 of them), reset for its next run.
template<typename K, typename T>
sql::Statement& kept(std::map<K, std::unique_ptr<sql::Statement>>& statements, const K& key, T&& text, sqlite3* db, const QString& table)
{
    auto it = statements.find(key);
    if (it == statements.end()) {
        if (statements.size() >= 32)
            statements.clear();
        it = statements.emplace(key, std::make_unique<sql::Statement>(db, text(), table)).first;
    }
    it->second->Reset();
    return *it->second;
}
} // namespace

// Statements are prepared once per text: preparing one over a table whose key columns the
// database generates costs more than running it.
sql::Statement& TTable::statement(const QString& text)
{
    return kept(m_statements, text, [&] { return text; }, Database()->Handle(), m_tableName);
}

// The writes are found by what they write, so that a wide table's text is built once too.
sql::Statement& TTable::writeStatement(char kind, const QVector<bool>& columns, const std::function<QString()>& text)
{
    QByteArray key(columns.size() + 1, '0');
    key[0] = kind;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i])
            key[i + 1] = '1';
    return kept(m_writes, key, text, Database()->Handle(), m_tableName);
}

void TTable::checkWritable() const
{
    if (!CanModify() || m_stored.ReadOnly)
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
}

namespace {
// Whether the stored row still holds what was read, in the columns that matter (every column
// when `only` is empty).
bool sameStored(const TRecord& now, const TRecord& read, const QList<TFieldDef>& columns, const QVector<bool>& only)
{
    for (int i = 0; i < columns.size(); ++i)
        if ((only.isEmpty() || only.value(i))
            && sql::ToStorage(now.value(i), columns[i].DataType) != sql::ToStorage(read.value(i), columns[i].DataType))
            return false;
    return true;
}

// Values as a read gives them back.
void normalize(TRecord& values, const QList<TFieldDef>& columns)
{
    values.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        values[i] = sql::FromStorage(sql::ToStorage(values[i], columns[i].DataType), columns[i].DataType);
}
} // namespace

// Raises the class library's errors, with nothing written, when the row is gone or another
// workstation changed what this write relies on: its key and the columns it changes (an
// update), or any column (a delete removes the row as it was read).
TRecord TTable::checkStillAsRead(qint64 id, const TRecord& oldValues, const QVector<bool>& columns)
{
    TRecord now = fetchStored(id);
    if (!sameStored(now, oldValues, m_columns, columns))
        throw EDBEngineError(DbiErr::RecordChanged,
                             QStringLiteral("Couldn't perform the edit because another user changed the record.\nTable: %1")
                                 .arg(m_tableName),
                             0, {}, m_tableName);
    return now;
}

qint64 TTable::storedInsert(TRecord& values)
{
    checkWritable();
    sqlite3* db = Database()->Handle();
    qint64 id = 0;
    auto insert = [&] {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].DataType == TFieldType::ftAutoInc && (values[i].isNull() || !values[i].isValid()))
                values[i] = int(sql::ReserveAutoInc(db, sqlTable(), m_columns[i].Name));
        QVector<bool> filled(m_columns.size(), false);
        QVariantList binds;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (values[i].isNull() || !values[i].isValid())
                continue;
            filled[i] = true;
            binds << sql::ToStorage(values[i], m_columns[i].DataType);
        }
        sql::Statement& st = writeStatement('I', filled, [&] {
            QStringList cols, params;
            for (int i = 0; i < m_columns.size(); ++i)
                if (filled[i]) {
                    cols << sql::Quote(m_columns[i].Name);
                    params << QStringLiteral("?%1").arg(cols.size());
                }
            return cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sql::Quote(sqlTable()))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(sql::Quote(sqlTable()), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        });
        for (int i = 0; i < binds.size(); ++i)
            st.Bind(i + 1, binds[i]);
        st.Exec();
        st.Reset();
        id = sqlite3_last_insert_rowid(db);
    };
    values.resize(m_columns.size());
    const TRecord given = values;
    bool numbered = false;
    for (const TFieldDef& c : m_columns)
        numbered = numbered || c.DataType == TFieldType::ftAutoInc;
    try {
        // A number and its row are taken together, under the write lock.
        if (numbered)
            Database()->Atomically(insert);
        else
            insert();
    } catch (...) {
        values = given;
        throw;
    }
    normalize(values, m_columns);
    return id;
}

void TTable::storedUpdate(qint64 id, const TRecord& oldValues, TRecord& values, const QVector<bool>& changed)
{
    checkWritable();
    QVector<bool> written(m_columns.size(), false);
    QVariantList binds{QVariant(id)};
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!changed.value(i))
            continue;
        written[i] = true;
        binds << sql::ToStorage(values.value(i), m_columns[i].DataType);
    }
    if (binds.size() == 1)
        return;
    // The row must still be the one read: its key as read (a row given another key, or another
    // row put under its row id by another tool, is not the row the user edited) and the columns
    // this write changes.
    QVector<bool> checked = changed;
    checked.resize(m_columns.size());
    if (const TIndexDef* primary = m_stored.PrimaryIndex())
        for (const QString& f : primary->Fields)
            if (const int c = columnIndex(f); c >= 0)
                checked[c] = true;
    TRecord stored;
    Database()->Atomically([&] {
        stored = checkStillAsRead(id, oldValues, checked);
        sql::Statement& st = writeStatement('U', written, [&] {
            QStringList sets;
            for (int i = 0; i < m_columns.size(); ++i)
                if (written[i])
                    sets << QStringLiteral("%1 = ?%2").arg(sql::Quote(m_columns[i].Name)).arg(sets.size() + 2);
            return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?1")
                .arg(sql::Quote(sqlTable()), sets.join(QStringLiteral(", ")), sql::Quote(sql::kRowIdColumn));
        });
        for (int i = 0; i < binds.size(); ++i)
            st.Bind(i + 1, binds[i]);
        st.Exec();
        st.Reset();
    });
    // The row as it now stands: what other workstations changed in the other columns, and this
    // write's columns.
    for (int i = 0; i < m_columns.size(); ++i)
        if (changed.value(i))
            stored[i] = values.value(i);
    values = stored;
    normalize(values, m_columns);
}

void TTable::storedDelete(qint64 id, const TRecord& oldValues)
{
    checkWritable();
    Database()->Atomically([&] {
        checkStillAsRead(id, oldValues, {});
        sql::Statement& st = writeStatement('D', {}, [&] {
            return QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(sql::Quote(sqlTable()), sql::Quote(sql::kRowIdColumn));
        });
        st.Bind(1, id);
        st.Exec();
        st.Reset();
    });
}

bool TTable::storedCandidates(const QVector<int>& cols, const QVariantList& values, unsigned options, const TakeRow& take,
                              bool* ordered)
{
    QStringList where;
    QVariantList binds;
    auto bind = [&binds](const QVariant& v) {
        binds << v;
        return QStringLiteral("?%1").arg(binds.size());
    };
    for (int k = 0; k < cols.size(); ++k) {
        const int c = cols[k];
        const QVariant& w = values[k];
        const TFieldType type = m_columns[c].DataType;
        const QString col = sql::Quote(m_columns[c].Name);
        if (!w.isValid() || w.isNull() || (w.typeId() == QMetaType::QString && w.toString().isEmpty())) {
            where << col + QStringLiteral(" IS NULL");
            continue;
        }
        bool ok = true;
        switch (type) {
        case TFieldType::ftString:
        case TFieldType::ftMemo:
            if ((options & loCaseInsensitive) && m_folded.value(c)) {
                const QString fold = sql::Quote(sql::kFoldPrefix + m_columns[c].Name);
                if (options & loPartialKey) {
                    where << QStringLiteral("%1 >= %2").arg(fold, bind(FoldPrefixLow(w.toString())));
                    const QString high = FoldPrefixHigh(w.toString());
                    if (!high.isEmpty())
                        where << QStringLiteral("%1 < %2").arg(fold, bind(high));
                } else {
                    where << QStringLiteral("%1 = %2").arg(fold, bind(FoldKey(w.toString())));
                }
            } else if (!(options & (loCaseInsensitive | loPartialKey))) {
                where << QStringLiteral("%1 = %2").arg(col, bind(w.toString()));
            }
            break;
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftAutoInc:
        case TFieldType::ftFloat: {
            const double d = w.toDouble(&ok);
            if (!ok)
                return true; // no number matches a text that is none
            where << QStringLiteral("%1 = %2").arg(col, bind(d));
            break;
        }
        case TFieldType::ftBoolean: where << QStringLiteral("%1 = %2").arg(col, bind(qlonglong(w.toBool() ? 1 : 0))); break;
        case TFieldType::ftDate: {
            const QDate d = w.typeId() == QMetaType::QDate ? w.toDate() : QDate::fromString(w.toString(), Qt::ISODate);
            if (d.isValid())
                where << QStringLiteral("%1 = %2").arg(col, bind(d.toString(Qt::ISODate)));
            break;
        }
        default: break;
        }
    }
    // Nothing narrows the rows down: every row in range, in order, up to the first that matches.
    *ordered = where.isEmpty();
    QVariantList key;
    if (!m_links.isEmpty() && !masterValues(&key))
        return true;
    for (int i = 0; i < m_links.size(); ++i)
        where << QStringLiteral("%1 = %2").arg(sql::Quote(m_columns[m_links[i].detailColumn].Name),
                                             bind(sql::ToStorage(key[i], m_columns[m_links[i].detailColumn].DataType)));
    QString text = QStringLiteral("SELECT %1 FROM %2").arg(searchColumnsSql(), sql::Quote(sqlTable()));
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (*ordered)
        text += QStringLiteral(" ORDER BY ") + orderSql(false);
    readSearchRows(statement(text), binds, take);
    return true;
}

// The columns a search reads: the row id, the order's values, every column. A fold key of a
// text is made here from the text: the database's generated column costs far more than the
// read (it reads as null then; other values keep the database's key).
QString TTable::searchColumnsSql() const
{
    QStringList sel{sql::Quote(sql::kRowIdColumn)};
    for (const OrderColumn& o : m_order)
        sel << (folds(o) ? QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN NULL ELSE %2 END")
                               .arg(sql::Quote(m_columns[o.column].Name), orderColumnSql(o))
                         : orderColumnSql(o));
    for (const TFieldDef& c : m_columns)
        sel << sql::Quote(c.Name);
    return sel.join(QStringLiteral(", "));
}

// "k1, k2, ..., _id" in the order shown (descending: the other way).
QString TTable::orderSql(bool descending) const
{
    QStringList order;
    for (const OrderColumn& o : m_order)
        order << orderColumnSql(o) + (descending ? QStringLiteral(" DESC") : QString());
    order << sql::Quote(sql::kRowIdColumn) + (descending ? QStringLiteral(" DESC") : QString());
    return order.join(QStringLiteral(", "));
}

// Runs a search statement of searchColumnsSql's columns and hands its rows to take until it
// returns false; the statement is reset however the reading ends.
void TTable::readSearchRows(sql::Statement& st, const QVariantList& binds, const TakeRow& take)
{
    const auto reset = qScopeGuard([&st] { st.Reset(); });
    for (int i = 0; i < binds.size(); ++i)
        st.Bind(i + 1, binds[i]);
    const int firstValue = 1 + int(m_order.size());
    while (st.Step()) {
        RowEntry e{st.Int64(0), {}, {}};
        for (int k = 0; k < m_order.size(); ++k) {
            const int text = firstValue + m_order[k].column;
            if (folds(m_order[k]) && sqlite3_column_type(st.handle(), text) == SQLITE_TEXT)
                appendFoldKey(e.id, m_order[k], QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), text)),
                                                           sqlite3_column_bytes(st.handle(), text)),
                              &e.key);
            else
                st.AppendSortKey(1 + k, &e.key);
        }
        e.values = readRow(st, firstValue);
        if (!take(e))
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Key search

void TTable::SetKey()
{
    checkActive();
    CheckBrowseMode();
    m_keyBuffer = TRecord(m_columns.size());
    setState(TDataSetState::dsSetKey);
}

void TTable::EditKey()
{
    checkActive();
    CheckBrowseMode();
    if (m_keyBuffer.size() != m_columns.size())
        m_keyBuffer = TRecord(m_columns.size());
    setState(TDataSetState::dsSetKey);
}

namespace {
int assignedKeyCount(const TRecord& key, const QVector<int>& cols, int limit)
{
    int n = 0;
    for (int c : cols) {
        if (limit > 0 && n >= limit)
            break;
        if (!key.value(c).isValid())
            break;
        ++n;
    }
    return n;
}
} // namespace

// Leaves the SetKey state and finds the first row, in the order shown, whose key is not below
// the key buffer's assigned fields (count of them): the file's, as it holds it now, or the
// cache's. Nothing when no row is past the key, or no key field was assigned.
std::optional<TDataSet::Found> TTable::searchKey(int* count, bool* exact)
{
    checkActive();
    if (State() != TDataSetState::dsSetKey)
        DataSetError(this, QStringLiteral("Dataset not in SetKey state"));
    const TRecord key = m_keyBuffer;
    setState(TDataSetState::dsBrowse);
    QVector<int> cols;
    for (const OrderColumn& o : m_order)
        cols << o.column;
    *count = assignedKeyCount(key, cols, KeyFieldCount);
    *exact = false;
    if (*count == 0)
        return std::nullopt;
    QByteArray prefix;
    QVariantList from;
    for (int k = 0; k < *count; ++k) {
        from << orderValue(m_order[k], key.value(m_order[k].column));
        sortkey::Append(&prefix, from.last());
    }
    std::optional<Found> best;
    QVariantList binds;
    if (m_links.isEmpty() || masterValues(&binds)) {
        QStringList where, keyColumns, marks;
        for (int i = 0; i < m_links.size(); ++i) {
            binds[i] = sql::ToStorage(binds[i], m_columns[m_links[i].detailColumn].DataType);
            where << QStringLiteral("%1 = ?%2").arg(sql::Quote(m_columns[m_links[i].detailColumn].Name)).arg(i + 1);
        }
        for (int k = 0; k < *count; ++k) {
            keyColumns << orderColumnSql(m_order[k]);
            binds << from[k];
            marks << QStringLiteral("?%1").arg(binds.size());
        }
        where << QStringLiteral("(%1) >= (%2)").arg(keyColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        sql::Statement& st = statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                           .arg(searchColumnsSql(), sql::Quote(sqlTable()), where.join(QStringLiteral(" AND ")),
                                                orderSql(false)));
        readSearchRows(st, binds, [&](RowEntry& e) {
            if (cacheShows(e.id) || !shows(e.values))
                return true;
            best = Found{e.id, std::move(e.key), std::move(e.values), true};
            return false;
        });
    }
    for (const auto& [id, ch] : m_log) {
        if (ch.status == TUpdateStatus::usDeleted || !shows(ch.newValues))
            continue;
        QByteArray k = sortKey(ch.newValues);
        if (sortkey::Compare(k, prefix) >= 0 && (!best || TRowSet::less(k, id, best->key, best->id)))
            best = Found{id, std::move(k), ch.newValues, false};
    }
    *exact = best && best->key.startsWith(prefix);
    return best;
}

bool TTable::GotoKey()
{
    int count = 0;
    bool exact = false;
    const std::optional<Found> found = searchKey(&count, &exact);
    if (!exact) {
        loadCurrent();
        return false;
    }
    moveToFound(*found);
    return currentId() == found->id;
}

void TTable::GotoNearest()
{
    int count = 0;
    bool exact = false;
    const std::optional<Found> found = searchKey(&count, &exact);
    if (found) {
        moveToFound(*found);
        return;
    }
    // No key assigned: the first row; a key past the last row leaves the cursor on the last
    // row, at the end.
    if (count == 0)
        moveTo(0);
    else
        moveTo(rows().size() - 1, 1);
}

void TTable::moveToFound(const Found& found)
{
    bool changed = false;
    const int pos = takeFound(found, &changed);
    if (changed)
        dataEvent(TDataEvent::deDataSetChange);
    moveTo(pos);
}

bool TTable::FindKey(const QVariantList& values)
{
    SetKey();
    const QStringList fields = IndexFieldList();
    for (int i = 0; i < values.size() && i < fields.size(); ++i)
        FieldByName(fields[i])->SetValue(values[i]);
    return GotoKey();
}

void TTable::FindNearest(const QVariantList& values)
{
    SetKey();
    const QStringList fields = IndexFieldList();
    for (int i = 0; i < values.size() && i < fields.size(); ++i)
        FieldByName(fields[i])->SetValue(values[i]);
    GotoNearest();
}

// ---------------------------------------------------------------------------------------------
// Table operations

void TTable::CreateTable()
{
    if (Active())
        DataSetError(this, QStringLiteral("Cannot perform this operation on an open dataset"));
    TTableDef def = m_createDef;
    def.TableName = m_tableName;
    if (Database()->TableExists(m_tableName))
        Database()->DeleteTable(m_tableName); // the class library replaces an existing table
    Database()->CreateTable(def);
}

void TTable::DeleteTable()
{
    if (Active())
        DataSetError(this, QStringLiteral("Cannot perform this operation on an open dataset"));
    if (!Database()->TableExists(m_tableName))
        throw EDBEngineError(DbiErr::TableNotFound, QStringLiteral("Table does not exist: %1").arg(m_tableName), 0, {},
                             m_tableName);
    Database()->DeleteTable(m_tableName);
}

void TTable::EmptyTable()
{
    sql::Statement st(Database()->Handle(), QStringLiteral("DELETE FROM %1").arg(sql::Quote(sqlTable())), m_tableName);
    st.Exec();
    if (Active()) {
        rebuildRows(0);
        dataEvent(TDataEvent::deDataSetChange);
    }
    Database()->NotifyTableChanged(sqlTable(), this);
}

bool TTable::Exists()
{
    return Database() && Database()->Connected() && Database()->TableExists(m_tableName);
}
