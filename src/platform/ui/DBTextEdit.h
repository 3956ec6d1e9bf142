#pragma once
// What the data-aware multi-line edits (the memo over QPlainTextEdit, the rich edit over
// QTextEdit) do alike: bound to one field of the current row, read-only until the dataset is
// being edited, a key that changes the text first puts the dataset into edit state (and is
// refused when it may not), Esc shows the field again, and leaving the control writes the
// change to the field. Each edit says how it shows the field and how it writes it back.
#include "DBControl.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextDocument>

template<class TEdit>
class TDBTextEdit : public TDBEditControl<TEdit>
{
public:
    explicit TDBTextEdit(QWidget* parent) : TDBEditControl<TEdit>(parent)
    {
        m_link.OnEditingChange = [this] { editingChanged(); };
        // Formatting changes count as much as typing.
        QObject::connect(TEdit::document(), &QTextDocument::contentsChanged, this, [this] {
            if (!m_updating && m_link.Editing())
                m_modified = true;
        });
        TEdit::setReadOnly(true);
    }

    using TDBEditControl<TEdit>::Reset;

protected:
    using TDBEditControl<TEdit>::m_link;
    using TDBEditControl<TEdit>::m_modified;

    // Before a change made in code: puts the dataset into edit state when the data source
    // allows it. False means the change must not be made.
    bool BeginChange() { return m_link.Edit(); }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            const bool pending = m_modified;
            Reset();
            if (pending)
                e->accept();
            else
                TEdit::keyPressEvent(e);
            return;
        }
        const bool newLine = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                          && !(e->modifiers() & Qt::ControlModifier);
        const bool tab = e->key() == Qt::Key_Tab && !TEdit::tabChangesFocus() && !(e->modifiers() & Qt::ControlModifier);
        if ((IsTextChangingKey(e) || newLine || tab) && !m_link.Edit()) {
            e->accept();
            return;
        }
        TEdit::keyPressEvent(e);
    }

    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (!e->commitString().isEmpty() && !m_link.Edit()) {
            e->accept();
            return;
        }
        TEdit::inputMethodEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        if (!m_focused) {
            m_focused = true;
            // A change made while another control had the focus (a format chosen on a tool bar)
            // is the user's too: entering the control keeps it.
            if (!m_modified)
                Reset();
        }
        TEdit::focusInEvent(e);
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        if (!FocusLeavesControl(e)) {
            TEdit::focusOutEvent(e);
            return;
        }
        this->UpdateRecordOnLeave(e, this);
        m_focused = false;
        TEdit::focusOutEvent(e);
        Reset();
    }

    bool m_updating = false; // the control is showing the field, not being typed in
    bool m_focused = false;

private:
    void editingChanged() { TEdit::setReadOnly(!m_link.Editing()); }
};
