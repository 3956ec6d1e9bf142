#include "DataSet.h"
#include "Collation.h"
#include "DataSource.h"

#include <algorithm>

void DataSetError(const TDataSet* ds, const QString& message)
{
    const QString name = ds ? ds->DisplayName() : QString();
    throw EDatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

TDataSet::TDataSet(QObject* owner) : QObject(owner)
{
    m_rowCache.setMaxCost(4096);
}

TDataSet::~TDataSet()
{
    // A dataset destroyed while open leaves nothing half-written behind.
    m_state = TDataSetState::dsInactive;
    for (TDataSource* ds : QList<TDataSource*>(m_dataSources))
        ds->SetDataSet(nullptr);
    if (m_database)
        m_database->UnregisterDataSet(this);
}

void TDataSet::SetDatabase(TDatabase* db)
{
    if (Active())
        DataSetError(this, QStringLiteral("Cannot perform this operation on an open dataset"));
    if (m_database)
        m_database->UnregisterDataSet(this);
    m_database = db;
    if (db)
        db->RegisterDataSet(this);
}

QString TDataSet::DisplayName() const
{
    return objectName();
}

void TDataSet::SetReadOnly(bool v)
{
    m_readOnly = v;
}

bool TDataSet::CanModify() const
{
    return !m_readOnly;
}

bool TDataSet::ReadsTable(const QString& sqlTable) const
{
    return !tableKey().isEmpty() && tableKey().compare(sqlTable, Qt::CaseInsensitive) == 0;
}

int TDataSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TDataSet::checkActive() const
{
    if (!Active())
        DataSetError(this, QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---------------------------------------------------------------------------------------------
// Opening

void TDataSet::SetFieldDefs(const QList<TFieldDef>& fields)
{
    if (Active())
        DataSetError(this, QStringLiteral("Cannot perform this operation on an open dataset"));
    // A new declaration brings new field objects with its settings.
    qDeleteAll(m_fields);
    m_fields.clear();
    m_fieldsByName.clear();
    m_declared = fields;
}

void TDataSet::buildFields()
{
    const QList<TFieldDef> defs = m_declared.isEmpty() ? m_columns : m_declared;
    QVector<int> cols;
    for (const TFieldDef& d : defs) {
        const int col = columnIndex(d.Name);
        if (col < 0)
            throw EDBEngineError(DbiErr::FieldNotFound, QStringLiteral("%1: Field '%2' not found").arg(DisplayName(), d.Name),
                                 0, {}, DisplayName());
        cols << col;
    }
    // Field objects outlive Close and Open, as persistent fields do: the pointers the program
    // holds stay good, and handlers and settings given at run time (OnValidate, Required ...)
    // keep working after a reopen. Only the storage is taken again from the new columns.
    QHash<QString, TField*> old = m_fieldsByName;
    m_fields.clear();
    m_fieldsByName.clear();
    for (int i = 0; i < defs.size(); ++i) {
        const TFieldDef& d = defs[i];
        TField* f = old.take(d.Name.toLower());
        if (f) {
            f->m_def.Name = d.Name;
            f->m_def.DataType = d.DataType;
            f->m_def.Size = d.Size;
            f->m_fieldNo = cols[i];
        } else {
            f = new TField(this, d, cols[i]);
            f->setObjectName(objectName() + d.Name);
        }
        f->SetIndex(int(m_fields.size()));
        m_fields.append(f);
        m_fieldsByName.insert(d.Name.toLower(), f);
    }
    qDeleteAll(old);
}

void TDataSet::Open()
{
    if (Active())
        return;
    if (!m_database || !m_database->Connected())
        DataSetError(this, QStringLiteral("The database is not connected"));
    if (BeforeOpen)
        BeforeOpen(this);
    m_columns.clear();
    doOpen();
    try {
        buildFields();
        m_buf = TRecord(m_columns.size());
        m_changed = QVector<bool>(m_columns.size(), false);
        m_state = TDataSetState::dsBrowse;
        rebuildRows(0);
        loadCurrent();
    } catch (...) {
        m_state = TDataSetState::dsInactive;
        doClose();
        throw;
    }
    m_bof = true;
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterOpen)
        AfterOpen(this);
    if (AfterScroll && !m_rows.isEmpty())
        AfterScroll(this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(this);
    // Closing abandons an edit, as the class library does.
    m_state = TDataSetState::dsInactive;
    m_modified = false;
    doClose();
    m_rows.clear();
    m_rowIndex.clear();
    m_rowCache.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_buf.clear();
    m_log.clear();
    m_appliedInserts.clear();
    m_applied = false;
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterClose)
        AfterClose(this);
}

void TDataSet::setState(TDataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (s == TDataSetState::dsBrowse && m_stale) {
        m_stale = false;
        m_rowCache.clear();
        rebuildRows(currentId(), m_cur);
        loadCurrent();
    }
    dataEvent(TDataEvent::deUpdateState);
}

// ---------------------------------------------------------------------------------------------
// The rows shown

QVector<int> TDataSet::neededColumns() const
{
    QVector<int> cols;
    auto add = [&cols](int c) {
        if (c >= 0 && !cols.contains(c))
            cols.append(c);
    };
    if (!m_log.empty() || !m_appliedInserts.isEmpty()) {
        for (const OrderColumn& o : orderColumns())
            add(o.column);
        for (int c : rangeColumns())
            add(c);
    }
    if (m_filtered && !m_filter.IsEmpty()) {
        for (const QString& f : m_filter.FieldNames()) {
            const int c = columnIndex(f);
            if (c < 0)
                DataSetError(this, QStringLiteral("Field '%1' not found").arg(f));
            add(c);
        }
    }
    return cols;
}

bool TDataSet::passesFilter(const TRecord& values) const
{
    if (!m_filtered || m_filter.IsEmpty())
        return true;
    return m_filter.Evaluate([&](const QString& name) -> QVariant {
        const int c = columnIndex(name);
        if (c < 0 || c >= values.size())
            DataSetError(this, QStringLiteral("Field '%1' not found").arg(name));
        return values[c];
    });
}

int TDataSet::compareValues(const QVariant& a, const QVariant& b, bool ci)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1); // blanks sort first
    switch (a.typeId()) {
    case QMetaType::QString: {
        const QString sa = a.toString(), sb = b.toString();
        return ci ? FoldKey(sa).compare(FoldKey(sb)) : sa.compare(sb);
    }
    case QMetaType::QDate: return a.toDate() < b.toDate() ? -1 : (a.toDate() == b.toDate() ? 0 : 1);
    case QMetaType::QTime: return a.toTime() < b.toTime() ? -1 : (a.toTime() == b.toTime() ? 0 : 1);
    case QMetaType::QByteArray: return a.toByteArray().compare(b.toByteArray());
    default: {
        const double da = a.toDouble(), db = b.toDouble();
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    }
}

int TDataSet::compareRows(const TRecord& a, qint64 ida, const TRecord& b, qint64 idb,
                          const QVector<OrderColumn>& order) const
{
    for (const OrderColumn& o : order) {
        const int c = compareValues(o.column < a.size() ? a[o.column] : QVariant(),
                                    o.column < b.size() ? b[o.column] : QVariant(), o.caseInsensitive);
        if (c)
            return c;
    }
    // Stored rows by id, then rows inserted into the cache in the order they were made.
    if ((ida < 0) != (idb < 0))
        return ida < 0 ? 1 : -1;
    const qint64 ka = ida < 0 ? -ida : ida, kb = idb < 0 ? -idb : idb;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

void TDataSet::rebuildRows(qint64 keepId, int keepPos)
{
    const QVector<int> cols = neededColumns();
    QVector<RowEntry> entries = storedRows(cols);
    const bool overlay = !m_log.empty() || !m_appliedInserts.isEmpty();
    if (overlay) {
        QVector<RowEntry> out;
        out.reserve(entries.size());
        for (RowEntry& e : entries) {
            if (m_appliedInserts.contains(e.id))
                continue;
            auto it = m_log.find(e.id);
            if (it != m_log.end()) {
                if (it->second.status == TUpdateStatus::usDeleted)
                    continue;
                e.values = it->second.newValues;
                if (!inRange(e.values))
                    continue;
            }
            out.append(std::move(e));
        }
        for (const auto& [id, ch] : m_log) {
            if (id < 0 && ch.status == TUpdateStatus::usInserted && inRange(ch.newValues))
                out.append({id, ch.newValues});
        }
        entries = std::move(out);
    }
    if (m_filtered && !m_filter.IsEmpty()) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [this](const RowEntry& e) { return !passesFilter(e.values); }),
                      entries.end());
    }
    if (overlay) {
        const QVector<OrderColumn> order = orderColumns();
        std::stable_sort(entries.begin(), entries.end(), [&](const RowEntry& a, const RowEntry& b) {
            return compareRows(a.values, a.id, b.values, b.id, order) < 0;
        });
    }
    m_rows.resize(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        m_rows[i] = entries[i].id;
    m_rowIndex.clear();
    m_rowCache.clear();

    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
        return;
    }
    int pos = -1;
    if (keepId != 0) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i] == keepId) {
                pos = i;
                break;
            }
    }
    if (pos < 0)
        pos = keepPos >= 0 ? std::min<int>(keepPos, int(m_rows.size()) - 1) : 0;
    m_cur = pos;
    m_bof = m_eof = false;
}

