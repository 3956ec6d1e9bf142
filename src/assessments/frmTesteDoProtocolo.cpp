/*
 * Builds the test prompt from its designer form, makes its widgets reachable through public
 * pointers, and filters what reaches the value edit. Each key press on the edit goes through
 * eventFilter. Ctrl combinations pass untouched, and Ctrl+V saves the text and arms a paste check.
 * Enter closes as Ok. A printable character is refused, replaced or let through by
 * ExpressaoFormula::FiltraCaractere. The paste check runs in pEditValorChange on the next text
 * change and puts the saved text back when the result is not an accepted value.
 */
#include "frmTesteDoProtocolo.h"
#include "ui_frmTesteDoProtocolo.h"

#include "ExpressaoFormula.h"
#include "Formats.h"
#include "MessageService.h"

#include <QKeyEvent>

TpFrmTesteDoProtocolo* pFrmTesteDoProtocolo = nullptr;

TpFrmTesteDoProtocolo::TpFrmTesteDoProtocolo(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmTesteDoProtocolo>())
{
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    pLabelMensagem = ui->pLabelMensagem;
    pLabelNomeDoParametro = ui->pLabelNomeDoParametro;
    pEditValor = ui->pEditValor;
    pBotaoOk = ui->pBotaoOk;
    // done(mrOk) ends the modal loop with the Ok result, the only one the test goes on with.
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pEditValor, &QLineEdit::textChanged, this, &TpFrmTesteDoProtocolo::pEditValorChange);
    pEditValor->installEventFilter(this);
}

TpFrmTesteDoProtocolo::~TpFrmTesteDoProtocolo()
{
    // The global is cleared only while it still points at this prompt, so a pointer already set to
    // another prompt is kept.
    if (pFrmTesteDoProtocolo == this)
        pFrmTesteDoProtocolo = nullptr;
}

void TpFrmTesteDoProtocolo::reject()
{
    done(mrCancel);
}

void TpFrmTesteDoProtocolo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The caret starts in the value, so the value can be typed at once.
    pEditValor->setFocus(Qt::OtherFocusReason);
}

void TpFrmTesteDoProtocolo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void TpFrmTesteDoProtocolo::pEditValorChange()
{
    if (!m_colando)
        return;
    // The first change after a paste: what was pasted must be a number.
    m_colando = false;
    if (!ExpressaoFormula::TextoDeValorAceito(pEditValor->text(), FormatSettings::Current().DecimalSeparator)) {
        // Putting the old text back emits no textChanged to any listener.
        const QSignalBlocker bloqueio(pEditValor);
        pEditValor->setText(m_textoAntesDeColar);
    }
}

bool TpFrmTesteDoProtocolo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != pEditValor || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Ctrl keys such as copy, cut and select all reach the edit unfiltered; only Ctrl+V is noted,
    // keeping the text so that a refused paste can be undone.
    if (k->modifiers() & Qt::ControlModifier) {
        m_teclaSimples = false;
        if (k->key() == Qt::Key_V) {
            m_textoAntesDeColar = pEditValor->text();
            m_colando = true;
        }
        return false;
    }
    m_teclaSimples = true;
    // Until the pasted text arrives, keys go to the edit as they are.
    if (m_colando)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter is taken here and closes as Ok does; the edit never sees it.
        done(mrOk);
        return true;
    }
    if (k->key() == Qt::Key_Backspace)
        return false;
    const QString t = k->text();
    if (t.size() != 1 || !t.at(0).isPrint())
        return false; // moving the caret, deleting
    // No character back refuses the key; a different character is inserted in its place, over any
    // selection, as typing would.
    const std::optional<QChar> c = ExpressaoFormula::FiltraCaractere(t.at(0), pEditValor->text(), FormatSettings::Current().DecimalSeparator);
    if (!c)
        return true;
    if (*c != t.at(0)) {
        pEditValor->insert(QString(*c));
        return true;
    }
    return false;
}
