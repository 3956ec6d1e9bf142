/*
 * Decides whether a text fits a fixed box on a printed report, and keeps an edit's colour and
 * input in step with that answer. TInterfaceImpressora holds the box in page units, the font and
 * the alignment flags. TextoDentroDoLimite scales both font and box by the printer page's width
 * over the page width in units, then measures the word-wrapped text on the screen. TEditLimitado,
 * mixed into each edit, runs that test when focus arrives, after changes and before insertions,
 * and switches the Base palette colour between the normal and the limit colour.
 */
#include "InterfaceImpressora.h"
#include "Printer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cmath>

namespace {

// One source shared by every instance and every edit; it stays empty until DefinirFonteDeLargura
// sets it, and while empty LarguraFisicaDaPagina falls back to the system printer.
TInterfaceImpressora::FonteDeLargura& fonteDeLargura()
{
    static TInterfaceImpressora::FonteDeLargura fonte;
    return fonte;
}

// Asking the print system for a page size is slow, and the fit test runs on every key: the width
// is kept for the printer it was read from.
double larguraDaImpressoraDoSistema()
{
    static QString impressora;
    static double largura = 0;
    TPrinter& printer = Printer();
    const QString atual = printer.PrinterName();
    if (atual.isEmpty())
        return 0; // no printer installed: the caller's fallback width
    // The width is read again only when the printer name changed or the last read gave no positive
    // width; otherwise the cached value is returned.
    if (atual != impressora || largura <= 0) {
        largura = printer.PhysicalWidth();
        impressora = atual;
    }
    return largura;
}

// A deletion takes one run of characters out and puts nothing in.
bool ehExclusao(const QString& antes, const QString& depois)
{
    if (depois.size() >= antes.size())
        return false;
    // Skips the common prefix; it is a deletion when the rest of depois equals antes after the
    // removed run. Example: antes "abcd", depois "ad": inicio stops at 1, removidos is 2, and
    // antes from 3 ("d") equals depois from 1 ("d").
    qsizetype inicio = 0;
    while (inicio < depois.size() && depois.at(inicio) == antes.at(inicio))
        ++inicio;
    const qsizetype removidos = antes.size() - depois.size();
    return QStringView(antes).mid(inicio + removidos) == QStringView(depois).mid(inicio);
}

} // namespace

// ---------------------------------------------------------------------------------------------

TInterfaceImpressora::TInterfaceImpressora(QWidget* edit) : QObject(edit), m_edit(edit)
{
    // Sets m_flags, which otherwise start at 0 with no word wrap.
    AjustarAlinhamento(taLeftJustify);
}

TInterfaceImpressora::~TInterfaceImpressora() = default;

void TInterfaceImpressora::AjustarFonte(const QFont& fonte)
{
    m_fonte = fonte;
}

void TInterfaceImpressora::AjustarAlinhamento(TAlignment alinhamento)
{
    m_alinhamento = alinhamento;
    // Reset first so that an earlier alignment's bit is dropped; word wrap is always kept.
    m_flags = Qt::TextWordWrap;
    switch (alinhamento) {
    case taCenter: m_flags |= Qt::AlignHCenter; break;
    case taRightJustify: m_flags |= Qt::AlignRight; break;
    case taLeftJustify: m_flags |= Qt::AlignLeft; break;
    }
}

double TInterfaceImpressora::LarguraFisicaDaPagina()
{
    // A source that has been set wins even when it returns 0; the caller then uses
    // LarguraPadraoDaPagina.
    return fonteDeLargura() ? fonteDeLargura()() : larguraDaImpressoraDoSistema();
}

void TInterfaceImpressora::DefinirFonteDeLargura(FonteDeLargura fonte)
{
    fonteDeLargura() = std::move(fonte);
}

bool TInterfaceImpressora::TextoDentroDoLimite(const QString& texto) const
{
    double largura = LarguraFisicaDaPagina();
    if (largura <= 0)
        largura = LarguraPadraoDaPagina;
    // Example: a printer page of 2480 pixels over 504 units gives a ratio of about 4.92. A page
    // width in units of 0 keeps the ratio at 1.
    double razao = m_largPagina != 0 ? largura / m_largPagina : 1.0;
    if (razao == 0)
        razao = 1.0;

    // The printer's font blown up by the same ratio as the box, measured on the screen: the
    // proportions of text and box are those of the printed page.
    QFont fonte = m_fonte;
    // A font given in pixels is converted to points at 96 dpi, so a 16-pixel font counts as 12
    // points.
    const double pontos = m_fonte.pointSizeF() > 0 ? m_fonte.pointSizeF() : m_fonte.pixelSize() * 72.0 / 96.0;
    // Rounded to whole points and kept at 1 or more: 12 points at ratio 4.92 give 59.04 + 0.5,
    // truncated to 59.
    fonte.setPointSizeF(std::max(1.0, std::trunc(pontos * razao + 0.5)));
    // Measured for the edit's device while the edit still exists; the QPointer reads null once it
    // is gone.
    const QFontMetricsF metricas = m_edit ? QFontMetricsF(fonte, m_edit.data()) : QFontMetricsF(fonte);

    // A box of 400 by 60 units at ratio 4.92 becomes 1968 by 295.
    const double larguraCaixa = std::trunc(m_largura * razao);
    const double alturaCaixa = std::trunc(m_altura * razao);
    // An empty text fits whatever the box size, even a zero box.
    if (texto.isEmpty())
        return true;
    const QRectF necessario = metricas.boundingRect(QRectF(0, 0, larguraCaixa, alturaCaixa), m_flags, texto);
    // The measured rectangle starts where the alignment puts the text; its size is what counts.
    return necessario.height() <= alturaCaixa && necessario.width() <= larguraCaixa;
}

