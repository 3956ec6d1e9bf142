#pragma once
// A dataset over one stored table: index order (IndexName / IndexFieldNames), master/detail
// ranges, key search, and the table-level operations (create, delete, empty).
#include "DataSet.h"
#include <functional>
#include <map>
#include <memory>

class TDataSource;
class TMasterLink;

class TTable : public TDataSet
{
    Q_OBJECT
public:
    explicit TTable(QObject* owner = nullptr);
    ~TTable() override;

    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& name);

    // Index order. An unknown index name raises an error that names it.
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& names);
    QList<TIndexDef> IndexDefs();
    QStringList IndexFieldList() const; // fields of the index in use

    // Master/detail: only the rows whose IndexFieldNames fields equal the master's MasterFields.
    TDataSource* MasterSource() const;
    void SetMasterSource(TDataSource* source);
    QString MasterFields() const { return m_masterFields; }
    void SetMasterFields(const QString& fields);

    // Key search on the index in use.
    void SetKey();
    void EditKey();
    bool GotoKey();
    void GotoNearest();
    bool FindKey(const QVariantList& values);
    void FindNearest(const QVariantList& values);
    int KeyFieldCount = 0; // 0: every assigned key field

    // Table operations; the table must be closed for create and delete.
    void SetTableDef(const TTableDef& def) { m_createDef = def; }
    const TTableDef& TableDef() const { return m_createDef; }
    void CreateTable();
    void DeleteTable();
    void EmptyTable();
    bool Exists();
    TTableDef StoredDef(); // as the file holds it now

    QString DisplayName() const override;
    bool ReadsTable(const QString& sqlTable) const override;

    // Called by the master link.
    void MasterChanged();

protected:
    void doOpen() override;
    void doClose() override;
    void storedRows(const QVector<int>& columns, const std::function<void(RowEntry&)>& take) override;
    TRecord fetchStored(qint64 id) override;
    void fetchBlock(const QVector<qint64>& ids, QHash<qint64, TRecord>* out) override;
    void fetchRun(const QVector<qint64>& ids, const QByteArray& startKey, int step, int span, QHash<qint64, TRecord>* out) override;
    qint64 storedInsert(TRecord& values) override;
    void storedUpdate(qint64 id, const TRecord& oldValues, TRecord& values, const QVector<bool>& changed) override;
    void storedDelete(qint64 id, const TRecord& oldValues) override;
    QByteArray sortKey(const TRecord& values) const override;
    bool inRange(const TRecord& values) const override;
    bool canInsert() const override;
    void initNewRecord(TRecord& values) override;
    QString tableKey() const override;
    bool storedCandidates(const QVector<int>& cols, const QVariantList& values, unsigned options, const TakeRow& take,
                          bool* ordered) override;

private:
    struct LinkPair
    {
        int detailColumn;
        QString masterField;
    };
    struct OrderColumn
    {
        int column;
        bool caseInsensitive;
    };
    void resolveOrder(); // m_order from IndexName / IndexFieldNames
    void resolveLinks();
    void switchOrder(const QString& indexName, const QString& indexFieldNames);
    bool masterValues(QVariantList* values) const;
    QString sqlTable() const;
    std::optional<Found> searchKey(int* count, bool* exact);
    void moveToFound(const Found& found);
    QString searchColumnsSql() const;
    QString orderSql(bool descending) const;
    void readSearchRows(sql::Statement& st, const QVariantList& binds, const TakeRow& take);
    QString orderColumnSql(const OrderColumn& o) const; // the column the SQL sorts by
    bool folds(const OrderColumn& o) const;             // sorted by its fold column
    void appendFoldKey(qint64 id, const OrderColumn& o, const QByteArray& utf8, QByteArray* key);
    QVariant orderValue(const OrderColumn& o, const QVariant& value) const; // its stored form
    const QString& rowsSql(const QVector<int>& columns, QVariantList* filterBinds);
    TRecord readRow(sql::Statement& st, int first) const;
    TRecord checkStillAsRead(qint64 id, const TRecord& oldValues, const QVector<bool>& columns);
    void checkWritable() const;
    sql::Statement& statement(const QString& text);
    sql::Statement& writeStatement(char kind, const QVector<bool>& columns, const std::function<QString()>& text);
    sql::Statement& runStatement(int step);
    void forgetRuns();

    QString m_tableName;
    QString m_sqlTable; // m_tableName as SQL names it
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_masterFields;
    std::unique_ptr<TMasterLink> m_masterLink;
    TTableDef m_stored;
    TTableDef m_createDef;
    QVector<OrderColumn> m_order;
    QVector<LinkPair> m_links;
    QVector<bool> m_folded; // per column: has a fold column
    std::unique_ptr<sql::Statement> m_fetch;
    std::map<QString, std::unique_ptr<sql::Statement>> m_statements;
    std::map<QByteArray, std::unique_ptr<sql::Statement>> m_writes; // by kind and columns written
    std::unique_ptr<sql::Statement> m_runs[2]; // reading runs onwards and back
    QString m_rowsSql; // storedRows' text for m_rowsSqlColumns
    QVector<int> m_rowsSqlColumns;
    QString m_rowsSqlFilter;      // the filter text m_rowsSql decides with
    QVariantList m_rowsSqlBinds;  // and that filter's values
    QVariantList m_lastMasterKey;
    bool m_haveMasterKey = false;
};
