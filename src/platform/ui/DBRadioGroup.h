#pragma once
// A data-aware group of radio buttons: one button per item of Items; the field's text selects
// the button whose value matches (Values[i], or Items[i] when there is no Values[i]). Choosing a
// button changes the field when the group is left or the dataset posts.
#include "DBControl.h"
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

class TDBRadioGroup : public TDBEditControl<QGroupBox>
{
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);
    ~TDBRadioGroup() override;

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

    void UpdateRecord() override; // writes the chosen value to the field

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dataChanged() override;

private:
    class GroupButton;
    friend class GroupButton;
    void rebuild();
    void showValue(const QString& value);
    QString buttonValue(int index) const;
    void buttonClicked(int index);

    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    QList<QRadioButton*> m_buttons;
    int m_itemIndex = -1;
    QString m_value;
};