qint64 TDataSet::currentId() const
{
    return (m_cur >= 0 && m_cur < m_rows.size()) ? m_rows[m_cur] : 0;
}

TRecord TDataSet::rowValues(qint64 id)
{
    auto it = m_log.find(id);
    if (it != m_log.end())
        return it->second.newValues;
    if (const TRecord* r = m_rowCache.object(id))
        return *r;
    TRecord r = fetchStored(id);
    m_rowCache.insert(id, new TRecord(r));
    return r;
}

void TDataSet::loadCurrent()
{
    const qint64 id = currentId();
    m_buf = id ? rowValues(id) : TRecord(m_columns.size());
    if (m_buf.size() != m_columns.size())
        m_buf.resize(m_columns.size());
    m_old = m_buf;
    m_changed.fill(false, m_columns.size());
}

// ---------------------------------------------------------------------------------------------
// Navigation

bool TDataSet::IsEmpty() const
{
    checkActive();
    return m_rows.isEmpty() && m_state != TDataSetState::dsInsert;
}

int TDataSet::RecordCount() const
{
    checkActive();
    return int(m_rows.size());
}

int TDataSet::RecNo() const
{
    if (!Active() || m_state == TDataSetState::dsInsert)
        return 0;
    return m_cur + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    checkActive();
    if (m_rows.isEmpty())
        return;
    moveTo(std::clamp(recNo, 1, int(m_rows.size())) - 1);
}

