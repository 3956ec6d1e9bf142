#pragma once
// A table model over a data source for grids: one row per row of the dataset (in its order, after
// its filter) and, while the dataset inserts, its new row last; one column per visible field with
// the field's DisplayLabel as header. Reading a row does not move the dataset; editing a cell moves
// to its row and edits the field there.
#include "FieldDataLink.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <memory>

class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // True for the dataset's current row (a grid's row indicator).
    static constexpr int CurrentRowRole = Qt::UserRole + 1;

    explicit TDataSetModel(QObject* parent = nullptr);
    ~TDataSetModel() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TField* FieldAt(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves to the row, asks the data source for edit state and sets the field's text (or value
    // for a non-text value); false when the data source leaves the dataset out of edit state.
    // The field's errors propagate.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    class Link;
    void dataEvent(TDataEvent event, TField* field);
    void resync();
    void currentRowChanged();
    int currentRow() const;
    TDataSet* activeDataSet() const;

    std::unique_ptr<Link> m_link;
    QList<QPointer<TField>> m_fields;
    int m_rows = 0;
    int m_current = -1;
    int m_insertRow = -1; // the row being inserted, shown after the stored ones; -1 none
};
