/*
 * The formatacao functions change one character or paragraph property of a QTextEdit's selection,
 * each by merging a format that sets only that property, and DaSelecao reads those properties back
 * into an Estado. TControleFormato binds one form's toggles, font combo, size edit and up-down to
 * a single text. Every user action passes through aplica, escolheuFonte, setasMudaram, SaiTamanho
 * or EscolheFonte, changes the text, then calls OnAplicado. Sincroniza writes the selection's
 * state back into the controls with m_sincronizando set. Every handler returns early while that
 * flag is set, so the signals the controls emit while being updated apply nothing.
 */
#include "FormatacaoRtf.h"

#include "Application.h"
#include "DataModuleKelvanu.h"
#include "FieldDataLink.h"
#include "MessageService.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <algorithm>
#include <cmath>

TUpDown::TUpDown(QWidget* parent) : QSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The same 6 to 30 range that TamanhoValido accepts, so the arrows can never step past what
    // the size edit would take.
    setRange(formatacao::kTamanhoMinimo, formatacao::kTamanhoMaximo);
    setValue(10);
    // Only the arrows are used: the number is the size edit's.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The spin box's own edit is hidden and read-only, so only the arrow column is left to draw
    // and click.
    lineEdit()->setReadOnly(true);
    lineEdit()->setVisible(false);
}

QSize TUpDown::sizeHint() const
{
    // A fixed 18 pixel width, just the arrows, at the height the spin box would take anyway.
    return {18, QSpinBox::sizeHint().height()};
}

QSize TUpDown::minimumSizeHint() const
{
    // Equal to the hint, so a layout cannot squeeze the arrows narrower.
    return sizeHint();
}