void TDataSet::moveTo(int index, int edge)
{
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    if (!m_rows.isEmpty()) {
        m_cur = std::clamp(index, 0, int(m_rows.size()) - 1);
        loadCurrent();
    }
    // Set before the notices, so that controls and AfterScroll see where the cursor is; a
    // move that lands on a row clears the ends a former First/Last/MoveBy left behind.
    m_bof = m_rows.isEmpty() || edge < 0;
    m_eof = m_rows.isEmpty() || edge > 0;
    dataEvent(TDataEvent::deDataSetScroll);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::First()
{
    checkActive();
    CheckBrowseMode();
    moveTo(0, -1);
}

void TDataSet::Last()
{
    checkActive();
    CheckBrowseMode(); // a posted insert may add the row that becomes the last
    moveTo(int(m_rows.size()) - 1, 1);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    const int n = int(m_rows.size());
    const int from = m_cur;
    int target = from + distance;
    bool hitEnd = false;
    if (n == 0) {
        target = -1;
        hitEnd = true;
    } else if (target >= n) {
        target = n - 1;
        hitEnd = true;
    } else if (target < 0) {
        target = 0;
        hitEnd = true;
    }
    moveTo(target, !hitEnd ? 0 : (distance > 0 ? 1 : -1));
    return n == 0 ? 0 : target - from;
}

// ---------------------------------------------------------------------------------------------
// Editing

template<typename Op> void TDataSet::runWithErrorEvent(const TDataSetErrorEvent& handler, Op op)
{
    for (;;) {
        try {
            op();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = TDataAction::daFail;
            if (handler)
                handler(this, e, action);
            if (action == TDataAction::daFail)
                throw;
            if (action == TDataAction::daAbort)
                Abort();
        }
    }
}

void TDataSet::CheckBrowseMode()
{
    checkActive();
    switch (m_state) {
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
        UpdateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
        break;
    case TDataSetState::dsSetKey:
        setState(TDataSetState::dsBrowse);
        loadCurrent();
        break;
    default: break;
    }
}

void TDataSet::UpdateRecord()
{
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        dataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::Insert()
{
    checkActive();
    CheckBrowseMode();
    if (!CanModify())
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    if (BeforeInsert)
        BeforeInsert(this);
    if (BeforeScroll)
        BeforeScroll(this);
    m_insertPos = m_cur;
    m_editId = 0;
    m_buf = TRecord(m_columns.size());
    m_old = m_buf;
    m_changed.fill(false, m_columns.size());
    m_state = TDataSetState::dsInsert;
    try {
        initNewRecord(m_buf);
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        m_state = TDataSetState::dsBrowse;
        loadCurrent();
        dataEvent(TDataEvent::deDataSetChange);
        throw;
    }
    m_modified = false;
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterInsert)
        AfterInsert(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Append()
{
    // Rows take their place by the index when posted, so Append and Insert only differ in where
    // the cursor returns on Cancel.
    checkActive();
    CheckBrowseMode();
    if (!m_rows.isEmpty())
        m_cur = int(m_rows.size()) - 1;
    Insert();
}

void TDataSet::Edit()
{
    checkActive();
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        return;
    if (m_rows.isEmpty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    if (BeforeEdit)
        BeforeEdit(this);
    runWithErrorEvent(OnEditError, [this] {
        // Take the row as stored now: another workstation may have changed it.
        const qint64 id = currentId();
        if (m_log.find(id) == m_log.end()) {
            m_rowCache.remove(id);
            m_buf = fetchStored(id);
        }
    });
    m_editId = currentId();
    m_old = m_buf;
    m_changed.fill(false, m_columns.size());
    m_modified = false;
    setState(TDataSetState::dsEdit);
    dataEvent(TDataEvent::deRecordChange);
    if (AfterEdit)
        AfterEdit(this);
}

void TDataSet::Post()
{
    checkActive();
    if (m_state == TDataSetState::dsSetKey) {
        CheckBrowseMode();
        return;
    }
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    UpdateRecord();
    dataEvent(TDataEvent::deCheckBrowseMode);
    if (BeforePost)
        BeforePost(this);
    runWithErrorEvent(OnPostError, [this] { doPostInternal(); });
    if (AfterPost)
        AfterPost(this);
}

void TDataSet::doPostInternal()
{
    for (TField* f : m_fields) {
        if (f->Required() && f->IsNull())
            throw EFieldError(EFieldError::Kind::Required, f->FieldName(),
                              QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
    }
    if (m_cachedUpdates)
        postToCache();
    else
        postToStore();
}

void TDataSet::postToStore()
{
    qint64 id = m_editId;
    if (m_state == TDataSetState::dsInsert) {
        id = storedInsert(m_buf);
    } else if (std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end()) {
        storedUpdate(id, m_old, m_buf, m_changed);
    }
    m_rowCache.remove(id);
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    rebuildRows(id, m_cur);
    loadCurrent();
    if (m_database && writesToTable())
        m_database->NotifyTableChanged(tableKey(), this);
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::postToCache()
{
    qint64 id = m_editId;
    if (m_state == TDataSetState::dsInsert) {
        id = m_nextTempId--;
        m_log[id] = {TUpdateStatus::usInserted, {}, m_buf, ++m_sequence};
    } else {
        auto it = m_log.find(id);
        if (it != m_log.end()) {
            it->second.newValues = m_buf;
        } else {
            TRecord stored = fetchStored(id);
            m_log[id] = {TUpdateStatus::usModified, stored, m_buf, ++m_sequence};
        }
    }
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    rebuildRows(id, m_cur);
    loadCurrent();
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::Cancel()
{
    checkActive();
    if (m_state == TDataSetState::dsSetKey) {
        setState(TDataSetState::dsBrowse);
        loadCurrent();
        return;
    }
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(this);
    const bool wasInsert = m_state == TDataSetState::dsInsert;
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    if (wasInsert && m_insertPos >= 0 && m_insertPos < m_rows.size())
        m_cur = m_insertPos;
    loadCurrent();
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterCancel)
        AfterCancel(this);
}

void TDataSet::Delete()
{
    checkActive();
    if (m_state == TDataSetState::dsInsert || m_state == TDataSetState::dsSetKey) {
        Cancel();
        return;
    }
    if (m_rows.isEmpty())
        DataSetError(this, QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify())
        DataSetError(this, QStringLiteral("Cannot modify a read-only dataset"));
    dataEvent(TDataEvent::deCheckBrowseMode);
    if (BeforeDelete)
        BeforeDelete(this);
    if (BeforeScroll)
        BeforeScroll(this);
    const qint64 id = currentId();
    const int pos = m_cur;
    runWithErrorEvent(OnDeleteError, [&] {
        if (m_cachedUpdates) {
            auto it = m_log.find(id);
            if (it != m_log.end() && it->second.status == TUpdateStatus::usInserted) {
                m_log.erase(it);
            } else {
                TRecord stored = it != m_log.end() ? it->second.oldValues : fetchStored(id);
                m_log[id] = {TUpdateStatus::usDeleted, stored, stored, ++m_sequence};
            }
        } else {
            storedDelete(id, rowValues(id));
            if (m_database && writesToTable())
                m_database->NotifyTableChanged(tableKey(), this);
        }
    });
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    rebuildRows(0, pos);
    loadCurrent();
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterDelete)
        AfterDelete(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Refresh()
{
    checkActive();
    CheckBrowseMode();
    m_rowCache.clear();
    rebuildRows(currentId(), m_cur);
    loadCurrent();
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::TableChanged()
{
    if (!Active())
        return;
    if (m_state != TDataSetState::dsBrowse) {
        m_stale = true;
        return;
    }
    m_rowCache.clear();
    rebuildRows(currentId(), m_cur);
    loadCurrent();
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::TransactionRolledBack(quint64 transactionId)
{
    if (!m_applied || m_appliedTransaction == 0 || m_appliedTransaction != transactionId)
        return;
    // The stored ids of the applied inserts are free again: another row may take one of them,
    // and hiding it would lose that row from view.
    m_appliedInserts.clear();
    m_applied = false;
    m_appliedTransaction = 0;
}

// ---------------------------------------------------------------------------------------------
// Fields

TField* TDataSet::FindField(const QString& name) const
{
    return m_fieldsByName.value(name.toLower(), nullptr);
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        DataSetError(this, QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

namespace {
// Points the dataset's fields at another row for the length of one read.
class PeekGuard
{
public:
    PeekGuard(const TRecord*& slot, const TRecord* row) : m_slot(slot), m_saved(slot) { m_slot = row; }
    ~PeekGuard() { m_slot = m_saved; }
    PeekGuard(const PeekGuard&) = delete;
    PeekGuard& operator=(const PeekGuard&) = delete;

private:
    const TRecord*& m_slot;
    const TRecord* m_saved;
};
} // namespace

QVariant TDataSet::RowFieldValue(int row, const TField* field) const
{
    if (!Active() || !field || field->DataSet() != this || row < 0 || row >= m_rows.size())
        return {};
    // The row being edited shows what was typed so far.
    if (row == m_cur && m_state == TDataSetState::dsEdit)
        return field->FieldNo() < m_buf.size() ? m_buf[field->FieldNo()] : QVariant();
    // Reading fills the row cache only; the rows and the current row stay as they are.
    const TRecord rec = const_cast<TDataSet*>(this)->rowValues(m_rows[row]);
    return rec.value(field->FieldNo());
}

QString TDataSet::RowDisplayText(int row, TField* field) const
{
    if (!Active() || !field || field->DataSet() != this || row < 0 || row >= m_rows.size())
        return {};
    if (row == m_cur && m_state != TDataSetState::dsInsert && m_state != TDataSetState::dsSetKey)
        return field->DisplayText();
    const TRecord rec = const_cast<TDataSet*>(this)->rowValues(m_rows[row]);
    PeekGuard peek(m_peekRow, &rec);
    return field->DisplayText();
}

QString TDataSet::RowText(int row, TField* field) const
{
    if (!Active() || !field || field->DataSet() != this || row < 0 || row >= m_rows.size())
        return {};
    if (row == m_cur && m_state != TDataSetState::dsInsert && m_state != TDataSetState::dsSetKey)
        return field->Text();
    const TRecord rec = const_cast<TDataSet*>(this)->rowValues(m_rows[row]);
    PeekGuard peek(m_peekRow, &rec);
    return field->Text();
}

QVariant TDataSet::CurrentValue(int fieldNo) const
{
    if (m_peekRow)
        return fieldNo < m_peekRow->size() ? m_peekRow->at(fieldNo) : QVariant();
    if (m_state == TDataSetState::dsSetKey)
        return fieldNo < m_keyBuffer.size() ? m_keyBuffer[fieldNo] : QVariant();
    return fieldNo < m_buf.size() ? m_buf[fieldNo] : QVariant();
}

QVariant TDataSet::OldValue(int fieldNo) const
{
    if (m_state == TDataSetState::dsEdit)
        return fieldNo < m_old.size() ? m_old[fieldNo] : QVariant();
    if (m_state == TDataSetState::dsInsert)
        return {};
    return CurrentValue(fieldNo);
}

void TDataSet::SetCurrentValue(TField* field, const QVariant& value)
{
    const int no = field->FieldNo();
    if (m_state == TDataSetState::dsSetKey) {
        if (m_keyBuffer.size() != m_columns.size())
            m_keyBuffer.resize(m_columns.size());
        m_keyBuffer[no] = value;
        return;
    }
    m_buf[no] = value;
    m_changed[no] = true;
    m_modified = true;
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

TBookmark TDataSet::GetBookmark() const
{
    checkActive();
    return currentId();
}

bool TDataSet::BookmarkValid(TBookmark b) const
{
    if (!Active() || b == 0)
        return false;
    if (m_rowIndex.isEmpty())
        for (int i = 0; i < m_rows.size(); ++i)
            m_rowIndex.insert(m_rows[i], i);
    return m_rowIndex.contains(b);
}

bool TDataSet::GotoRow(TBookmark b)
{
    if (!BookmarkValid(b))
        return false;
    moveTo(m_rowIndex.value(b));
    m_bof = m_eof = false;
    return true;
}

void TDataSet::GotoBookmark(TBookmark b)
{
    checkActive();
    if (!GotoRow(b))
        DataSetError(this, QStringLiteral("Record not found"));
}

// ---------------------------------------------------------------------------------------------
// Filters and search

void TDataSet::SetFilter(const QString& text)
{
    FilterExpression parsed = FilterExpression::Parse(text);
    m_filter = parsed;
    m_filterText = text;
    if (Active() && m_filtered) {
        CheckBrowseMode();
        rebuildRows(currentId(), m_cur);
        loadCurrent();
        dataEvent(TDataEvent::deDataSetChange);
    }
}

void TDataSet::SetFiltered(bool on)
{
    if (m_filtered == on)
        return;
    if (Active())
        CheckBrowseMode();
    m_filtered = on;
    if (Active()) {
        rebuildRows(currentId(), m_cur);
        loadCurrent();
        dataEvent(TDataEvent::deDataSetChange);
    }
}

namespace {
// Text without combining marks compares case-insensitively as the folded keys do; only text
// carrying them (decomposed accents) needs the full fold.
bool isPrecomposed(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036f)
            return false;
    return true;
}

bool keyMatches(const QVariant& value, const QVariant& wanted, unsigned options)
{
    const bool vn = !value.isValid() || value.isNull();
    const bool wn = !wanted.isValid() || wanted.isNull() || (wanted.typeId() == QMetaType::QString && wanted.toString().isEmpty());
    if (vn || wn)
        return vn && wn;
    if (value.typeId() == QMetaType::QString) {
        const QString v = value.toString();
        const QString w = wanted.toString();
        if (options & loCaseInsensitive) {
            const bool plain = isPrecomposed(v) && isPrecomposed(w);
            if (options & loPartialKey)
                return v.startsWith(w, Qt::CaseInsensitive)
                    || FoldKey(v).startsWith(FoldKey(w).section(QChar(1), 0, 0));
            if (v.compare(w, Qt::CaseInsensitive) == 0)
                return true;
            return !plain && TextEqualsCaseInsensitive(v, w);
        }
        return (options & loPartialKey) ? v.startsWith(w) : v == w;
    }
    if (value.typeId() == QMetaType::QDate) {
        const QDate w = wanted.typeId() == QMetaType::QDate ? wanted.toDate() : QDate::fromString(wanted.toString(), Qt::ISODate);
        return value.toDate() == w;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() == wanted.toBool();
    bool ok = false;
    const double w = wanted.toDouble(&ok);
    return ok && value.toDouble() == w;
}
} // namespace

bool TDataSet::Locate(const QString& keyFields, const QVariantList& keyValues, unsigned options)
{
    checkActive();
    CheckBrowseMode();
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != keyValues.size())
        DataSetError(this, QStringLiteral("Locate needs one value per key field"));
    QVector<int> cols;
    for (const QString& n : names)
        cols << FieldByName(n.trimmed())->FieldNo();
    // One pass over the stored values rather than a fetch per row.
    QHash<qint64, TRecord> values;
    for (RowEntry& e : storedRows(cols))
        values.insert(e.id, std::move(e.values));
    for (int i = 0; i < m_rows.size(); ++i) {
        const qint64 id = m_rows[i];
        auto lit = m_log.find(id);
        const TRecord rec = lit != m_log.end() ? lit->second.newValues : values.value(id);
        bool all = true;
        for (int k = 0; k < cols.size() && all; ++k)
            all = keyMatches(cols[k] < rec.size() ? rec[cols[k]] : QVariant(), keyValues[k], options);
        if (all) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields)
{
    checkActive();
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != keyValues.size())
        DataSetError(this, QStringLiteral("Lookup needs one value per key field"));
    QVector<int> cols;
    for (const QString& n : names)
        cols << FieldByName(n.trimmed())->FieldNo();
    QVector<int> out;
    for (const QString& n : resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << FieldByName(n.trimmed())->FieldNo();
    for (qint64 id : m_rows) {
        const TRecord rec = rowValues(id);
        bool all = true;
        for (int k = 0; k < cols.size() && all; ++k)
            all = keyMatches(rec.value(cols[k]), keyValues[k], 0);
        if (!all)
            continue;
        if (out.size() == 1)
            return rec.value(out[0]);
        QVariantList list;
        for (int c : out)
            list << rec.value(c);
        return list;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Cached updates

void TDataSet::SetCachedUpdates(bool on)
{
    if (m_cachedUpdates == on)
        return;
    if (Active())
        CheckBrowseMode();
    m_cachedUpdates = on;
    if (!on && (!m_log.empty() || !m_appliedInserts.isEmpty())) {
        m_log.clear();
        m_appliedInserts.clear();
        m_applied = false;
        if (Active()) {
            rebuildRows(0, m_cur);
            loadCurrent();
            dataEvent(TDataEvent::deDataSetChange);
        }
    }
}

bool TDataSet::UpdatesPending() const
{
    return !m_log.empty();
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    auto it = m_log.find(currentId());
    return it == m_log.end() ? TUpdateStatus::usUnmodified : it->second.status;
}

void TDataSet::ApplyUpdates()
{
    checkActive();
    if (!m_cachedUpdates)
        DataSetError(this, QStringLiteral("Cached updates are not enabled"));
    CheckBrowseMode();
    if (m_log.empty())
        return;
    std::vector<std::pair<qint64, const CachedChange*>> ordered;
    for (const auto& [id, ch] : m_log)
        ordered.emplace_back(id, &ch);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second->sequence < b.second->sequence; });
    QSet<qint64> inserted;
    if (!m_database)
        DataSetError(this, QStringLiteral("The database is not connected"));
    // All of this dataset's changes or none: the log stays for another try when one fails.
    m_database->Atomically([&] {
        for (const auto& [id, ch] : ordered) {
            switch (ch->status) {
            case TUpdateStatus::usInserted: inserted.insert(storedInsert(ch->newValues)); break;
            case TUpdateStatus::usModified: {
                QVector<bool> changed(m_columns.size(), false);
                bool any = false;
                for (int c = 0; c < m_columns.size(); ++c) {
                    changed[c] = ch->oldValues.value(c) != ch->newValues.value(c);
                    any = any || changed[c];
                }
                if (any)
                    storedUpdate(id, ch->oldValues, ch->newValues, changed);
                break;
            }
            case TUpdateStatus::usDeleted: storedDelete(id, ch->oldValues); break;
            default: break;
            }
        }
    });
    m_appliedInserts = inserted;
    m_applied = true;
    m_appliedTransaction = m_database->TransactionId();
    m_rowCache.clear();
    if (writesToTable())
        m_database->NotifyTableChanged(tableKey(), this);
}

void TDataSet::CommitUpdates()
{
    checkActive();
    if (m_applied)
        updatesCommitted(m_log);
    dropLog();
}

void TDataSet::CancelUpdates()
{
    checkActive();
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        Cancel();
    dropLog();
}

// Forgets the change log and shows the stored rows again.
void TDataSet::dropLog()
{
    m_log.clear();
    m_appliedInserts.clear();
    m_applied = false;
    m_rowCache.clear();
    rebuildRows(currentId() > 0 ? currentId() : 0, m_cur);
    loadCurrent();
    dataEvent(TDataEvent::deDataSetChange);
}

// ---------------------------------------------------------------------------------------------
// Controls

void TDataSet::DisableControls()
{
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingChangeNotice) {
        m_pendingChangeNotice = false;
        dataEvent(TDataEvent::deDataSetChange);
    }
}

void TDataSet::AddDataSource(TDataSource* ds)
{
    if (!m_dataSources.contains(ds))
        m_dataSources.append(ds);
}

void TDataSet::RemoveDataSource(TDataSource* ds)
{
    m_dataSources.removeAll(ds);
}

void TDataSet::dataEvent(TDataEvent e, TField* field)
{
    if (m_disableCount > 0) {
        if (e != TDataEvent::deUpdateRecord && e != TDataEvent::deCheckBrowseMode)
            m_pendingChangeNotice = true;
        if (e != TDataEvent::deUpdateRecord)
            return;
    }
    for (TDataSource* ds : QList<TDataSource*>(m_dataSources))
        ds->DataEvent(e, field);
}

void TDataSet::resyncNotify(TDataEvent e)
{
    dataEvent(e);
}
