/*
 * A QPlainTextEdit combined with TEditLimitado. Keys, input-method commits and MIME inserts are
 * each vetted on the text they would produce before Qt handles them. Focus and each text change
 * update the colour.
 */
#include "MemoImp.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

TMemoImp::TMemoImp(QWidget* parent) : QPlainTextEdit(parent), TEditLimitado(this)
{
    // Runs after every change, including deletions and setPlainText, so a text that fits again
    // gets the normal colour back.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { limiteAoMudar(); });
}

TMemoImp::~TMemoImp() = default;

QString TMemoImp::TextoDaTecla(const QKeyEvent* e)
{
    // Shortcuts insert nothing here; pasting reaches insertFromMimeData and is vetted there.
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString t = e->text();
    // Any control character, such as Backspace's or Tab's, makes the key count as inserting
    // nothing.
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            return {};
    return t;
}

void TMemoImp::keyPressEvent(QKeyEvent* e)
{
    const QString s = TextoDaTecla(e);
    if (!s.isEmpty() && !isReadOnly() && !limiteAceitaInsercao(s)) {
        // Accepted without being passed on, so the refused key is dropped.
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TMemoImp::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !isReadOnly() && !limiteAceitaInsercao(e->commitString())) {
        e->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void TMemoImp::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !limiteAceitaInsercao(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void TMemoImp::focusInEvent(QFocusEvent* e)
{
    limiteAoEntrar();
    QPlainTextEdit::focusInEvent(e);
}
