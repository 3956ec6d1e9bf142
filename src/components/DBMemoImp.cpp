/*
 * Keeps the memo's text within its printed limit: keystrokes, input-method commits and pasted or
 * dropped text are each checked with limiteAceitaInsercao before the base sees them, and a refused
 * insertion is swallowed. limiteAoMudar runs after each text change, and limiteAoEntrar after
 * focus arrives.
 */
#include "DBMemoImp.h"
#include "MemoImp.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

TDBMemoImp::TDBMemoImp(QWidget* parent) : TDBMemo(parent), TEditLimitado(this)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { limiteAoMudar(); });
}

TDBMemoImp::~TDBMemoImp() = default;

void TDBMemoImp::escreverTexto(const QString& texto)
{
    // With no bound field, the text goes straight into the widget.
    TField* f = Field();
    if (!f) {
        setPlainText(texto);
        return;
    }
    // If the dataset cannot enter edit state, the text is dropped and the field keeps its value.
    if (DataSource() && DataSource()->Edit())
        f->SetAsString(texto);
}

void TDBMemoImp::keyPressEvent(QKeyEvent* e)
{
    // Read-only until the first key puts the dataset into edit state, so the base decides that.
    const QString s = TMemoImp::TextoDaTecla(e);
    if (!s.isEmpty() && !limiteAceitaInsercao(s)) {
        e->accept();
        return;
    }
    TDBMemo::keyPressEvent(e);
}

void TDBMemoImp::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !limiteAceitaInsercao(e->commitString())) {
        e->accept();
        return;
    }
    TDBMemo::inputMethodEvent(e);
}

void TDBMemoImp::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !limiteAceitaInsercao(source->text()))
        return;
    TDBMemo::insertFromMimeData(source);
}

void TDBMemoImp::focusInEvent(QFocusEvent* e)
{
    TDBMemo::focusInEvent(e);
    limiteAoEntrar();
}
