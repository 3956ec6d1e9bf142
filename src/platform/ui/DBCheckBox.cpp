#include "DBCheckBox.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

bool valueMatches(const QString& list, const QString& text)
{
    for (const QString& v : list.split(QLatin1Char(';')))
        if (v.trimmed().compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TDBCheckBox::TDBCheckBox(QWidget* parent) : TDBEditControl(parent) {}

TDBCheckBox::~TDBCheckBox() = default;

void TDBCheckBox::SetValueChecked(const QString& v)
{
    m_valueChecked = v;
    dataChanged();
}

void TDBCheckBox::SetValueUnchecked(const QString& v)
{
    m_valueUnchecked = v;
    dataChanged();
}

Qt::CheckState TDBCheckBox::fieldState() const
{
    const TField* f = Field();
    if (!f)
        return Qt::Unchecked;
    if (f->IsNull())
        return Qt::PartiallyChecked;
    if (f->DataType() == TFieldType::ftBoolean)
        return f->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    const QString text = f->Text();
    if (valueMatches(m_valueChecked, text))
        return Qt::Checked;
    if (valueMatches(m_valueUnchecked, text))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void TDBCheckBox::dataChanged()
{
    const Qt::CheckState s = fieldState();
    // Only a field that is null or off the values shows the third state.
    setTristate(s == Qt::PartiallyChecked);
    setCheckState(s);
    m_modified = false;
}

void TDBCheckBox::nextCheckState()
{
    // A click changes nothing unless the dataset is (or may be put) in edit state.
    if (!m_link.Edit())
        return;
    // The third state only ever comes from the field; a click goes to checked from it.
    const Qt::CheckState next = checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    setTristate(false);
    setCheckState(next);
    m_modified = true;
}

void TDBCheckBox::UpdateRecord()
{
    TField* f = Field();
    if (!m_modified || !f)
        return;
    if (checkState() == Qt::PartiallyChecked)
        f->Clear();
    else if (f->DataType() == TFieldType::ftBoolean)
        f->SetAsBoolean(checkState() == Qt::Checked);
    else
        f->SetText((checkState() == Qt::Checked ? m_valueChecked : m_valueUnchecked).section(QLatin1Char(';'), 0, 0).trimmed());
    m_modified = false;
}

void TDBCheckBox::keyPressEvent(QKeyEvent* e)
{
    if (!ResetOnEscape(e))
        QCheckBox::keyPressEvent(e);
}

void TDBCheckBox::focusOutEvent(QFocusEvent* e)
{
    UpdateRecordOnLeave(e, this);
    QCheckBox::focusOutEvent(e);
}