namespace formatacao {

namespace {

void aplica(QTextEdit* texto, const QTextCharFormat& formato)
{
    // mergeCurrentCharFormat changes only the properties set in formato and keeps the rest of each
    // character's format. A null text does nothing.
    if (texto)
        texto->mergeCurrentCharFormat(formato);
}

bool ehTopico(const QTextBlock& bloco)
{
    const QTextList* lista = bloco.textList();
    // Only a disc list counts as bullets. A numbered list or another style reads as not bulleted,
    // and Topicos(true) starts a new disc list for it.
    return lista && lista->format().style() == QTextListFormat::ListDisc;
}

} // namespace

Estado DaSelecao(const QTextEdit* texto)
{
    Estado e;
    if (!texto)
        return e;
    const QTextCursor c = texto->textCursor();
    const QTextCharFormat f = texto->currentCharFormat();
    // Any weight from Bold up counts as bold, so a Black weight also checks the bold toggle.
    e.negrito = f.fontWeight() >= QFont::Bold;
    e.italico = f.fontItalic();
    e.sublinhado = f.fontUnderline();
    e.topicos = ehTopico(c.block());
    const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Centre wins over right. Anything else, justify included, is reported as left, so with
    // justified text the Esquerda toggle shows as checked.
    e.alinhamento = (a & Qt::AlignHCenter) ? Qt::AlignHCenter : (a & Qt::AlignRight) ? Qt::AlignRight : Qt::AlignLeft;
    const QFont fonte = f.font();
    // The point size set in the format, or else the font's own. A pixel-sized font gives no point
    // size, so tamanho stays 0, and Sincroniza then leaves the size controls as they are. Example:
    // 10.5 points rounds to 11.
    const double pontos = f.fontPointSize() > 0 ? f.fontPointSize() : fonte.pointSizeF();
    e.tamanho = pontos > 0 ? int(std::lround(pontos)) : 0;
    const QStringList familias = f.fontFamilies().toStringList();
    // The first family named in the format wins, and the font's own family is used only when the
    // format names none.
    e.fonte = familias.isEmpty() ? fonte.family() : familias.first();
    return e;
}

void Negrito(QTextEdit* texto, bool ligado)
{
    QTextCharFormat f;
    f.setFontWeight(ligado ? QFont::Bold : QFont::Normal);
    aplica(texto, f);
}

void Italico(QTextEdit* texto, bool ligado)
{
    QTextCharFormat f;
    f.setFontItalic(ligado);
    aplica(texto, f);
}

void Sublinhado(QTextEdit* texto, bool ligado)
{
    QTextCharFormat f;
    f.setFontUnderline(ligado);
    aplica(texto, f);
}

void Topicos(QTextEdit* texto, bool ligado)
{
    if (!texto)
        return;
    QTextCursor c = texto->textCursor();
    QTextDocument* doc = texto->document();
    // Both ends of the selection are mapped to their paragraphs. With no selection both are the
    // caret's paragraph.
    const QTextBlock primeiro = doc->findBlock(c.selectionStart());
    const QTextBlock ultimo = doc->findBlock(c.selectionEnd());
    // The whole change becomes one undo step.
    c.beginEditBlock();
    if (ligado) {
        // One bulleted list over the paragraphs, as the rich edit's bullets are.
        QTextCursor cl(primeiro);
        // The cursor runs from the first paragraph's start to the last paragraph's start. That is
        // enough for createList to take in every paragraph touched.
        cl.setPosition(ultimo.position(), QTextCursor::KeepAnchor);
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // When the first paragraph is already bulleted, the later paragraphs join that list
        // instead of starting a second one. Paragraphs already in it are skipped.
        if (QTextList* atual = primeiro.textList(); atual && ehTopico(primeiro)) {
            for (QTextBlock b = primeiro.next(); b.isValid() && b.position() <= ultimo.position(); b = b.next())
                if (b.textList() != atual)
                    atual->add(b);
        } else {
            cl.createList(lf);
        }
    } else {
        // Every touched paragraph in any list is taken out, not only bulleted ones.
        for (QTextBlock b = primeiro; b.isValid() && b.position() <= ultimo.position(); b = b.next()) {
            if (QTextList* l = b.textList()) {
                l->remove(b);
                QTextCursor cb(b);
                QTextBlockFormat bf = cb.blockFormat();
                // Taking a block out of its list can leave it indented, so the indent is reset and
                // the paragraph returns to the margin.
                bf.setIndent(0);
                cb.setBlockFormat(bf);
            }
        }
    }
    c.endEditBlock();
}

void Alinhamento(QTextEdit* texto, Qt::Alignment alinhamento)
{
    if (texto)
        texto->setAlignment(alinhamento);
}

void Fonte(QTextEdit* texto, const QString& nome)
{
    if (nome.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{nome});
    aplica(texto, f);
}

void Tamanho(QTextEdit* texto, int pontos)
{
    QTextCharFormat f;
    // No range check here: SaiTamanho validates first, and the arrows are limited to 6 to 30.
    f.setFontPointSize(pontos);
    aplica(texto, f);
}

QStringList Fontes()
{
    QStringList nomes = QFontDatabase::families();
    // Only exact duplicates go. Names that differ in case stay, and the stable sort keeps them in
    // the order the database gave.
    nomes.removeDuplicates();
    std::stable_sort(nomes.begin(), nomes.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return nomes;
}

std::optional<int> TamanhoValido(const QString& texto)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 12 " gives 12. "12.5", "5" and "31" all give nothing.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < kTamanhoMinimo || n > kTamanhoMaximo)
        return std::nullopt;
    return n;
}

std::optional<QFont> EscolheFonte(QTextEdit* texto, QWidget* dono)
{
    if (!texto)
        return std::nullopt;
    QFontDialog dialogo(dono);
    dialogo.setObjectName(QStringLiteral("pFontDialog"));
    dialogo.setOption(QFontDialog::ScalableFonts);
    // The dialog opens on the font at the caret or selection.
    dialogo.setCurrentFont(texto->currentCharFormat().font());
    std::optional<QFont> escolhida;
    if (MessageService::Exec(&dialogo) == QDialog::Accepted) {
        escolhida = dialogo.currentFont();
        QTextCharFormat f;
        f.setFont(*escolhida, QTextCharFormat::FontPropertiesSpecifiedOnly);
        // The style the dialog shows as off is set off too.
        f.setFontWeight(escolhida->bold() ? QFont::Bold : QFont::Normal);
        f.setFontItalic(escolhida->italic());
        f.setFontUnderline(escolhida->underline());
        f.setFontStrikeOut(escolhida->strikeOut());
        aplica(texto, f);
    }
    // Focus goes back to the text after both OK and Cancel.
    texto->setFocus(Qt::OtherFocusReason);
    return escolhida;
}

} // namespace formatacao

