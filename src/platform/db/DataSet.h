#pragma once
// The dataset: a cursor over the rows of a table or a query, with the class library's states,
// events and navigation, field objects, filters, bookmarks, cached updates and the notices to
// the data sources that data-aware controls listen to.
//
// Rows are identified by a row id (the table's never-reused row identity, the position of a
// query row, a negative number for a row inserted into the cache). The dataset keeps the ordered
// ids of the rows it shows with their sort keys, and fetches rows' values in blocks when it needs
// them. A change of one row moves one entry: no post re-reads the table. Cached changes are a log
// keyed by row id laid over the stored rows, and a journal of the changes in the order they were
// made, which ApplyUpdates replays.
#include "Database.h"
#include "DbErrors.h"
#include "Field.h"
#include "FilterExpression.h"
#include "RowCache.h"
#include "RowSet.h"
#include "SqlStore.h"
#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TDataSource;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };
enum class TDataAction { daFail, daAbort, daRetry };
enum class TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange,
    deUpdateRecord, deUpdateState, deCheckBrowseMode
};
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

using TBookmark = qint64;

class TDataSet : public QObject
{
    Q_OBJECT
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet*)>;
    using TDataSetErrorEvent = std::function<void(TDataSet*, EDatabaseError&, TDataAction&)>;

    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    TDatabase* Database() const { return m_database; }
    void SetDatabase(TDatabase* db);

    // Events, in the class library's order of calls.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, OnNewRecord, AfterInsert;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;

    int Tag = 0;

    // Opening and state.
    void Open();
    void Close();
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    TDataSetState State() const { return m_state; }
    bool Modified() const { return m_modified; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool v);
    virtual bool CanModify() const;

    // Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const;          // 1-based; 0 when there is no current row (or inserting)
    void SetRecNo(int recNo);

    // Editing.
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode(); // posts a modified row, cancels an unmodified one
    void Refresh();         // reloads the rows, keeping the current one
    void UpdateRecord();    // asks the controls to write their pending text to the fields

    // Fields.
    TField* FieldByName(const QString& name) const;    // raises when missing
    TField* FindField(const QString& name) const;      // any case; nullptr when missing
    const QList<TField*>& Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    QVariant FieldValues(const QString& name) const { return FieldByName(name)->Value(); }
    // Declares the field objects (all stored columns when never called): a subset of the
    // columns, in the given order, with their settings. Only while closed.
    void SetFieldDefs(const QList<TFieldDef>& fields);
    const QList<TFieldDef>& DeclaredFields() const { return m_declared; }

    // Bookmarks: the row's id, valid in every dataset on the same table.
    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark b) const;
    void GotoBookmark(TBookmark b); // raises when the row is not among the rows shown
    bool GotoRow(TBookmark b);      // false (and no move) when it is not

    // Filters.
    QString Filter() const { return m_filterText; }
    void SetFilter(const QString& text); // raises on a malformed text
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);

    // Search without and with moving.
    bool Locate(const QString& keyFields, const QVariantList& keyValues, unsigned options = 0);
    QVariant Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields);

    // Cached updates.
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool on); // switching off drops pending changes
    bool UpdatesPending() const;
    void ApplyUpdates();  // writes the log; the log stays until CommitUpdates
    void CommitUpdates(); // forgets the applied log
    void CancelUpdates(); // drops the log
    TUpdateStatus UpdateStatus() const;

    // Data-aware controls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    void AddDataSource(TDataSource* ds);
    void RemoveDataSource(TDataSource* ds);

    // Called by the connection when another dataset changed the table's rows.
    void TableChanged();
    // Called by the connection when another dataset wrote one row: values are its stored
    // columns as written, null when it was deleted.
    void RowChanged(qint64 id, const TRecord* values);
    // Called by the connection when its transaction was rolled back: what ApplyUpdates wrote
    // inside it is gone, so the log is again the only copy of those changes.
    void TransactionRolledBack(quint64 transactionId);
    virtual bool ReadsTable(const QString& sqlTable) const;

    // Reading a row without moving to it (grids, lookup lists): no scroll events, no change of
    // the current row. row is 0-based in the order shown; a row out of range reads as null / "".
    // The texts run the field's OnGetText with the field reading that row.
    QVariant RowFieldValue(int row, const TField* field) const;
    QString RowDisplayText(int row, TField* field) const;
    QString RowText(int row, TField* field) const;

    // Field access used by TField.
    QVariant CurrentValue(int fieldNo) const;
    QVariant OldValue(int fieldNo) const;
    void SetCurrentValue(TField* field, const QVariant& value);

    // Name shown in messages (the table name, or the component name).
    virtual QString DisplayName() const;

