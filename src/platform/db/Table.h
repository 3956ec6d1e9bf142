#pragma once
// A dataset over one stored table: index order (IndexName / IndexFieldNames), master/detail
// ranges, key search, and the table-level operations (create, delete, empty).
#include "DataSet.h"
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
    QVector<RowEntry> storedRows(const QVector<int>& columns) override;
    TRecord fetchStored(qint64 id) override;
    qint64 storedInsert(const TRecord& values) override;
    void storedUpdate(qint64 id, const TRecord& oldValues, const TRecord& values, const QVector<bool>& changed) override;
    void storedDelete(qint64 id, const TRecord& oldValues) override;
    QVector<OrderColumn> orderColumns() const override { return m_order; }
    bool inRange(const TRecord& values) const override;
    QVector<int> rangeColumns() const override;
    void initNewRecord(TRecord& values) override;
    QString tableKey() const override;

private:
    struct LinkPair
    {
        int detailColumn;
        QString masterField;
    };
    void resolveOrder(); // m_order from IndexName / IndexFieldNames
    void resolveLinks();
    bool masterValues(QVariantList* values) const;
    QString sqlTable() const;
    int keyLowerBound(const TRecord& key, int count, bool* exact);
    int searchKey(int* count, bool* exact);
    QString foldColumnSql(int column) const;

    QString m_tableName;
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_masterFields;
    std::unique_ptr<TMasterLink> m_masterLink;
    TTableDef m_stored;
    TTableDef m_createDef;
    QVector<OrderColumn> m_order;
    QVector<int> m_orderSql; // columns of the SQL ORDER BY (may be the folded ones)
    QVector<LinkPair> m_links;
    QVector<bool> m_folded; // per column: keeps a fold column
    std::unique_ptr<sql::Statement> m_fetch;
    QVariantList m_lastMasterKey;
    bool m_haveMasterKey = false;
};