QString TInterfaceImpressora::TextoComInsercao(const QString& s) const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_edit.data())) {
        const QString texto = line->text();
        // With a selection the inserted text replaces it; without one it goes in at the cursor.
        qsizetype inicio = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        qsizetype fim = line->hasSelectedText() ? inicio + line->selectedText().size() : inicio;
        // Clamped so that left and mid never get a start past the text or an end before the start.
        inicio = std::clamp<qsizetype>(inicio, 0, texto.size());
        fim = std::clamp<qsizetype>(fim, inicio, texto.size());
        return texto.left(inicio) + s + texto.mid(fim);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(m_edit.data())) {
        const QString texto = memo->toPlainText();
        const QTextCursor c = memo->textCursor();
        const qsizetype inicio = std::clamp<qsizetype>(c.selectionStart(), 0, texto.size());
        const qsizetype fim = std::clamp<qsizetype>(c.selectionEnd(), inicio, texto.size());
        return texto.left(inicio) + s + texto.mid(fim);
    }
    // For any other widget, the inserted string alone is taken as the whole text.
    return s;
}

QString TInterfaceImpressora::PegarTextoClipboard()
{
    const QClipboard* clip = QGuiApplication::clipboard();
    return clip ? clip->text() : QString();
}

// ---------------------------------------------------------------------------------------------

TEditLimitado::TEditLimitado(QWidget* self)
    : m_self(self)
    , m_interface(new TInterfaceImpressora(self))
    , m_color(self->palette().color(QPalette::Base))
    , m_corLimite(QApplication::palette().color(QPalette::ToolTipBase))
{
}

TEditLimitado::~TEditLimitado() = default;

void TEditLimitado::mostrarCor(const QColor& cor)
{
    QPalette p = m_self->palette();
    // Skipped when the colour is already shown, so repeated checks on every key do not reset the
    // palette.
    if (p.color(QPalette::Base) == cor)
        return;
    p.setColor(QPalette::Base, cor);
    m_self->setPalette(p);
}

void TEditLimitado::AjustarFcColor(const QColor& cor)
{
    m_color = cor;
    // Shown now only when it is the colour the current fit state calls for.
    if (m_dentro)
        mostrarCor(cor);
}

void TEditLimitado::AjustarFcCorLimite(const QColor& cor)
{
    m_corLimite = cor;
    if (!m_dentro)
        mostrarCor(cor);
}

void TEditLimitado::AjustarFbInterfaceImpressoraAtiva(bool ativa)
{
    m_ativa = ativa;
    // Switching the limit off counts as fitting; switching it on tests the text already in the
    // edit.
    m_dentro = !ativa || m_interface->TextoDentroDoLimite(PegarTexto());
    mostrarCor(m_dentro ? m_color : m_corLimite);
}

void TEditLimitado::AplicarCor()
{
    // While off, the normal colour is shown and m_dentro is left as it was.
    if (!m_ativa) {
        mostrarCor(m_color);
        return;
    }
    m_dentro = m_interface->TextoDentroDoLimite(PegarTexto());
    mostrarCor(m_dentro ? m_color : m_corLimite);
}

void TEditLimitado::AjustarTexto(const QString& texto)
{
    // A refused text leaves the edit unchanged and only raises the event.
    if (!m_ativa || m_interface->TextoDentroDoLimite(texto))
        escreverTexto(texto);
    else
        LimiteTexto();
}

void TEditLimitado::LimiteTexto()
{
    if (OnLimiteTexto)
        OnLimiteTexto(m_self);
}

void TEditLimitado::limiteAoEntrar()
{
    if (m_ativa)
        AplicarCor();
}

void TEditLimitado::limiteAoMudar()
{
    // A change never turns the warning on by itself: a text set by the program shows it when
    // the edit is next entered.
    if (m_ativa && !m_dentro && m_interface->TextoDentroDoLimite(PegarTexto())) {
        m_dentro = true;
        mostrarCor(m_color);
    }
}

bool TEditLimitado::limiteAceitaInsercao(const QString& s)
{
    // Tests the whole text the edit would hold after s replaces its selection, not s alone.
    if (!m_ativa || m_interface->TextoDentroDoLimite(m_interface->TextoComInsercao(s)))
        return true;
    LimiteTexto();
    return false;
}

bool TEditLimitado::limiteAceitaResultado(const QString& resultado)
{
    // Only user input is vetted; what the program or the database puts in is shown as it is.
    if (!m_ativa || !m_vetando || resultado == m_textoAntes || ehExclusao(m_textoAntes, resultado))
        return true;
    // Reached only for user input inside vetarEntrada that neither deletes nor leaves the text
    // unchanged.
    if (m_interface->TextoDentroDoLimite(resultado))
        return true;
    // Noted rather than reported here; vetarEntrada raises LimiteTexto once, when the outermost
    // call ends.
    m_recusado = true;
    return false;
}

void AjustarCaixaImpressa(TEditLimitado* edit, int largura, int altura, int pixels, TAlignment alinhamento)
{
    // Arial comes first; the other families are tried in order where it is missing.
    QFont fonte;
    fonte.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                       QStringLiteral("DejaVu Sans")});
    fonte.setPixelSize(pixels);
    AjustarCaixaImpressa(edit, largura, altura, fonte, alinhamento);
}

void AjustarCaixaImpressa(TEditLimitado* edit, int largura, int altura, const QFont& fonte, TAlignment alinhamento)
{
    TInterfaceImpressora* i = edit->InterfaceImpressora();
    i->AjustarFonte(fonte);
    i->AjustarAlinhamento(alinhamento);
    i->SetLargura(largura);
    i->SetAltura(altura);
    // Switched on last, so the fit test runs on the box just set and colours the edit.
    edit->AjustarFbInterfaceImpressoraAtiva(true);
}