protected:
    struct RowEntry
    {
        qint64 id;
        QByteArray key; // sort key (see TRowSet)
        TRecord values; // the columns the filter needs; may be empty
    };
    struct CachedChange
    {
        TUpdateStatus status = TUpdateStatus::usUnmodified;
        TRecord oldValues; // as stored when first touched (empty for an inserted row)
        TRecord newValues;
    };
    struct JournalEntry
    {
        qint64 id;
        TUpdateStatus status;
        TRecord values; // the row after the change (empty for a delete)
    };

    // What a concrete dataset provides.
    virtual void doOpen() = 0;  // builds the column definitions (StoredFields)
    virtual void doClose() {}
    // The stored rows in range, in order, each handed to take with its sort key and the given
    // columns filled in (the others null). The entry is the store's to reuse for the next row.
    // A store may leave out rows that the filter (activeFilter) refuses.
    virtual void storedRows(const QVector<int>& columns, const std::function<void(RowEntry&)>& take) = 0;
    // One stored row; raises "Record/Key deleted." when it is gone.
    virtual TRecord fetchStored(qint64 id) = 0;
    // Several stored rows at once; rows that are gone are left out.
    virtual void fetchBlock(const QVector<qint64>& ids, QHash<qint64, TRecord>* out);
    // The rows ids, which follow each other (with others between them) over span rows shown
    // from the first, whose sort key is startKey, in direction step: a store that can read
    // them in its order does so.
    virtual void fetchRun(const QVector<qint64>& ids, const QByteArray& startKey, int step, int span, QHash<qint64, TRecord>* out);
    // Writes. storedInsert and storedUpdate leave in values what a read would give back (with
    // the numbers the store gave); storedInsert returns the new row's id. storedUpdate and
    // storedDelete refuse, with nothing written, a row that is gone or no longer holds oldValues.
    virtual qint64 storedInsert(TRecord& values) = 0;
    virtual void storedUpdate(qint64 id, const TRecord& oldValues, TRecord& values, const QVector<bool>& changed) = 0;
    virtual void storedDelete(qint64 id, const TRecord& oldValues) = 0;
    virtual QByteArray sortKey(const TRecord&) const { return {}; } // of a row's values
    virtual bool inRange(const TRecord&) const { return true; }
    virtual bool canInsert() const { return true; } // a detail needs its master's row
    virtual void initNewRecord(TRecord&) {} // master link values
    virtual bool writesToTable() const { return true; }
    virtual QString tableKey() const { return {}; } // SQL table whose changes concern us
    // CommitUpdates after a successful ApplyUpdates, before the log is forgotten: a dataset
    // that keeps its rows in memory takes the applied changes in here and returns true, and its
    // rows are read again.
    virtual bool updatesCommitted(const std::map<qint64, CachedChange>&) { return false; }
    // The stored rows in range that may match a Locate, each with its sort key and every
    // column, handed to take until it returns false: a superset read through an index, or,
    // when nothing narrows them down, every row in range in the order shown (*ordered set).
    // False when the store cannot search its file (the rows shown are searched instead).
    using TakeRow = std::function<bool(RowEntry&)>;
    virtual bool storedCandidates(const QVector<int>& cols, const QVariantList& values, unsigned options, const TakeRow& take,
                                  bool* ordered);
    // A row a search found: the file's (stored, with its values) or the cache's.
    struct Found
    {
        qint64 id = 0;
        QByteArray key;
        TRecord values;
        bool stored = false;
    };
    // Whether the rows shown take this stored row from the cache instead (changed or inserted
    // there): a search of the file passes over it.
    bool cacheShows(qint64 storedId) const;
    // The found row takes its place among the rows shown, keeping the current row; its
    // position, and whether the rows shown changed.
    int takeFound(const Found& found, bool* changed);

    // Column layout shared with subclasses.
    QList<TFieldDef> m_columns; // stored columns, in storage order
    int columnIndex(const QString& name) const;

    // Reads the rows shown again; keepId (or else keepPos) names the row to stay on. All or
    // nothing: when reading fails, the rows and the current row stay as they were.
    void rebuildRows(qint64 keepId, int keepPos = -1);
    void dataEvent(TDataEvent e, TField* field = nullptr);
    void checkActive() const;
    qint64 currentId() const;
    TRecord rowValues(qint64 id, int pos = -1);
    static int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive);
    bool passesFilter(const TRecord& values) const;
    // The filter in force, or null when the rows are not filtered.
    const FilterExpression* activeFilter() const;
    // Whether a row with these values belongs to the rows shown: in range and through the filter.
    bool shows(const TRecord& values) const;
    // The error of a row deleted by another workstation, for a row that is gone from here.
    [[noreturn]] void raiseGone() const;
    const TRowSet& rows() const { return m_rows; }
    // Moves with the scroll events; edge -1 leaves Bof set, 1 Eof, 0 neither. Rows found gone
    // on the way are dropped and the move goes on past them; a move that fails leaves the
    // cursor where it was.
    void moveTo(int index, int edge = 0);
    void setState(TDataSetState s);
    void loadCurrent();

    // Key buffer of SetKey.
    TRecord m_keyBuffer;

