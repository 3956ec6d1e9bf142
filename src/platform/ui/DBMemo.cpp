#include "DBMemo.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    m_link.OnDataChange = [this] { dataChanged(); };
    m_link.OnEditingChange = [this] { editingChanged(); };
    m_link.OnUpdateData = [this] { UpdateRecord(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating && m_link.Editing())
            m_modified = true;
    });
    QPlainTextEdit::setReadOnly(true);
}

TDBMemo::~TDBMemo() = default;

void TDBMemo::SetReadOnly(bool on)
{
    m_link.SetReadOnly(on);
    editingChanged();
}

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
    if (shown != toPlainText()) {
        const int pos = textCursor().position();
        setPlainText(shown);
        if (m_focused) {
            QTextCursor c = textCursor();
            c.setPosition(std::min(pos, int(document()->characterCount()) - 1));
            setTextCursor(c);
        }
    }
    m_modified = false;
}

void TDBMemo::editingChanged()
{
    QPlainTextEdit::setReadOnly(!m_link.Editing());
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

void TDBMemo::Reset()
{
    m_link.Reset();
}

void TDBMemo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        const bool pending = m_modified;
        Reset();
        if (pending)
            e->accept();
        else
            QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const bool newLine = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                      && !(e->modifiers() & Qt::ControlModifier);
    const bool tab = e->key() == Qt::Key_Tab && !tabChangesFocus() && !(e->modifiers() & Qt::ControlModifier);
    if ((IsTextChangingKey(e) || newLine || tab) && !m_link.Edit()) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TDBMemo::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !m_link.Edit()) {
        e->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void TDBMemo::focusInEvent(QFocusEvent* e)
{
    if (!m_focused) {
        m_focused = true;
        Reset();
    }
    QPlainTextEdit::focusInEvent(e);
}

void TDBMemo::focusOutEvent(QFocusEvent* e)
{
    if (!FocusLeavesControl(e)) {
        QPlainTextEdit::focusOutEvent(e);
        return;
    }
    try {
        UpdateRecord();
    } catch (...) {
        setFocus(Qt::OtherFocusReason);
        throw;
    }
    m_focused = false;
    QPlainTextEdit::focusOutEvent(e);
    Reset();
}
