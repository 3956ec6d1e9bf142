#pragma once
// A dataset over the result of an SQL text, with typed parameters, and the update object that
// writes cached changes of a query back to its table.
#include "DataSet.h"
#include <QMap>
#include <QSet>

// A parameter that was never given a value refuses to run its query; Clear() gives it null on
// purpose. A value written straight into Value counts as given.
class TParam
{
public:
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    QVariant Value;
    bool Bound = false; // a value (null included) was assigned

    void Clear() { Value = QVariant(); Bound = true; }
    bool IsNull() const { return !Value.isValid() || Value.isNull(); }
    bool HasValue() const { return Bound || Value.isValid(); }
    void SetAsInteger(int v) { assign(TFieldType::ftInteger, v); }
    void SetAsFloat(double v) { assign(TFieldType::ftFloat, v); }
    void SetAsString(const QString& v) { assign(TFieldType::ftString, v); }
    void SetAsBoolean(bool v) { assign(TFieldType::ftBoolean, v); }
    void SetAsDate(const QDate& v) { assign(TFieldType::ftDate, v); }
    void SetAsTime(const QTime& v) { assign(TFieldType::ftTime, v); }
    void SetAsBytes(const QByteArray& v) { assign(TFieldType::ftBlob, v); }
    int AsInteger() const { return Value.toInt(); }
    QString AsString() const { return Value.toString(); }

private:
    void assign(TFieldType type, const QVariant& v)
    {
        DataType = type;
        Value = v;
        Bound = true;
    }
};

// The SQL that writes one changed row of a query back. Parameters named like a field take the
// row's new value; "OLD_" + the field name its value as read.
class TUpdateSQL : public QObject
{
    Q_OBJECT
public:
    explicit TUpdateSQL(QObject* owner = nullptr) : QObject(owner) {}
    QString ModifySQL;
    QString InsertSQL;
    QString DeleteSQL;
    QString TableName; // the table the statements write, so its open datasets follow
};

class TQuery : public TDataSet
{
    Q_OBJECT
public:
    explicit TQuery(QObject* owner = nullptr);
    ~TQuery() override;

    QString SQL() const { return m_sql; }
    void SetSQL(const QString& text); // closes the query; parameters are taken from the text

    int ParamCount() const { return int(m_params.size()); }
    TParam& Params(int index);
    TParam& ParamByName(const QString& name); // raises when the text has no such parameter

    TUpdateSQL* UpdateObject() const { return m_updateObject; }
    void SetUpdateObject(TUpdateSQL* u) { m_updateObject = u; }

    void ExecSQL(); // runs a statement that returns no rows
    int RowsAffected() const { return m_rowsAffected; }

    bool CanModify() const override;

protected:
    void doOpen() override;
    void doClose() override;
    void storedRows(const QVector<int>& columns, const std::function<void(RowEntry&)>& take) override;
    TRecord fetchStored(qint64 id) override;
    qint64 storedInsert(TRecord& values) override;
    void storedUpdate(qint64 id, const TRecord& oldValues, TRecord& values, const QVector<bool>& changed) override;
    void storedDelete(qint64 id, const TRecord& oldValues) override;
    bool writesToTable() const override { return m_updateObject && !m_updateObject->TableName.isEmpty(); }
    QString tableKey() const override;
    bool updatesCommitted(const std::map<qint64, CachedChange>& log) override;

private:
    void bindParams(sql::Statement& st) const;
    enum class UpdateKind { Modify, Insert, Delete };
    void runUpdate(UpdateKind kind, const QString& text, const TRecord& oldValues, const TRecord& values);

    QString m_sql;
    QList<TParam> m_params;
    QVector<TRecord> m_data;
    QSet<qint64> m_deleted; // rows of m_data deleted through the update object
    TUpdateSQL* m_updateObject = nullptr;
    int m_rowsAffected = 0;
};
