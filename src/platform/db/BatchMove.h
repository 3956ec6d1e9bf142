#pragma once
// Moving rows between datasets and tables without the datasets' events, as the engine's batch
// move does, and whole-table snapshots that can be put back.
#include "Table.h"

enum class TBatchMode { batAppend, batCopy };

class TBatchMove : public QObject
{
    Q_OBJECT
public:
    explicit TBatchMove(QObject* owner = nullptr) : QObject(owner) {}

    TDataSet* Source = nullptr;
    TTable* Destination = nullptr;
    TBatchMode Mode = TBatchMode::batAppend;
    // "Dest=Source" or "Field" (same name on both sides); empty: every field by name.
    QStringList Mappings;

    // Moves every row of Source (from its first) in one step: all rows or none.
    void Execute();
    int MovedCount() const { return m_moved; }

private:
    int m_moved = 0;
};

// All rows of one table, every column, as stored.
struct TTableSnapshot
{
    QString TableName;
    QList<TFieldDef> Columns;
    QVector<TRecord> Rows;
};

TTableSnapshot SnapshotTable(TDatabase* db, const QString& tableName);
// Replaces the table's rows by the snapshot's in one step.
void RestoreTable(TDatabase* db, const TTableSnapshot& snapshot);
// Copies a table (structure and rows) under another name, replacing one that exists.
void CopyTable(TDatabase* db, const QString& from, const QString& to);
