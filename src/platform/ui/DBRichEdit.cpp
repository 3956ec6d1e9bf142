#include "DBRichEdit.h"
#include "Rtf.h"

TDBRichEdit::TDBRichEdit(QWidget* parent) : TDBTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_updating)
            m_changedSinceLoad = true;
    });
}

TDBRichEdit::~TDBRichEdit() = default;

void TDBRichEdit::dataChanged()
{
    const TField* f = Field();
    const QByteArray value = f ? f->AsBytes() : QByteArray();
    // The same value shown unchanged stays as it is: putting the row into edit state must not
    // cost the cursor, the selection or the undo steps.
    if (m_shown && value == *m_shown && !m_changedSinceLoad) {
        m_modified = false;
        return;
    }
    TFlagGuard updating(m_updating);
    const int pos = textCursor().position();
    LoadRtf(*document(), value);
    if (m_focused) {
        QTextCursor c = textCursor();
        c.setPosition(std::min(pos, document()->characterCount() - 1));
        setTextCursor(c);
    }
    document()->setModified(false);
    m_shown = value;
    m_changedSinceLoad = false;
    m_modified = false;
}

void TDBRichEdit::UpdateRecord()
{
    TField* f = Field();
    if (!m_modified || !f)
        return;
    const QByteArray rtf = DocumentToRtf(*document());
    // The document is what the field is about to hold: the field's change notice that follows
    // must not load it again, which would lose the selection and the undo steps.
    const std::optional<QByteArray> shown = m_shown;
    m_shown = rtf;
    m_changedSinceLoad = false;
    try {
        if (IsBlobType(f->DataType()))
            f->SetAsBytes(rtf);
        else
            f->SetAsString(QString::fromLatin1(rtf)); // the writer's RTF is 7-bit
    } catch (...) {
        m_shown = shown;
        m_changedSinceLoad = true;
        throw;
    }
    m_modified = false;
}
