#include "Table.h"
#include "Collation.h"
#include "DataSource.h"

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
    return TTableDef::SqlNameOf(m_tableName);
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
}

// ---------------------------------------------------------------------------------------------

void TTable::doOpen()
{
    if (m_tableName.isEmpty())
        DataSetError(this, QStringLiteral("Missing TableName property"));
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
    // Rows inserted by another SQLite tool have no folded key yet; without one they would sort
    // first and escape the case-insensitive unique indexes.
    if (m_folded.contains(true))
        Database()->Atomically([&] { sql::RefreshFoldColumns(Database()->Handle(), m_stored, true); });
    resolveOrder();
    resolveLinks();
    m_fetch.reset();
    m_haveMasterKey = false;
}

void TTable::doClose()
{
    m_fetch.reset();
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
    m_order.clear();
    m_orderSql.clear();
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
    const QString oldName = m_indexName, oldFields = m_indexFieldNames;
    m_indexName = name;
    m_indexFieldNames.clear();
    if (!Active())
        return;
    CheckBrowseMode();
    try {
        resolveOrder();
    } catch (...) {
        m_indexName = oldName;
        m_indexFieldNames = oldFields;
        resolveOrder();
        throw;
    }
    resolveLinks();
    rebuildRows(currentId(), -1);
    loadCurrent();
    dataEvent(TDataEvent::deDataSetChange);
}

void TTable::SetIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    m_indexName.clear();
    if (!Active())
        return;
    CheckBrowseMode();
    resolveOrder();
    resolveLinks();
    rebuildRows(currentId(), -1);
    loadCurrent();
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
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    rebuildRows(0);
    loadCurrent();
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterScroll)
        AfterScroll(this);
}

QVector<int> TTable::rangeColumns() const
{
    QVector<int> cols;
    for (const LinkPair& l : m_links)
        cols << l.detailColumn;
    return cols;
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

QString TTable::foldColumnSql(int column) const
{
    return sql::Quote(sql::kFoldPrefix + m_columns[column].Name);
}

QVector<TDataSet::RowEntry> TTable::storedRows(const QVector<int>& columns)
{
    QVector<RowEntry> out;
    QVariantList key;
    const bool linked = !m_links.isEmpty();
    if (linked) {
        const bool have = masterValues(&key);
        m_haveMasterKey = have;
        m_lastMasterKey = key;
        if (!have)
            return out;
    }
    QStringList sel{QStringLiteral("rowid")};
    for (int c : columns)
        sel << sql::Quote(m_columns[c].Name);
    QString text = QStringLiteral("SELECT %1 FROM %2").arg(sel.join(QStringLiteral(", ")), sql::Quote(sqlTable()));
    if (linked) {
        QStringList where;
        for (int i = 0; i < m_links.size(); ++i)
            where << QStringLiteral("%1 = ?%2").arg(sql::Quote(m_columns[m_links[i].detailColumn].Name)).arg(i + 1);
        text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    QStringList order;
    for (const OrderColumn& o : m_order)
        order << (o.caseInsensitive && m_folded.value(o.column) ? foldColumnSql(o.column) : sql::Quote(m_columns[o.column].Name));
    order << QStringLiteral("rowid");
    text += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    sql::Statement st(Database()->Handle(), text, m_tableName);
    for (int i = 0; i < key.size(); ++i)
        st.Bind(i + 1, sql::ToStorage(key[i], m_columns[m_links[i].detailColumn].DataType));
    while (st.Step()) {
        RowEntry e{st.Int64(0), {}};
        if (!columns.isEmpty()) {
            e.values = TRecord(m_columns.size());
            for (int k = 0; k < columns.size(); ++k)
                e.values[columns[k]] = st.Value(k + 1, m_columns[columns[k]].DataType);
        }
        out.append(std::move(e));
    }
    return out;
}

TRecord TTable::fetchStored(qint64 id)
{
    if (!m_fetch) {
        QStringList cols;
        for (const TFieldDef& c : m_columns)
            cols << sql::Quote(c.Name);
        m_fetch = std::make_unique<sql::Statement>(
            Database()->Handle(),
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(cols.join(QStringLiteral(", ")), sql::Quote(sqlTable())),
            m_tableName);
    }
    m_fetch->Reset();
    m_fetch->Bind(1, id);
    if (!m_fetch->Step()) {
        m_fetch->Reset();
        throw EDBEngineError(DbiErr::RecordDeleted,
                             QStringLiteral("Record/Key deleted.\nTable: %1").arg(m_tableName), 0, {}, m_tableName);
    }
    TRecord r(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        r[i] = m_fetch->Value(i, m_columns[i].DataType);
    m_fetch->Reset();
    return r;
}

qint64 TTable::storedInsert(const TRecord& valuesIn)
{
    if (!CanModify() || m_stored.ReadOnly)
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    sqlite3* db = Database()->Handle();
    TRecord values = valuesIn;
    QStringList cols, params;
    QVariantList binds;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].DataType == TFieldType::ftAutoInc && (values[i].isNull() || !values[i].isValid())) {
            sql::Statement mx(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                      .arg(sql::Quote(m_columns[i].Name), sql::Quote(sqlTable())),
                              m_tableName);
            mx.Step();
            values[i] = int(mx.Int64(0));
        }
        if (values[i].isNull() || !values[i].isValid())
            continue;
        cols << sql::Quote(m_columns[i].Name);
        binds << sql::ToStorage(values[i], m_columns[i].DataType);
        if (m_folded[i]) {
            cols << foldColumnSql(i);
            binds << FoldKey(values[i].toString());
        }
    }
    for (int i = 0; i < binds.size(); ++i)
        params << QStringLiteral("?%1").arg(i + 1);
    const QString text = cols.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sql::Quote(sqlTable()))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(sql::Quote(sqlTable()), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    sql::Statement st(db, text, m_tableName);
    for (int i = 0; i < binds.size(); ++i)
        st.Bind(i + 1, binds[i]);
    st.Exec();
    return sqlite3_last_insert_rowid(db);
}

