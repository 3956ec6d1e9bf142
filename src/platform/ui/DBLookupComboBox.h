#pragma once
// A combo box that chooses a row of another dataset (ListSource): it lists that dataset's
// ListField texts and writes the chosen row's KeyField value to DataField. The list is read
// without moving the list dataset.
#include "DBControl.h"
#include <QComboBox>
#include <memory>

class TDBLookupComboBox : public TDBControl<QComboBox>
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;

    TDataSource* ListSource() const;
    void SetListSource(TDataSource* source);
    QString ListField() const { return m_listField; }
    void SetListField(const QString& name);
    QString KeyField() const { return m_keyField; }
    void SetKeyField(const QString& name);

    // The key of the item shown (null when none).
    QVariant KeyValue() const;
    // Chooses the item with this key as the user would: the field changes when the dataset is
    // or may be put in edit state. False when refused or no item has the key.
    bool SelectKeyValue(const QVariant& key);

private:
    class ListLink;
    void rebuildList();
    void dataChanged();
    void chosen(int index);

    std::unique_ptr<ListLink> m_list;
    QString m_listField;
    QString m_keyField;
    bool m_updating = false;
};
