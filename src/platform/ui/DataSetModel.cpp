/*
 * Presents a dataset as a Qt table, with a data link that forwards every data event to dataEvent.
 * The model keeps its shape (visible fields, row count, insert row) and resync compares that shape
 * with the dataset. A different shape resets the model; the same shape emits dataChanged for every
 * cell. Scrolling repaints only the old and new current rows, and a field change repaints only its
 * cell in the current row. Cells are read by row number, so reading never moves the dataset's
 * cursor.
 */
#include "DataSetModel.h"

class TDataSetModel::Link : public TDataLink
{
public:
    explicit Link(TDataSetModel* owner) : m_owner(owner) {}
    void DataEvent(TDataEvent event, TField* field) override { m_owner->dataEvent(event, field); }

private:
    TDataSetModel* m_owner;
};

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent), m_link(std::make_unique<Link>(this)) {}

TDataSetModel::~TDataSetModel()
{
    // Detaches from the data source before the link is destroyed.
    m_link->SetDataSource(nullptr);
}

TDataSource* TDataSetModel::DataSource() const
{
    return m_link->DataSource();
}

void TDataSetModel::SetDataSource(TDataSource* source)
{
    if (source == DataSource())
        return;
    m_link->SetDataSource(source);
    // When the data source is destroyed, the model resyncs so that views drop its rows.
    if (source)
        connect(source, &QObject::destroyed, this, [this] { resync(); });
    resync();
}

TDataSet* TDataSetModel::activeDataSet() const
{
    TDataSource* src = DataSource();
    TDataSet* ds = src && src->Enabled() ? src->DataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

TField* TDataSetModel::FieldAt(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields[column].data() : nullptr;
}

int TDataSetModel::currentRow() const
{
    TDataSet* ds = activeDataSet();
    if (!ds)
        return -1;
    // RecNo counts from 1 and rows from 0, so RecNo 3 is row 2. While inserting, the new row is
    // the current one.
    return m_insertRow >= 0 ? m_insertRow : ds->RecNo() - 1;
}

void TDataSetModel::resync()
{
    TDataSet* ds = activeDataSet();
    QList<QPointer<TField>> fields;
    int rows = 0;
    int insertRow = -1;
    if (ds) {
        for (TField* f : ds->Fields())
            if (f->Visible())
                fields.append(f);
        rows = ds->RecordCount();
        // The row being inserted is shown, last, so that it can be typed into like the others.
        if (ds->State() == TDataSetState::dsInsert)
            insertRow = rows++;
    }
    // Any change in the fields, the row count or the insert row resets the whole model, so views
    // drop the rows and columns they cached.
    if (fields != m_fields || rows != m_rows || insertRow != m_insertRow) {
        beginResetModel();
        m_fields = fields;
        m_rows = rows;
        m_insertRow = insertRow;
        // m_current is set inside the reset, so views read the new current row when they rebuild.
        m_current = currentRow();
        endResetModel();
        return;
    }
    // Same shape: the values (and their order) may still have changed.
    m_current = currentRow();
    if (m_rows > 0 && !m_fields.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_fields.size()) - 1));
}

void TDataSetModel::currentRowChanged()
{
    const int now = currentRow();
    const int before = m_current;
    m_current = now;
    const int last = int(m_fields.size()) - 1;
    if (last < 0)
        return;
    // Both the old and the new current row repaint, because CurrentRowRole changes on each. A row
    // outside 0 to m_rows - 1, such as -1, is skipped.
    for (int row : {before, now})
        if (row >= 0 && row < m_rows)
            Q_EMIT dataChanged(index(row, 0), index(row, last));
}

void TDataSetModel::dataEvent(TDataEvent event, TField* field)
{
    switch (event) {
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deRecordChange:
        currentRowChanged();
        break;
    case TDataEvent::deFieldChange: {
        const int col = int(m_fields.indexOf(field));
        // A field that is not shown as a column gives index -1 and is ignored.
        if (col >= 0 && m_current >= 0 && m_current < m_rows)
            Q_EMIT dataChanged(index(m_current, col), index(m_current, col));
        break;
    }
    case TDataEvent::deDataSetChange:
    case TDataEvent::deLayoutChange:
    // State changes resync because entering or leaving insert state adds or drops the last row.
    case TDataEvent::deUpdateState:
        resync();
        break;
    default: break;
    }
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    TDataSet* ds = activeDataSet();
    TField* f = index.isValid() ? FieldAt(index.column()) : nullptr;
    if (!ds || !f || index.row() >= m_rows)
        return {};
    const bool inserting = index.row() == m_insertRow;
    switch (role) {
    // The insert row is not stored yet, so it is read from the field's current value rather than
    // by row number.
    case Qt::DisplayRole: return inserting ? f->DisplayText() : ds->RowDisplayText(index.row(), f);
    case Qt::EditRole: return inserting ? f->Text() : ds->RowText(index.row(), f);
    case CurrentRowRole: return index.row() == m_current;
    case Qt::TextAlignmentRole:
        switch (f->DataType()) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftAutoInc:
        // Numeric fields align right; other fields keep the view's default alignment.
        case TFieldType::ftFloat: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    default: return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const TField* f = FieldAt(section);
        return f ? QVariant(f->DisplayLabel()) : QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const TField* f = index.isValid() ? FieldAt(index.column()) : nullptr;
    // Editability is judged per column here. Whether the data source grants edit state is settled
    // in setData.
    if (f && !f->ReadOnly() && f->DataSet()->CanModify())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TDataSet* ds = activeDataSet();
    TField* f = index.isValid() ? FieldAt(index.column()) : nullptr;
    if (role != Qt::EditRole || !ds || !f || index.row() >= m_rows || f->ReadOnly())
        return false;
    if (index.row() == m_insertRow) {
        if (ds->State() != TDataSetState::dsInsert)
            return false;
    } else {
        // Editing a cell makes its row the current one, as in a grid.
        if (ds->RecNo() != index.row() + 1)
            ds->SetRecNo(index.row() + 1);
        if (ds->RecNo() != index.row() + 1 || !DataSource()->Edit())
            return false;
    }
    // Text goes through the field's text conversion, as if typed into a grid; other value types
    // are set directly.
    if (value.typeId() == QMetaType::QString)
        f->SetText(value.toString());
    else
        f->SetValue(value);
    return true;
}
