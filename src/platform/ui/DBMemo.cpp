/*
 * Shows a field's text in a plain-text edit and writes the edited text back on UpdateRecord,
 * keeping the cursor in place while the control has the focus. m_modified holds whether the user
 * changed the text since the last load, so only real changes are written.
 */
#include "DBMemo.h"

#include <QTextBlock>

TDBMemo::TDBMemo(QWidget* parent) : TDBTextEdit(parent) {}

TDBMemo::~TDBMemo() = default;

void TDBMemo::dataChanged()
{
    TFlagGuard updating(m_updating);
    const TField* f = Field();
    QString shown;
    if (f) {
        // A memo shows its whole text; other fields their edit or display text.
        if (f->DataType() == TFieldType::ftMemo)
            shown = f->AsString();
        else
            shown = (m_focused && m_link.CanModify()) ? f->Text() : f->DisplayText();
    }
    // The text is replaced only when it differs, so re-showing an unchanged field keeps the cursor
    // and the undo steps.
    if (shown != toPlainText()) {
        const int pos = textCursor().position();
        setPlainText(shown);
        if (m_focused) {
            QTextCursor c = textCursor();
            // characterCount includes the closing paragraph separator, so count minus 1 is the
            // last valid position. For example, "abc" gives 4 - 1 = 3.
            c.setPosition(std::min(pos, int(document()->characterCount()) - 1));
            setTextCursor(c);
        }
    }
    m_modified = false;
}

void TDBMemo::UpdateRecord()
{
    TField* f = Field();
    if (!m_modified || !f)
        return;
    if (f->DataType() == TFieldType::ftMemo)
        f->SetAsString(toPlainText());
    else
        f->SetText(toPlainText());
    m_modified = false;
}
