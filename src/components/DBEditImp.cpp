#include "DBEditImp.h"

TDBEditImp::TDBEditImp(QWidget* parent) : TDBEdit(parent), TEditLimitado(this)
{
    // The field's own check of the characters, and the printed box's width.
    setValidator(new TValidadorImpressao([this](const QString& t) { return AcceptsText(t) && limiteAceitaResultado(t); }, this));
    connect(this, &QLineEdit::textChanged, this, [this] { limiteAoMudar(); });
}

TDBEditImp::~TDBEditImp() = default;

void TDBEditImp::escreverTexto(const QString& texto)
{
    TField* f = Field();
    if (!f) {
        setText(texto);
        return;
    }
    if (DataSource() && DataSource()->Edit())
        f->SetText(texto);
}

void TDBEditImp::keyPressEvent(QKeyEvent* e)
{
    vetarEntrada([&] { TDBEdit::keyPressEvent(e); });
}

void TDBEditImp::inputMethodEvent(QInputMethodEvent* e)
{
    vetarEntrada([&] { TDBEdit::inputMethodEvent(e); });
}

void TDBEditImp::contextMenuEvent(QContextMenuEvent* e)
{
    vetarEntrada([&] { TDBEdit::contextMenuEvent(e); });
}

void TDBEditImp::mouseReleaseEvent(QMouseEvent* e)
{
    vetarEntrada([&] { TDBEdit::mouseReleaseEvent(e); });
}

void TDBEditImp::dropEvent(QDropEvent* e)
{
    vetarEntrada([&] { TDBEdit::dropEvent(e); });
}

void TDBEditImp::focusInEvent(QFocusEvent* e)
{
    // The edit first shows the field's edit text; that is the text tested.
    TDBEdit::focusInEvent(e);
    limiteAoEntrar();
}
