#include "DBEdit.h"
#include "CharacterValidator.h"
#include "FieldDataLink.h"
#include "Formats.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

class TDBEditLink : public TFieldDataLink
{
public:
    using TFieldDataLink::TFieldDataLink;
};

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), m_link(std::make_unique<TDBEditLink>())
{
    m_link->OnDataChange = [this] { dataChanged(); };
    m_link->OnEditingChange = [this] { editingChanged(); };
    m_link->OnUpdateData = [this] { UpdateRecord(); };
    connect(this, &QLineEdit::textChanged, this, [this] { onEdited(); });
    // A paste (by keys, menu, middle button) or a drop is checked as typing is.
    AcceptOnly(this, [this](QChar c) { return acceptsCharacter(c); });
    // Unbound, nothing can be typed.
    QLineEdit::setReadOnly(true);
}

TDBEdit::~TDBEdit() = default;

TDataSource* TDBEdit::DataSource() const
{
    return m_link->Source();
}

void TDBEdit::SetDataSource(TDataSource* source)
{
    m_link->SetSource(source);
}

void TDBEdit::SetDataField(const QString& name)
{
    m_dataField = name;
    m_link->SetFieldName(name);
}

TField* TDBEdit::Field() const
{
    return m_link->Field();
}

bool TDBEdit::ReadOnly() const
{
    return m_link->ReadOnly();
}

void TDBEdit::SetReadOnly(bool on)
{
    m_link->SetReadOnly(on);
    editingChanged();
}

void TDBEdit::SetMaxChars(int n)
{
    m_maxChars = std::max(0, n);
    dataChanged();
}

void TDBEdit::applyMask()
{
    const TField* f = Field();
    const QString wanted = f ? f->EditMaskObject().QtInputMask() : QString();
    if (wanted == m_qtMask)
        return;
    m_qtMask = wanted;
    setInputMask(wanted);
}

void TDBEdit::dataChanged()
{
    TFlagGuard updating(m_updating);
    applyMask();
    TField* f = Field();
    QString shown;
    if (f) {
        // Text fields hold at most their size.
        // (Setting the same length again would drop the selection.)
        int length = f->DataType() == TFieldType::ftString && f->Size() > 0 && m_qtMask.isEmpty() ? f->Size() : 32767;
        if (m_maxChars > 0 && m_qtMask.isEmpty())
            length = std::min(length, m_maxChars);
        if (maxLength() != length)
            setMaxLength(length);
        // Focused and changeable: the edit text; otherwise the display text.
        shown = (m_focused && m_link->CanModify()) ? f->Text() : f->DisplayText();
    }
    // Showing the same text again (the dataset entering edit state on the first key) keeps the
    // caret and the selection the key is about to act on.
    if (!m_qtMask.isEmpty() || shown != text()) {
        const int cursor = cursorPosition();
        const int selStart = selectionStart();
        const int selLength = selectionLength();
        setText(shown);
        if (m_focused) {
            const int size = int(displayText().size());
            if (selStart >= 0 && selStart + selLength <= size)
                setSelection(cursor == selStart ? selStart + selLength : selStart, cursor == selStart ? -selLength : selLength);
            else
                setCursorPosition(std::min(cursor, size));
        }
    }
    m_modified = false;
}

void TDBEdit::editingChanged()
{
    // The line edit takes typing only while the dataset is in edit state for this field; the
    // key handler asks the data source for that state first.
    QLineEdit::setReadOnly(!m_link->Editing());
}

void TDBEdit::onEdited()
{
    // Text shown for another row, or set while the dataset is not editing, is not a change.
    if (m_updating || !m_link->Editing())
        return;
    m_modified = true;
}

QString TDBEdit::TextWithMaskSpaces() const
{
    const TField* f = Field();
    if (!f || m_qtMask.isEmpty())
        return text();
    return f->EditMaskObject().TextWithSpaces(displayText());
}

void TDBEdit::UpdateRecord()
{
    TField* f = Field();
    if (!m_modified || !f)
        return;
    const EditMask mask = f->EditMaskObject();
    QString value = text();
    if (!mask.IsEmpty()) {
        // With a Qt mask the text with its blanks is the edit text the mask reads.
        // ValueOf raises EDBEditError for a text that does not fit; the application handler
        // decides what to do with a blank date.
        value = mask.ValueOf(m_qtMask.isEmpty() ? text() : displayText());
    }
    f->SetText(value);
    m_modified = false;
}

void TDBEdit::Reset()
{
    m_link->Reset();
}

bool TDBEdit::acceptsCharacter(QChar c) const
{
    const TField* f = Field();
    if (!f)
        return true;
    // Numeric fields take only what a number can be written with.
    switch (f->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case TFieldType::ftFloat:
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
            || c == QLatin1Char('e') || c == QLatin1Char('E') || c == FormatSettings::Current().DecimalSeparator;
    default: return true;
    }
}

bool TDBEdit::AcceptsText(const QString& text) const
{
    return std::all_of(text.cbegin(), text.cend(), [this](QChar c) { return acceptsCharacter(c); });
}

void TDBEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: {
        const bool pending = m_modified;
        Reset();
        selectAll();
        // Esc that dropped typing ends here; otherwise it may still close a dialog.
        if (pending)
            e->accept();
        else
            QLineEdit::keyPressEvent(e);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        UpdateRecord();
        QLineEdit::keyPressEvent(e);
        return;
    default: break;
    }
    if (IsTextChangingKey(e)) {
        const QString t = e->text();
        if (!t.isEmpty() && !(e->modifiers() & Qt::ControlModifier)) {
            // Only what types a character is filtered: the editing keys come with a control
            // character as their text (Backspace "\b", Delete "\x7f").
            for (QChar c : t) {
                if (c.isPrint() && !acceptsCharacter(c)) {
                    QApplication::beep();
                    e->accept();
                    return;
                }
            }
        }
        if (!m_link->Edit()) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TDBEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !m_link->Edit()) {
        e->accept();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

void TDBEdit::focusInEvent(QFocusEvent* e)
{
    if (!m_focused) {
        m_focused = true;
        // Entering shows the edit text in place of the display text.
        Reset();
    }
    QLineEdit::focusInEvent(e);
}

void TDBEdit::focusOutEvent(QFocusEvent* e)
{
    if (!FocusLeavesControl(e)) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    try {
        UpdateRecord();
    } catch (...) {
        // The text stays for the user to correct or abandon with Esc.
        selectAll();
        setFocus(Qt::OtherFocusReason);
        throw;
    }
    m_focused = false;
    QLineEdit::focusOutEvent(e);
    Reset();
}