TControleFormato::TControleFormato(QTextEdit* texto, QComboBox* fonte, QLineEdit* tamanho, TUpDown* setas, QObject* dono)
    : QObject(dono), m_texto(texto), m_fonte(fonte), m_tamanho(tamanho), m_setas(setas)
{
    // Editable only so that it can show a name the system lacks ("Times New Roman" at first):
    // what is typed is discarded, a name is chosen from the list.
    m_fonte->setEditable(true);
    m_fonte->setInsertPolicy(QComboBox::NoInsert);
    m_fonte->setCompleter(nullptr);
    m_fonte->lineEdit()->setReadOnly(true);
    // The combo's current text is kept across the refill, because clear() empties it.
    const QString inicial = m_fonte->currentText();
    m_fonte->clear();
    m_fonte->addItems(formatacao::Fontes());
    m_fonte->setEditText(inicial);
    // textActivated fires only on a user's choice, never on the setCurrentIndex in Sincroniza.
    connect(m_fonte, &QComboBox::textActivated, this, &TControleFormato::escolheuFonte);
    // The filter catches Enter and leaving the size edit.
    m_tamanho->installEventFilter(this);
    m_setas->setRange(formatacao::kTamanhoMinimo, formatacao::kTamanhoMaximo);
    // valueChanged also fires on the setValue calls in Sincroniza and SaiTamanho. setasMudaram
    // ignores those through m_sincronizando.
    connect(m_setas, &QSpinBox::valueChanged, this, &TControleFormato::setasMudaram);
}

void TControleFormato::Liga(Formato formato, QAction* alternancia)
{
    alternancia->setCheckable(true);
    connect(alternancia, &QAction::triggered, this, [this, formato](bool ligado) { aplica(formato, ligado); });
    // The mark only sets the checked state. setChecked emits neither triggered nor clicked, so
    // Sincroniza's marks never call aplica.
    m_marcas.append({formato, [alternancia](bool ligado) { alternancia->setChecked(ligado); }});
}

void TControleFormato::Liga(Formato formato, QAbstractButton* alternancia)
{
    alternancia->setCheckable(true);
    connect(alternancia, &QAbstractButton::clicked, this, [this, formato](bool ligado) { aplica(formato, ligado); });
    m_marcas.append({formato, [alternancia](bool ligado) { alternancia->setChecked(ligado); }});
}

void TControleFormato::aplica(Formato formato, bool ligado)
{
    if (m_sincronizando || !m_texto)
        return;
    switch (formato) {
    case Negrito: formatacao::Negrito(m_texto, ligado); break;
    case Italico: formatacao::Italico(m_texto, ligado); break;
    case Sublinhado: formatacao::Sublinhado(m_texto, ligado); break;
    case Topicos: formatacao::Topicos(m_texto, ligado); break;
    // An alignment stays chosen: clicked again it is applied again.
    case Esquerda: formatacao::Alinhamento(m_texto, Qt::AlignLeft); break;
    case Centro: formatacao::Alinhamento(m_texto, Qt::AlignHCenter); break;
    case Direita: formatacao::Alinhamento(m_texto, Qt::AlignRight); break;
    }
    // The controls that mirror each other (a menu item and its tool button) follow.
    Sincroniza();
    aplicado();
}

