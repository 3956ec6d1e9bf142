/*
 * Shows a field's display text in a label, and empty text when no field is available.
 */
#include "DBText.h"

TDBText::TDBText(QWidget* parent) : TDBControl(parent)
{
    // Field texts are data, never markup.
    setTextFormat(Qt::PlainText);
    m_link.OnDataChange = [this] { dataChanged(); };
}

TDBText::~TDBText() = default;

void TDBText::dataChanged()
{
    const TField* f = Field();
    setText(f ? f->DisplayText() : QString());
}
