#include "DataSet.h"
#include "Collation.h"
#include "DataSource.h"
#include "Unreadable.h"

#include <algorithm>

void DataSetError(const TDataSet* ds, const QString& message)
{
    const QString name = ds ? ds->DisplayName() : QString();
    throw EDatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

TDataSet::TDataSet(QObject* owner) : QObject(owner)
{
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
        m_rows.clear();
        m_cur = -1;
        rebuildRows(0);
    } catch (...) {
        m_state = TDataSetState::dsInactive;
        m_rows.clear();
        m_rowCache.clear();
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
    m_rowCache.clear();
    m_pending.clear();
    m_stale = false;
    m_cur = -1;
    m_bof = m_eof = true;
    m_buf.clear();
    m_log.clear();
    m_journal.clear();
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
    if (s == TDataSetState::dsBrowse)
        applyPending();
    dataEvent(TDataEvent::deUpdateState);
}

// ---------------------------------------------------------------------------------------------
// The rows shown

QVector<int> TDataSet::neededColumns() const
{
    QVector<int> cols;
    if (m_filtered && !m_filter.IsEmpty()) {
        for (const QString& f : m_filter.FieldNames()) {
            const int c = columnIndex(f);
            if (c < 0)
                DataSetError(this, QStringLiteral("Field '%1' not found").arg(f));
            if (!cols.contains(c))
                cols.append(c);
        }
    }
    return cols;
}

const FilterExpression* TDataSet::activeFilter() const
{
    return m_filtered && !m_filter.IsEmpty() ? &m_filter : nullptr;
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
    // An unreadable value equals only the same stored value, and sorts after readable ones.
    const bool au = IsUnreadable(a), bu = IsUnreadable(b);
    if (au || bu) {
        if (au != bu)
            return au ? 1 : -1;
        QByteArray ka, kb;
        sortkey::Append(&ka, StoredValueOf(a));
        sortkey::Append(&kb, StoredValueOf(b));
        return sortkey::Compare(ka, kb);
    }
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

bool TDataSet::shows(const TRecord& values) const
{
    return inRange(values) && passesFilter(values);
}

void TDataSet::raiseGone() const
{
    const QString name = DisplayName();
    throw EDBEngineError(DbiErr::RecordDeleted, QStringLiteral("Record/Key deleted.\nTable: %1").arg(name), 0, {}, name);
}

void TDataSet::placeRow(qint64 id, const TRecord* values, TRowSet& rows)
{
    if (values && shows(*values))
        rows.insert(id, sortKey(*values));
    else
        rows.remove(id);
}

void TDataSet::rebuildRows(qint64 keepId, int keepPos)
{
    // Stored rows that an applied, not yet committed, cache inserted: the cache shows them.
    QSet<qint64> appliedIds;
    for (const auto& [temp, stored] : m_appliedInserts.asKeyValueRange())
        appliedIds.insert(stored.first);
    const bool filtered = activeFilter() != nullptr;
    TRowSet rows;
    storedRows(neededColumns(), [&](RowEntry& e) {
        if (appliedIds.contains(e.id) || m_log.count(e.id))
            return;
        if (filtered && !passesFilter(e.values))
            return;
        rows.appendSorted(e.id, e.key.constData(), e.key.size());
    });
    rows.squeeze();
    for (const auto& [id, ch] : m_log)
        if (ch.status != TUpdateStatus::usDeleted)
            placeRow(id, &ch.newValues, rows);
    // Nothing failed: take the new rows.
    m_rows = std::move(rows);
    m_rowCache.clear();
    m_pending.clear();
    m_stale = false;
    afterRowsChanged(keepId, keepPos);
}

// The current row after the rows changed: keepId when still shown, else the row at keepPos.
void TDataSet::afterRowsChanged(qint64 keepId, int keepPos)
{
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
        loadCurrent();
        return;
    }
    int pos = keepId != 0 ? m_rows.indexOf(keepId) : -1;
    if (pos < 0)
        pos = keepPos >= 0 ? std::min(keepPos, m_rows.size() - 1) : 0;
    TRecord values;
    const int landed = landOn(pos, 1, &values, nullptr);
    if (landed < 0) {
        m_cur = -1;
        m_bof = m_eof = true;
        loadCurrent();
        return;
    }
    m_cur = landed;
    m_bof = m_eof = false;
    m_buf = values;
    m_old = m_buf;
    m_changed.fill(false, m_columns.size());
}

// Changes other datasets wrote while this one was editing.
void TDataSet::applyPending()
{
    if (m_stale) {
        m_stale = false;
        m_pending.clear();
        m_rowCache.clear();
        rebuildRows(currentId(), m_cur);
        return;
    }
    if (m_pending.empty())
        return;
    const qint64 keep = currentId();
    const int keepPos = m_cur;
    for (const auto& [id, values] : m_pending) {
        m_rowCache.remove(id);
        if (m_log.count(id))
            continue; // the cache's own version of the row stands
        placeRow(id, values ? &*values : nullptr, m_rows);
        if (values)
            m_rowCache.insert(id, *values);
    }
    m_pending.clear();
    afterRowsChanged(keep, keepPos);
}

qint64 TDataSet::currentId() const
{
    return (m_cur >= 0 && m_cur < m_rows.size()) ? m_rows.idAt(m_cur) : 0;
}

void TDataSet::fetchBlock(const QVector<qint64>& ids, QHash<qint64, TRecord>* out)
{
    for (qint64 id : ids) {
        try {
            out->insert(id, fetchStored(id));
        } catch (const EDBEngineError& e) {
            if (e.Code() != DbiErr::RecordDeleted)
                throw;
        }
    }
}

namespace {
constexpr int kBlock = 256;
constexpr int kJump = 1;
}

// A row's values: the cache's version, a row read before, or the stored row read with the rows
// around it in the direction of travel. A stored row that is gone reads as empty.
TRecord TDataSet::rowValues(qint64 id, int pos)
{
    auto it = m_log.find(id);
    if (it != m_log.end())
        return it->second.newValues;
    if (const TRecord* r = m_rowCache.find(id))
        return *r;
    if (pos < 0 || m_rows.idAt(pos) != id)
        pos = m_rows.indexOf(id);
    QVector<qint64> ids{id};
    int step = 1;
    int span = 1;
    if (pos >= 0) {
        // Reading on from the row before (a scan, a grid's page) takes a run of rows; a jump (a
        // key search) takes just a few.
        step = pos < m_lastFetch ? -1 : 1;
        const qint64 before = m_rows.idAt(pos - step);
        const bool onwards = before != 0 && (m_log.count(before) || m_rowCache.knows(before));
        const int want = onwards ? kBlock : kJump;
        int p = pos + step;
        for (; ids.size() < want && p >= 0 && p < m_rows.size() && std::abs(p - pos) < 2 * kBlock; p += step) {
            const qint64 other = m_rows.idAt(p);
            if (other > 0 && !m_log.count(other) && !m_rowCache.knows(other))
                ids << other;
        }
        span = std::abs(p - pos);
        m_lastFetch = pos;
    }
    QHash<qint64, TRecord> found;
    found.reserve(ids.size());
    fetchRun(ids, pos >= 0 ? m_rows.keyAt(pos) : QByteArray(), step, span, &found);
    for (qint64 asked : ids) {
        auto it = found.find(asked);
        if (it == found.end())
            found.insert(asked, TRecord()); // gone
        else if (!it->isEmpty() && !shows(*it))
            it->clear(); // left the filter or the master's range elsewhere: gone from here too
    }
    const TRecord wanted = found.value(id);
    m_rowCache.setRun(std::move(found));
    return wanted;
}

void TDataSet::fetchRun(const QVector<qint64>& ids, const QByteArray&, int, int, QHash<qint64, TRecord>* out)
{
    fetchBlock(ids, out);
}

// The first row from pos on (in direction) that still exists, with its values; rows found
// gone are dropped from the rows shown. When none is left that way, the nearest one the other
// way and *ranOut; -1 when no row is left at all.
int TDataSet::landOn(int pos, int direction, TRecord* values, bool* ranOut)
{
    if (ranOut)
        *ranOut = false;
    for (int pass = 0; pass < 2; ++pass) {
        while (pos >= 0 && pos < m_rows.size()) {
            const qint64 id = m_rows.idAt(pos);
            TRecord r = rowValues(id, pos);
            if (!r.isEmpty() || m_columns.isEmpty()) {
                if (r.size() != m_columns.size())
                    r.resize(m_columns.size());
                *values = std::move(r);
                return pos;
            }
            // Deleted by another workstation, or out of the view now: skip it as if it had
            // never been there.
            m_rows.remove(id);
            m_rowCache.remove(id);
            if (direction < 0)
                --pos;
        }
        if (ranOut)
            *ranOut = true;
        direction = -direction;
        pos = direction < 0 ? m_rows.size() - 1 : 0;
    }
    return -1;
}

void TDataSet::loadCurrent()
{
    const qint64 id = currentId();
    m_buf = id ? rowValues(id, m_cur) : TRecord(m_columns.size());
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
    moveTo(std::clamp(recNo, 1, m_rows.size()) - 1);
}

void TDataSet::moveTo(int index, int edge)
{
    CheckBrowseMode();
    if (m_stale)
        applyPending();
    if (BeforeScroll)
        BeforeScroll(this);
    if (!m_rows.isEmpty()) {
        // Read first, move after: a read that fails (a lock) leaves the cursor and the fields
        // on the row they were on.
        const int direction = index < m_cur ? -1 : 1;
        TRecord values;
        bool ranOut = false;
        int landed = -1;
        const qint64 from = currentId();
        try {
            landed = landOn(std::clamp(index, 0, m_rows.size() - 1), direction, &values, &ranOut);
        } catch (...) {
            m_cur = from ? m_rows.indexOf(from) : m_cur; // rows dropped on the way may sit before it
            throw;
        }
        if (ranOut)
            edge = direction; // every row that way is gone: the move ends at that end
        if (landed >= 0) {
            m_cur = landed;
            m_buf = values;
        } else {
            m_cur = -1;
            m_buf = TRecord(m_columns.size());
        }
        m_old = m_buf;
        m_changed.fill(false, m_columns.size());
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
    moveTo(m_rows.size() - 1, 1);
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
    const int n = m_rows.size();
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

// An Edit or a Delete that found its row gone (deleted elsewhere, or out of the view) takes it
// out of the rows shown before the error goes on to the caller.
template<typename Op> void TDataSet::forgettingGone(Op op)
{
    const qint64 id = currentId();
    const int pos = m_cur;
    try {
        op();
    } catch (const EDBEngineError& e) {
        if (e.Code() == DbiErr::RecordDeleted && id != 0 && m_rows.contains(id) && !m_log.count(id)) {
            m_rowCache.remove(id);
            settleAfterWrite(id, nullptr, pos);
            dataEvent(TDataEvent::deDataSetChange);
        }
        throw;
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
    if (!canInsert())
        DataSetError(this, QStringLiteral("Master record missing."));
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
        m_cur = m_rows.size() - 1;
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
    forgettingGone([this] {
        runWithErrorEvent(OnEditError, [this] {
            // Take the row as stored now: another workstation may have changed it. Its values
            // then are the ones the post checks the stored row against. A row that left the
            // view meanwhile is not this view's to edit.
            const qint64 id = currentId();
            if (m_log.find(id) == m_log.end()) {
                TRecord stored = fetchStored(id);
                stored.resize(m_columns.size());
                if (!shows(stored))
                    raiseGone();
                m_rowCache.insert(id, stored);
                m_buf = stored;
            }
        });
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
    if (m_state == TDataSetState::dsInsert && !canInsert())
        DataSetError(this, QStringLiteral("Master record missing."));
    if (m_cachedUpdates)
        postToCache();
    else
        postToStore();
}

void TDataSet::postToStore()
{
    qint64 id = m_editId;
    TRecord written = m_buf;
    if (m_state == TDataSetState::dsInsert) {
        id = storedInsert(written);
    } else if (std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end()) {
        storedUpdate(id, m_old, written, m_changed);
    }
    // The write is done: what follows only places the row among the rows shown. Should that
    // need to read the file and find it busy, the rows are read again on the next move: a post
    // that succeeded is never reported as failed.
    const int pos = m_cur;
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    m_rowCache.insert(id, written);
    settleAfterWrite(id, &written, pos);
    if (m_database && writesToTable())
        m_database->NotifyRowChanged(tableKey(), this, id, &written);
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::postToCache()
{
    qint64 id = m_editId;
    if (m_state == TDataSetState::dsInsert) {
        id = m_nextTempId--;
        m_log[id] = {TUpdateStatus::usInserted, {}, m_buf};
    } else {
        auto it = m_log.find(id);
        if (it != m_log.end()) {
            it->second.newValues = m_buf;
        } else {
            // m_old holds the row as stored when this edit began (Edit read it afresh).
            m_log[id] = {TUpdateStatus::usModified, m_old, m_buf};
        }
    }
    m_journal.push_back({id, m_state == TDataSetState::dsInsert ? TUpdateStatus::usInserted : TUpdateStatus::usModified, m_buf});
    const int pos = m_cur;
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    const TRecord values = m_buf;
    settleAfterWrite(id, &values, pos);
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
    forgettingGone([&] {
        runWithErrorEvent(OnDeleteError, [&] {
            if (m_cachedUpdates) {
                auto it = m_log.find(id);
                if (it != m_log.end() && it->second.status == TUpdateStatus::usInserted) {
                    // Never stored: the row and every change of it leave the cache.
                    m_log.erase(it);
                    m_journal.erase(std::remove_if(m_journal.begin(), m_journal.end(),
                                                   [id](const JournalEntry& j) { return j.id == id; }),
                                    m_journal.end());
                } else {
                    TRecord stored = it != m_log.end() ? it->second.oldValues : m_buf;
                    m_log[id] = {TUpdateStatus::usDeleted, stored, stored};
                    m_journal.push_back({id, TUpdateStatus::usDeleted, {}});
                }
            } else {
                // A row that left this view elsewhere (out of the filter, to another master) is
                // not this view's to delete: it goes as a row deleted elsewhere does. Otherwise
                // the row as this dataset shows it is deleted, and a row changed since is refused.
                TRecord stored = fetchStored(id);
                stored.resize(m_columns.size());
                if (!shows(stored))
                    raiseGone();
                storedDelete(id, m_buf);
            }
        });
    });
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    m_rowCache.remove(id);
    settleAfterWrite(id, nullptr, pos);
    if (!m_cachedUpdates && m_database && writesToTable())
        m_database->NotifyRowChanged(tableKey(), this, id, nullptr);
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    if (AfterDelete)
        AfterDelete(this);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::settleAfterWrite(qint64 id, const TRecord* values, int pos)
{
    try {
        placeRow(id, values, m_rows);
        applyPending();
        afterRowsChanged(values ? id : 0, pos);
    } catch (const Exception&) {
        m_stale = true;
        m_rowCache.clear();
        m_cur = std::min(m_cur, m_rows.size() - 1);
        if (values)
            m_buf = *values;
    }
}

void TDataSet::Refresh()
{
    checkActive();
    CheckBrowseMode();
    rebuildRows(currentId(), m_cur);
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
    rebuildRows(currentId(), m_cur);
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::RowChanged(qint64 id, const TRecord* values)
{
    if (!Active())
        return;
    m_pending.emplace_back(id, values ? std::optional<TRecord>(*values) : std::nullopt);
    if (m_state != TDataSetState::dsBrowse)
        return;
    try {
        applyPending();
    } catch (const Exception&) {
        // Only reading the new current row can fail here; the rows are read again on next use.
        m_stale = true;
        m_rowCache.clear();
    }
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
    const TRecord rec = const_cast<TDataSet*>(this)->rowValues(m_rows.idAt(row), row);
    return rec.value(field->FieldNo());
}

QString TDataSet::RowDisplayText(int row, TField* field) const
{
    if (!Active() || !field || field->DataSet() != this || row < 0 || row >= m_rows.size())
        return {};
    if (row == m_cur && m_state != TDataSetState::dsInsert && m_state != TDataSetState::dsSetKey)
        return field->DisplayText();
    const TRecord rec = const_cast<TDataSet*>(this)->rowValues(m_rows.idAt(row), row);
    PeekGuard peek(m_peekRow, &rec);
    return field->DisplayText();
}

QString TDataSet::RowText(int row, TField* field) const
{
    if (!Active() || !field || field->DataSet() != this || row < 0 || row >= m_rows.size())
        return {};
    if (row == m_cur && m_state != TDataSetState::dsInsert && m_state != TDataSetState::dsSetKey)
        return field->Text();
    const TRecord rec = const_cast<TDataSet*>(this)->rowValues(m_rows.idAt(row), row);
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
    return Active() && b != 0 && m_rows.contains(b);
}

bool TDataSet::GotoRow(TBookmark b)
{
    if (!BookmarkValid(b))
        return false;
    moveTo(m_rows.indexOf(b));
    if (currentId() != b)
        return false; // gone since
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
    if (Active() && m_filtered)
        CheckBrowseMode();
    const FilterExpression oldFilter = m_filter;
    const QString oldText = m_filterText;
    m_filter = parsed;
    m_filterText = text;
    if (Active() && m_filtered) {
        try {
            rebuildRows(currentId(), m_cur);
        } catch (...) {
            m_filter = oldFilter;
            m_filterText = oldText;
            throw;
        }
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
        try {
            rebuildRows(currentId(), m_cur);
        } catch (...) {
            m_filtered = !on; // the rows shown and the flag stay as they were
            throw;
        }
        dataEvent(TDataEvent::deDataSetChange);
    }
}

namespace {
// Case-insensitive matching is the folded key's: equal keys, or for a partial key a primary
// part that begins with the wanted one (accents ignored). The indexes find the same rows.
bool keyMatches(const QVariant& value, const QVariant& wanted, unsigned options)
{
    if (IsUnreadable(value))
        return false; // not the number or the date it would read as
    const bool vn = !value.isValid() || value.isNull();
    const bool wn = !wanted.isValid() || wanted.isNull() || (wanted.typeId() == QMetaType::QString && wanted.toString().isEmpty());
    if (vn || wn)
        return vn && wn;
    if (value.typeId() == QMetaType::QString) {
        const QString v = value.toString();
        const QString w = wanted.toString();
        if (options & loCaseInsensitive) {
            if (options & loPartialKey)
                return FoldPrefixLow(v).startsWith(FoldPrefixLow(w));
            return v.compare(w) == 0 || TextEqualsCaseInsensitive(v, w);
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

bool rowMatches(const TRecord& rec, const QVector<int>& cols, const QVariantList& values, unsigned options)
{
    for (int k = 0; k < cols.size(); ++k)
        if (!keyMatches(cols[k] < rec.size() ? rec[cols[k]] : QVariant(), values[k], options))
            return false;
    return true;
}
} // namespace

bool TDataSet::storedCandidates(const QVector<int>&, const QVariantList&, unsigned, const TakeRow&, bool*)
{
    return false;
}

bool TDataSet::cacheShows(qint64 storedId) const
{
    if (m_log.count(storedId))
        return true;
    for (const auto& [temp, stored] : m_appliedInserts.asKeyValueRange())
        if (stored.first == storedId)
            return true;
    return false;
}

int TDataSet::takeFound(const Found& found, bool* changed)
{
    *changed = false;
    if (!found.stored)
        return m_rows.indexOf(found.id);
    m_rowCache.insert(found.id, found.values);
    const int before = m_rows.indexOf(found.id);
    if (before >= 0 && m_rows.keyAt(before) == found.key)
        return before;
    const qint64 current = currentId();
    const int pos = m_rows.insert(found.id, found.key);
    if (current != 0)
        m_cur = m_rows.indexOf(current);
    *changed = true;
    return pos;
}

// The first row, in the order shown, that matches: searched in the file where the store can
// (a row written elsewhere since the rows were read is found as the file holds it), and among
// the cache's rows; every candidate is checked here as the class library compares.
std::optional<TDataSet::Found> TDataSet::findRow(const QVector<int>& cols, const QVariantList& values, unsigned options)
{
    std::optional<Found> best;
    auto better = [&best](const QByteArray& key, qint64 id) { return !best || TRowSet::less(key, id, best->key, best->id); };
    bool ordered = false;
    const bool searched = storedCandidates(
        cols, values, options,
        [&](RowEntry& c) {
            if (cacheShows(c.id) || !shows(c.values) || !rowMatches(c.values, cols, values, options) || !better(c.key, c.id))
                return true;
            best = Found{c.id, std::move(c.key), std::move(c.values), true};
            return !ordered; // read in order: the first that matches is the one
        },
        &ordered);
    if (!searched) {
        for (int i = 0; i < m_rows.size(); ++i) {
            const qint64 id = m_rows.idAt(i);
            const TRecord rec = rowValues(id, i);
            if (!rec.isEmpty() && rowMatches(rec, cols, values, options))
                return Found{id, m_rows.keyAt(i), rec, false};
        }
        return std::nullopt;
    }
    for (const auto& [id, ch] : m_log) {
        if (ch.status == TUpdateStatus::usDeleted || !shows(ch.newValues) || !rowMatches(ch.newValues, cols, values, options))
            continue;
        const QByteArray key = sortKey(ch.newValues);
        if (better(key, id))
            best = Found{id, key, ch.newValues, false};
    }
    return best;
}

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
    const std::optional<Found> found = findRow(cols, keyValues, options);
    if (!found)
        return false;
    bool changed = false;
    const int pos = takeFound(*found, &changed);
    if (pos < 0)
        return false;
    if (changed)
        dataEvent(TDataEvent::deDataSetChange);
    moveTo(pos);
    m_bof = m_eof = false;
    return currentId() == found->id;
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
    const std::optional<Found> found = findRow(cols, keyValues, 0);
    if (!found)
        return {};
    const TRecord& rec = found->values;
    if (out.size() == 1)
        return rec.value(out[0]);
    QVariantList list;
    for (int c : out)
        list << rec.value(c);
    return list;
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
    if (!on && (!m_log.empty() || !m_appliedInserts.isEmpty() || !m_journal.empty())) {
        if (Active())
            dropLog();
        m_log.clear();
        m_journal.clear();
        m_appliedInserts.clear();
        m_applied = false;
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
    if (!m_database)
        DataSetError(this, QStringLiteral("The database is not connected"));
    // The changes in the order they were made, a row's consecutive changes as one: "delete the
    // row with code 4, then give another row code 4" must not meet its own old row.
    struct Step
    {
        qint64 id;
        TUpdateStatus status;
        const TRecord* values;
    };
    std::vector<Step> steps;
    for (const JournalEntry& j : m_journal) {
        if (!steps.empty() && steps.back().id == j.id && j.status == TUpdateStatus::usModified
            && steps.back().status != TUpdateStatus::usDeleted) {
            steps.back().values = &j.values;
            continue;
        }
        steps.push_back({j.id, j.status, &j.values});
    }
    QHash<qint64, std::pair<qint64, TRecord>> inserted;
    // All of this dataset's changes or none: the log stays for another try when one fails.
    m_database->Atomically([&] {
        QHash<qint64, TRecord> current; // each row as this replay has left it in the store
        for (const Step& step : steps) {
            const CachedChange& ch = m_log.at(step.id);
            if (step.status == TUpdateStatus::usInserted) {
                TRecord values = *step.values;
                const qint64 stored = storedInsert(values);
                inserted.insert(step.id, {stored, values});
                current.insert(step.id, values);
                continue;
            }
            const qint64 stored = step.id < 0 ? inserted.value(step.id).first : step.id;
            const TRecord old = current.contains(step.id) ? current.value(step.id) : ch.oldValues;
            if (step.status == TUpdateStatus::usDeleted) {
                storedDelete(stored, old);
                current.remove(step.id);
                continue;
            }
            TRecord values = *step.values;
            QVector<bool> changed(m_columns.size(), false);
            bool any = false;
            for (int c = 0; c < m_columns.size(); ++c) {
                // Numbers the store gave an inserted row stay when a later change left them empty.
                if (m_columns[c].DataType == TFieldType::ftAutoInc && values.value(c).isNull())
                    values[c] = old.value(c);
                changed[c] = old.value(c) != values.value(c);
                any = any || changed[c];
            }
            if (any)
                storedUpdate(stored, old, values, changed);
            current.insert(step.id, values);
            if (step.id < 0)
                inserted[step.id].second = values;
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
    if (!m_applied) {
        dropLog();
        return;
    }
    const bool reread = updatesCommitted(m_log);
    if (reread) {
        dropLog();
        return;
    }
    // The applied rows take their stored ids; nothing needs reading again.
    const qint64 keep = currentId();
    qint64 keepStored = keep;
    for (const auto& [id, ch] : m_log) {
        if (ch.status == TUpdateStatus::usInserted) {
            const auto& [stored, values] = m_appliedInserts.value(id);
            m_rows.remove(id);
            if (stored > 0) {
                placeRow(stored, &values, m_rows);
                m_rowCache.insert(stored, values);
            }
            if (id == keep)
                keepStored = stored;
        } else if (ch.status == TUpdateStatus::usModified) {
            m_rowCache.insert(id, ch.newValues);
        }
    }
    m_log.clear();
    m_journal.clear();
    m_appliedInserts.clear();
    m_applied = false;
    afterRowsChanged(keepStored, m_cur);
    dataEvent(TDataEvent::deDataSetChange);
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
    const qint64 keep = currentId() > 0 ? currentId() : 0;
    if (m_applied) {
        // What the store holds now is not known here: read it.
        m_log.clear();
        m_journal.clear();
        m_appliedInserts.clear();
        m_applied = false;
        rebuildRows(keep, m_cur);
        dataEvent(TDataEvent::deDataSetChange);
        return;
    }
    // Each changed row goes back to its place as stored.
    std::map<qint64, CachedChange> log;
    log.swap(m_log);
    m_journal.clear();
    m_appliedInserts.clear();
    for (const auto& [id, ch] : log) {
        if (ch.status == TUpdateStatus::usInserted)
            m_rows.remove(id);
        else
            placeRow(id, &ch.oldValues, m_rows);
    }
    afterRowsChanged(keep, m_cur);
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