void TControleFormato::Sincroniza()
{
    if (!m_texto)
        return;
    TFlagGuard sincronizando(m_sincronizando);
    const formatacao::Estado e = formatacao::DaSelecao(m_texto);
    for (const auto& [formato, marca] : m_marcas) {
        switch (formato) {
        case Negrito: marca(e.negrito); break;
        case Italico: marca(e.italico); break;
        case Sublinhado: marca(e.sublinhado); break;
        case Topicos: marca(e.topicos); break;
        case Esquerda: marca(e.alinhamento == Qt::AlignLeft); break;
        case Centro: marca(e.alinhamento == Qt::AlignHCenter); break;
        case Direita: marca(e.alinhamento == Qt::AlignRight); break;
        }
    }
    // A size of 0 is unknown and leaves both controls alone. The edit shows the real size while
    // the arrows clamp, so 40 points shows 40 with the arrows at 30.
    if (e.tamanho > 0) {
        m_tamanho->setText(QString::number(e.tamanho));
        m_setas->setValue(std::clamp(e.tamanho, formatacao::kTamanhoMinimo, formatacao::kTamanhoMaximo));
    }
    if (!e.fonte.isEmpty()) {
        // The match ignores case. A name missing from the list keeps the index but is still shown
        // as the combo's text.
        const int i = m_fonte->findText(e.fonte, Qt::MatchFixedString);
        if (i >= 0)
            m_fonte->setCurrentIndex(i);
        m_fonte->setEditText(e.fonte);
    }
}

void TControleFormato::aplicado()
{
    if (OnAplicado)
        OnAplicado();
}

bool TControleFormato::SaiTamanho()
{
    const std::optional<int> n = formatacao::TamanhoValido(m_tamanho->text());
    if (!n) {
        MessageService::Show(Traduz(QStringLiteral("O tamanho da fonte deve estar entre 6 e 30")), QStringLiteral("iNUSK Kelvano"),
                             MB_OK | MB_ICONWARNING, m_tamanho);
        m_tamanho->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A size that is valid during a Sincroniza is accepted but not applied.
    if (m_sincronizando)
        return true;
    formatacao::Tamanho(m_texto, *n);
    {
        // The arrows follow the typed size under the guard, so setasMudaram does not apply it a
        // second time.
        TFlagGuard sincronizando(m_sincronizando);
        m_setas->setValue(*n);
    }
    aplicado();
    return true;
}

bool TControleFormato::EscolheFonte(QWidget* dono)
{
    // formatacao::EscolheFonte has already applied the font, so only the controls are left to
    // follow.
    if (m_sincronizando || !formatacao::EscolheFonte(m_texto, dono))
        return false;
    Sincroniza();
    aplicado();
    return true;
}

void TControleFormato::escolheuFonte(const QString& nome)
{
    if (m_sincronizando)
        return;
    formatacao::Fonte(m_texto, nome);
    aplicado();
    if (m_texto)
        m_texto->setFocus(Qt::OtherFocusReason);
}

void TControleFormato::setasMudaram(int valor)
{
    if (m_sincronizando)
        return;
    // The edit mirrors the arrows before the size is applied, so SaiTamanho later sees the same
    // number.
    m_tamanho->setText(QString::number(valor));
    formatacao::Tamanho(m_texto, valor);
    aplicado();
}

bool TControleFormato::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == m_tamanho) {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // As Tab would: on to the next control, which leaves this one.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(m_tamanho, &tab);
                // Enter is consumed so the edit never sees it.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && FocusLeavesControl(static_cast<QFocusEvent*>(e))) {
            // The result is not needed here: a refused size already shows its message and
            // refocuses the edit.
            SaiTamanho();
        }
    }
    // Focus-out and other events still reach the edit.
    return QObject::eventFilter(alvo, e);
}
