/*
 * Binds one radio button to one value of a field. dataChanged checks the button when the field's
 * text equals Value, and a click writes Value to the field instead of toggling the button
 * directly.
 */
#include "DBRadioButton.h"

void SetRadioChecked(QAbstractButton* button, bool on)
{
    if (button->isChecked() == on)
        return;
    // A checked auto-exclusive button cannot uncheck itself, so exclusivity is switched off for
    // the change and then restored.
    if (!on && button->autoExclusive()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        return;
    }
    button->setChecked(on);
}

TDBRadioButton::TDBRadioButton(QWidget* parent) : TDBControl(parent)
{
    m_link.OnDataChange = [this] { dataChanged(); };
}

TDBRadioButton::~TDBRadioButton() = default;

void TDBRadioButton::SetValue(const QString& value)
{
    m_value = value;
    dataChanged();
}

void TDBRadioButton::dataChanged()
{
    const TField* f = Field();
    SetRadioChecked(this, f && !f->IsNull() && f->Text() == m_value);
}

void TDBRadioButton::nextCheckState()
{
    // Clicking the checked button changes nothing. A refused edit leaves the button unchecked,
    // because the base toggle is never called.
    if (isChecked())
        return;
    TField* f = Field();
    if (!f || !m_link.Edit())
        return;
    // The field's change notice checks this button and unchecks the others on the field.
    f->SetText(m_value);
}
