/*
 * Keeps a line edit's text within the printed-box limit of TEditLimitado. A validator asks
 * limiteAceitaResultado about each text a change would produce, and every text change calls
 * limiteAoMudar. The input paths that can alter the text run through vetarEntrada, and gaining
 * focus calls limiteAoEntrar first.
 */
#include "EditImp.h"

QValidator::State TValidadorImpressao::validate(QString& input, int&) const
{
    // The cursor position is ignored. A refused text is Invalid, never Intermediate, so the line
    // edit drops the change outright.
    return m_teste(input) ? Acceptable : Invalid;
}

TEditImp::TEditImp(QWidget* parent) : QLineEdit(parent), TEditLimitado(this)
{
    setValidator(new TValidadorImpressao([this](const QString& t) { return limiteAceitaResultado(t); }, this));
    connect(this, &QLineEdit::textChanged, this, [this] { limiteAoMudar(); });
}

TEditImp::~TEditImp() = default;

void TEditImp::keyPressEvent(QKeyEvent* e)
{
    vetarEntrada([&] { QLineEdit::keyPressEvent(e); });
}

void TEditImp::inputMethodEvent(QInputMethodEvent* e)
{
    vetarEntrada([&] { QLineEdit::inputMethodEvent(e); });
}

void TEditImp::contextMenuEvent(QContextMenuEvent* e)
{
    vetarEntrada([&] { QLineEdit::contextMenuEvent(e); });
}

void TEditImp::mouseReleaseEvent(QMouseEvent* e)
{
    vetarEntrada([&] { QLineEdit::mouseReleaseEvent(e); });
}

void TEditImp::dropEvent(QDropEvent* e)
{
    vetarEntrada([&] { QLineEdit::dropEvent(e); });
}

void TEditImp::focusInEvent(QFocusEvent* e)
{
    limiteAoEntrar();
    QLineEdit::focusInEvent(e);
}
