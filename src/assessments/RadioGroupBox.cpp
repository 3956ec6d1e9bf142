#include "RadioGroupBox.h"

#include <QRadioButton>

#include <algorithm>

TRadioGroupBox::TRadioGroupBox(QWidget* parent) : QGroupBox(parent) {}

TRadioGroupBox::TRadioGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QList<QRadioButton*> TRadioGroupBox::Buttons() const
{
    // Only direct children: a radio button nested in an inner group belongs to that group.
    return findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

int TRadioGroupBox::ItemIndex() const
{
    const QList<QRadioButton*> buttons = Buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

void TRadioGroupBox::SetItemIndex(int index)
{
    const QList<QRadioButton*> buttons = Buttons();
    index = std::clamp(index, -1, int(buttons.size()) - 1);
    if (index >= 0) {
        buttons[index]->setChecked(true);
        return;
    }
    // Auto-exclusive buttons refuse to uncheck the one that is checked.
    for (QRadioButton* b : buttons) {
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(exclusive);
    }
}
