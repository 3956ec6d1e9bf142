/*
 * Builds one radio button per item in a grid inside a group box and keeps the checked button
 * matched to the field's text. A click goes through GroupButton, which first asks for edit state
 * and then records the chosen index and value. The field itself is written by UpdateRecord, when
 * focus leaves the group or the dataset posts. dataChanged shows the field's value again and drops
 * any pending choice.
 */
#include "DBRadioGroup.h"
#include "DBRadioButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

// A button of the group: a click asks the group first whether the field may change.
class TDBRadioGroup::GroupButton : public QRadioButton
{
public:
    GroupButton(const QString& text, TDBRadioGroup* group, int index) : QRadioButton(text, group), m_group(group), m_index(index) {}

protected:
    void nextCheckState() override
    {
        // Without edit state the click is swallowed and the button stays unchecked.
        if (isChecked() || !m_group->m_link.Edit())
            return;
        QRadioButton::nextCheckState();
        m_group->buttonClicked(m_index);
    }

private:
    TDBRadioGroup* m_group;
    int m_index;
};

TDBRadioGroup::TDBRadioGroup(QWidget* parent) : TDBEditControl(parent)
{
    new QGridLayout(this);
}

TDBRadioGroup::~TDBRadioGroup() = default;

void TDBRadioGroup::SetItems(const QStringList& items)
{
    m_items = items;
    rebuild();
}

void TDBRadioGroup::SetValues(const QStringList& values)
{
    m_values = values;
    dataChanged();
}

void TDBRadioGroup::SetColumns(int columns)
{
    // For example, 0 becomes 1 and 40 becomes 16.
    m_columns = std::clamp(columns, 1, 16);
    rebuild();
}

QRadioButton* TDBRadioGroup::Button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void TDBRadioGroup::rebuild()
{
    // Deleting the old buttons also removes them from the grid.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto* grid = static_cast<QGridLayout*>(layout());
    // Items fill the columns top to bottom, as the class library lays them out.
    const int n = int(m_items.size());
    // Ceiling division. With 5 items in 2 columns, perColumn is 3, so item 3 goes to row 3 % 3 =
    // 0, column 3 / 3 = 1.
    const int perColumn = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i) {
        auto* b = new GroupButton(m_items[i], this, i);
        b->installEventFilter(this);
        grid->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
        m_buttons.append(b);
    }
    dataChanged();
}

QString TDBRadioGroup::buttonValue(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    // An empty entry in Values also falls back to the item's text.
    if (index < m_values.size() && !m_values[index].isEmpty())
        return m_values[index];
    return m_items[index];
}

void TDBRadioGroup::showValue(const QString& value)
{
    m_value = value;
    // A value that matches no button leaves every button unchecked and ItemIndex at -1. When
    // values repeat, the first match wins.
    m_itemIndex = -1;
    for (int i = 0; i < m_items.size(); ++i)
        if (buttonValue(i) == value) {
            m_itemIndex = i;
            break;
        }
    for (int i = 0; i < m_buttons.size(); ++i)
        SetRadioChecked(m_buttons[i], i == m_itemIndex);
}

void TDBRadioGroup::dataChanged()
{
    const TField* f = Field();
    showValue(f ? f->Text() : QString());
    m_modified = false;
}

void TDBRadioGroup::buttonClicked(int index)
{
    m_itemIndex = index;
    m_value = buttonValue(index);
    // The choice is pending only while the dataset is being edited; GroupButton has already asked
    // for edit state.
    if (m_link.Editing())
        m_modified = true;
}

void TDBRadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= m_buttons.size()) {
        // Clearing also needs edit state. With it, the empty value stays pending until
        // UpdateRecord.
        if (m_link.Edit()) {
            showValue(QString());
            m_modified = true;
        }
        return;
    }
    // click() goes through GroupButton::nextCheckState, so the same edit check applies as for a
    // user click.
    m_buttons[index]->click();
}

void TDBRadioGroup::UpdateRecord()
{
    TField* f = Field();
    if (!m_modified || !f)
        return;
    f->SetText(m_value);
    m_modified = false;
}

void TDBRadioGroup::keyPressEvent(QKeyEvent* e)
{
    // Esc reaches the group from its buttons, which do not take it.
    if (!ResetOnEscape(e))
        QGroupBox::keyPressEvent(e);
}

bool TDBRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the group (not moving between its buttons) writes the choice.
    if (event->type() == QEvent::FocusOut && m_buttons.contains(static_cast<QRadioButton*>(watched))) {
        const auto* fe = static_cast<QFocusEvent*>(event);
        QWidget* next = QApplication::focusWidget();
        // Focus moving to another button of the group keeps the choice pending. Only focus going
        // outside the group, or to no widget at all, writes it.
        if (!(next && isAncestorOf(next)))
            UpdateRecordOnLeave(fe, static_cast<QWidget*>(watched));
    }
    return QGroupBox::eventFilter(watched, event);
}