void TTable::storedUpdate(qint64 id, const TRecord&, const TRecord& values, const QVector<bool>& changed)
{
    if (!CanModify() || m_stored.ReadOnly)
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    sqlite3* db = Database()->Handle();
    QStringList sets;
    QVariantList binds{QVariant(id)};
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!changed.value(i))
            continue;
        binds << sql::ToStorage(values[i], m_columns[i].DataType);
        sets << QStringLiteral("%1 = ?%2").arg(sql::Quote(m_columns[i].Name)).arg(binds.size());
        if (m_folded[i]) {
            binds << (values[i].isNull() ? QVariant() : QVariant(FoldKey(values[i].toString())));
            sets << QStringLiteral("%1 = ?%2").arg(foldColumnSql(i)).arg(binds.size());
        }
    }
    if (sets.isEmpty())
        return;
    sql::Statement st(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?1").arg(sql::Quote(sqlTable()), sets.join(QStringLiteral(", "))),
                      m_tableName);
    for (int i = 0; i < binds.size(); ++i)
        st.Bind(i + 1, binds[i]);
    st.Exec();
    if (sqlite3_changes(db) == 0)
        throw EDBEngineError(DbiErr::RecordDeleted,
                             QStringLiteral("Record/Key deleted.\nTable: %1").arg(m_tableName), 0, {}, m_tableName);
}

void TTable::storedDelete(qint64 id, const TRecord&)
{
    if (!CanModify() || m_stored.ReadOnly)
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    sql::Statement st(Database()->Handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(sql::Quote(sqlTable())),
                      m_tableName);
    st.Bind(1, id);
    st.Exec();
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

int TTable::keyLowerBound(const TRecord& key, int count, bool* exact)
{
    QVector<OrderColumn> order = m_order.mid(0, count);
    int lo = 0, hi = int(m_rows.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const TRecord r = rowValues(m_rows[mid]);
        int c = 0;
        for (const OrderColumn& o : order)
            if ((c = compareValues(r.value(o.column), key.value(o.column), o.caseInsensitive)) != 0)
                break;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    *exact = false;
    if (lo < m_rows.size()) {
        const TRecord r = rowValues(m_rows[lo]);
        bool eq = true;
        for (const OrderColumn& o : order)
            eq = eq && compareValues(r.value(o.column), key.value(o.column), o.caseInsensitive) == 0;
        *exact = eq;
    }
    return lo;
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

// Leaves the SetKey state and finds where the key buffer's assigned fields would stand in the
// index order; count is how many key fields were assigned.
int TTable::searchKey(int* count, bool* exact)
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
    return *count ? keyLowerBound(key, *count, exact) : 0;
}

bool TTable::GotoKey()
{
    int count = 0;
    bool exact = false;
    const int pos = searchKey(&count, &exact);
    if (count == 0 || !exact) {
        loadCurrent();
        return false;
    }
    moveTo(pos);
    return true;
}

void TTable::GotoNearest()
{
    int count = 0;
    bool exact = false;
    const int pos = searchKey(&count, &exact);
    // A key past the last row leaves the cursor on the last row, at the end.
    moveTo(std::min(pos, int(m_rows.size()) - 1), pos >= m_rows.size() ? 1 : 0);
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
        invalidateRowCache();
        rebuildRows(0);
        loadCurrent();
        dataEvent(TDataEvent::deDataSetChange);
    }
    Database()->NotifyTableChanged(sqlTable(), this);
}

bool TTable::Exists()
{
    return Database() && Database()->Connected() && Database()->TableExists(m_tableName);
}
