/*
 * Fills a combo box from the rows of a second dataset and keeps its selection matched to the bound
 * field's key value. ListLink rebuilds the items when the list dataset's data or layout changes,
 * and every rebuild ends in dataChanged, which selects the item whose key equals the field's
 * value. A user choice goes through chosen, which asks for edit state and then writes the key to
 * the field. m_updating marks the item changes made while showing the field, so they are not taken
 * as choices.
 */
#include "DBLookupComboBox.h"

// Follows the list dataset: its rows, not its cursor.
class TDBLookupComboBox::ListLink : public TDataLink
{
public:
    explicit ListLink(TDBLookupComboBox* owner) : m_owner(owner) {}
    void DataEvent(TDataEvent event, TField*) override
    {
        switch (event) {
        case TDataEvent::deDataSetChange:
        case TDataEvent::deLayoutChange:
            // Only data and layout changes rebuild the list. Scrolling the list dataset leaves the
            // items alone, because they are read by row number rather than from its current
            // record.
            m_owner->rebuildList();
            break;
        default: break;
        }
    }

private:
    TDBLookupComboBox* m_owner;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : TDBControl(parent), m_list(std::make_unique<ListLink>(this))
{
    setEditable(false);
    m_link.OnDataChange = [this] { dataChanged(); };
    connect(this, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

TDBLookupComboBox::~TDBLookupComboBox()
{
    // Detaches from the list data source before m_list and this control go away.
    m_list->SetDataSource(nullptr);
}

TDataSource* TDBLookupComboBox::ListSource() const
{
    return m_list->DataSource();
}

void TDBLookupComboBox::SetListSource(TDataSource* source)
{
    m_list->SetDataSource(source);
    rebuildList();
}

void TDBLookupComboBox::SetListField(const QString& name)
{
    m_listField = name;
    rebuildList();
}

void TDBLookupComboBox::SetKeyField(const QString& name)
{
    m_keyField = name;
    rebuildList();
}

void TDBLookupComboBox::rebuildList()
{
    TFlagGuard updating(m_updating);
    clear();
    TDataSource* src = m_list->DataSource();
    // A disabled data source or a closed dataset leaves the list empty, and dataChanged then
    // selects no item (index -1).
    TDataSet* ds = src && src->Enabled() ? src->DataSet() : nullptr;
    if (ds && ds->Active()) {
        // The first of several list fields is the one shown.
        TField* text = ds->FindField(m_listField.section(QLatin1Char(';'), 0, 0).trimmed());
        TField* key = ds->FindField(m_keyField);
        if (text && key) {
            const int n = ds->RecordCount();
            for (int row = 0; row < n; ++row)
                addItem(ds->RowDisplayText(row, text), ds->RowFieldValue(row, key));
        }
    }
    // Selects again after every rebuild, because clear() dropped the current index.
    dataChanged();
}

void TDBLookupComboBox::dataChanged()
{
    TFlagGuard updating(m_updating);
    const TField* f = Field();
    // An index of -1 shows no item, which is what a null field or a key missing from the list
    // gives.
    int index = -1;
    if (f && !f->IsNull()) {
        const QVariant key = f->Value();
        for (int i = 0; i < count(); ++i)
            if (SameKeyValue(itemData(i), key)) {
                index = i;
                break;
            }
    }
    setCurrentIndex(index);
}

QVariant TDBLookupComboBox::KeyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void TDBLookupComboBox::chosen(int index)
{
    // Ignores activations that happen while the control is showing the field itself.
    if (m_updating)
        return;
    TField* f = Field();
    if (index < 0 || index >= count() || !f || !m_link.Edit()) {
        dataChanged(); // the field keeps its value and the box shows it again
        return;
    }
    try {
        f->SetValue(itemData(index));
    } catch (...) {
        // When SetValue fails, the box shows the field's unchanged value again before the error
        // propagates.
        dataChanged();
        throw;
    }
}

bool TDBLookupComboBox::SelectKeyValue(const QVariant& key)
{
    for (int i = 0; i < count(); ++i)
        if (SameKeyValue(itemData(i), key)) {
            chosen(i);
            // Checks both the shown key and the field's value. A refused edit, or a field that
            // rejected or converted the value, therefore returns false.
            return SameKeyValue(KeyValue(), key) && Field() && SameKeyValue(Field()->Value(), key);
        }
    return false;
}