private:
    friend class TField;
    void buildFields();
    void dropLog();
    void doPostInternal();
    void postToStore();
    void postToCache();
    template<typename Op> void runWithErrorEvent(const TDataSetErrorEvent& handler, Op op);
    template<typename Op> void forgettingGone(Op op);
    QVector<int> neededColumns() const;
    // Where the row is shown now that it holds values (null: it is gone); current row kept.
    void placeRow(qint64 id, const TRecord* values, TRowSet& rows);
    int landOn(int pos, int direction, TRecord* values, bool* ranOut); // first row from pos that still exists
    void applyPending();
    void settleAfterWrite(qint64 id, const TRecord* values, int pos);
    void afterRowsChanged(qint64 keepId, int keepPos);
    std::optional<Found> findRow(const QVector<int>& cols, const QVariantList& values, unsigned options);

    QPointer<TDatabase> m_database;
    TDataSetState m_state = TDataSetState::dsInactive;
    QList<TFieldDef> m_declared;
    QList<TField*> m_fields;
    QHash<QString, TField*> m_fieldsByName; // lower-case names

    TRowSet m_rows;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_stale = false;
    // Rows written by other datasets while this one was editing: placed on return to browse.
    std::vector<std::pair<qint64, std::optional<TRecord>>> m_pending;

    TRecord m_buf;       // values of the current row, or of the row being edited
    TRecord m_old;       // values before the edit
    QVector<bool> m_changed;
    bool m_modified = false;
    qint64 m_editId = 0; // row being edited
    int m_insertPos = -1;

    TRowCache m_rowCache;
    int m_lastFetch = -1; // position of the last fetch, to read ahead in the direction of travel

    bool m_readOnly = false;
    QString m_filterText;
    FilterExpression m_filter;
    bool m_filtered = false;

    bool m_cachedUpdates = false;
    std::map<qint64, CachedChange> m_log;
    std::vector<JournalEntry> m_journal;
    QHash<qint64, std::pair<qint64, TRecord>> m_appliedInserts; // temp id -> stored id and values
    bool m_applied = false;
    quint64 m_appliedTransaction = 0; // the connection's transaction the log was applied in
    qint64 m_nextTempId = -1;

    int m_disableCount = 0;
    bool m_pendingChangeNotice = false;
    mutable const TRecord* m_peekRow = nullptr; // the row fields read during RowDisplayText
    QList<TDataSource*> m_dataSources;

protected:
    friend class TTable;
    friend class TQuery;
};

// Raises "<dataset>: <message>" as the class library does.
[[noreturn]] void DataSetError(const TDataSet* ds, const QString& message);
