#pragma once
// A data-aware group of radio buttons: one button per item of Items; the field's text selects
// the button whose value matches (Values[i], or Items[i] when there is no Values[i]). Choosing a
// button changes the field when the group is left or the dataset posts.
#include "FieldDataLink.h"
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

class TDBRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);
    ~TDBRadioGroup() override;

    TDataSource* DataSource() const { return m_link.Source(); }
    void SetDataSource(TDataSource* source) { m_link.SetSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool on) { m_link.SetReadOnly(on); }

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& items);
    QStringList Values() const { return m_values; }
    void SetValues(const QStringList& values);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);

    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index); // as a click on the button; -1 clears
    QString Value() const { return m_value; } // the value of the chosen button
    QRadioButton* Button(int index) const;

    void UpdateRecord(); // writes the chosen value to the field
    void Reset();        // shows the field's value again (Esc)
    bool Modified() const { return m_modified; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GroupButton;
    friend class GroupButton;
    void rebuild();
    void dataChanged();
    void showValue(const QString& value);
    QString buttonValue(int index) const;
    void buttonClicked(int index);

    TFieldDataLink m_link;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    QList<QRadioButton*> m_buttons;
    int m_itemIndex = -1;
    QString m_value;
    bool m_modified = false;
};
