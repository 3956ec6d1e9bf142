/*
 * Sizes and draws a somatochart's legend: one line per point, showing its mark and its text, in a
 * box at (m_x, m_y) in page units scaled by m_s. CalcularTamanho measures every line with the font
 * for the current device and stores the box size in device pixels, and PlotarLegenda draws on the
 * chart's canvas. ImprimirLegenda swaps in the printer's canvas, scale and position for a single
 * draw, then restores the screen state. Setters store a value and then either ask the chart to
 * update or ask for the background to be redrawn when the box may have moved or shrunk.
 */
#include "LegendaSomatocarta.h"
#include "Formats.h"
#include "Printer.h"
#include "Somatocarta.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QGuiApplication>
#include <cmath>

TLegendaSomatocarta::TLegendaSomatocarta(TSomatocarta* carta) : m_carta(carta)
{
    CalcularTamanho();
}

QPaintDevice* TLegendaSomatocarta::dispositivo() const
{
    // Measured on what it is drawn on: the printer while printed, the chart otherwise.
    if (m_carta->m_canvas && m_carta->m_canvas->device())
        return m_carta->m_canvas->device();
    // With no painter, or a painter without a device, sizes are measured against the chart widget
    // itself.
    return m_carta;
}

QFont TLegendaSomatocarta::fonte() const
{
    QFont f;
    QStringList familias{m_nomeFonte};
    // Serif families are tried in order where Times New Roman is missing.
    if (m_nomeFonte == QLatin1String("Times New Roman"))
        familias << QStringLiteral("Liberation Serif") << QStringLiteral("Tinos") << QStringLiteral("DejaVu Serif");
    f.setFamilies(familias);
    const QScreen* tela = QGuiApplication::primaryScreen();
    // Example: 8 points at 96 dpi and m_s 1 give 10 pixels; printing at m_s 4.92 gives 52.
    const double dpi = tela ? tela->logicalDotsPerInch() : 96;
    // A character height of TamDaFonte points on the screen, scaled as the page.
    f.setPixelSize(std::max(1, int(std::trunc(m_tamFonte * dpi / 72 * m_s))));
    return f;
}

QString TLegendaSomatocarta::TextoDoPonto(int indice) const
{
    const TPonto& p = m_carta->Pontos()->PegarPonto(indice);
    if (!m_mostrarCoord)
        return p.Descricao;
    // With coordinates shown, the line reads "(x; y) - " followed by the description.
    return QStringLiteral("(%1; %2) - ").arg(FloatToStr(p.X), FloatToStr(p.Y)) + p.Descricao;
}

void TLegendaSomatocarta::pedeFundo()
{
    if (OnFundoPrecisaRepaint)
        OnFundoPrecisaRepaint(this);
}

void TLegendaSomatocarta::CalcularTamanho()
{
    const TColecaoDePontos* pontos = m_carta->Pontos();
    const int antesL = m_largura, antesA = m_altura;
    // With no points the size is 0, so PlotarLegenda recomputes it and then draws nothing.
    if (!pontos || pontos->Count() == 0) {
        m_largura = m_altura = 0;
    } else {
        const QFontMetrics fm(fonte(), dispositivo());
        int wmax = 0, hsum = 0;
        for (int i = 0; i < pontos->Count(); ++i) {
            wmax = std::max(wmax, fm.horizontalAdvance(TextoDoPonto(i)));
            // Every line is one font height tall, so hsum ends as Count times fm.height().
            hsum += fm.height();
        }
        const int h1 = fm.height();
        // Width is two borders and the gap, scaled, plus half a line height for the mark, plus the
        // widest text. With borda 5, gap 3, m_s 1, height 16 and a widest text of 100: 13 + 8 +
        // 100 = 121.
        m_largura = int(std::trunc((2 * m_borda + kVao) * m_s + h1 / 2 + wmax));
        m_altura = int(std::trunc(hsum + 2 * m_borda * m_s));
    }
    // Only a shrink uncovers chart background, so only then is a redraw of it requested.
    if (m_largura < antesL || m_altura < antesA)
        pedeFundo();
}

void TLegendaSomatocarta::ApagarLegenda()
{
    // The class library fills with "no colour": nothing is painted; the chart redraws what was
    // under the legend when asked.
}

void TLegendaSomatocarta::PlotarLegenda(bool recalcular)
{
    // A zero size also forces a recomputation, even when recalcular is false.
    if (recalcular || m_largura == 0 || m_altura == 0) {
        ApagarLegenda();
        CalcularTamanho();
    }
    if (m_largura == 0 || m_altura == 0 || !m_carta->m_canvas)
        return;
    QPainter& p = *m_carta->m_canvas;
    // Saved and restored so that pen, brush and font do not carry over into the chart's own
    // drawing.
    p.save();
    p.setFont(fonte());
    const QFontMetrics fm = p.fontMetrics();
    const int x0 = int(std::trunc((m_x + m_borda) * m_s));
    int y = int(std::trunc((m_y + m_borda) * m_s));
    // The box starts at (m_x, m_y) scaled; marks and text are inset by m_borda inside it.
    const QRect caixa(int(std::trunc(m_x * m_s)), int(std::trunc(m_y * m_s)), m_largura, m_altura);
    // Invalid colours, which are the default, mean no fill and no border.
    if (m_corFundo.isValid())
        p.fillRect(caixa, m_corFundo);
    if (m_corBorda.isValid()) {
        p.setPen(QPen(m_corBorda, 1));
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the one-pixel outline stays inside the box.
        p.drawRect(caixa.adjusted(0, 0, -1, -1));
    }
    const TColecaoDePontos* pontos = m_carta->Pontos();
    // Line width follows the scale: 1 on the screen, 4 at a printer scale of 4.92.
    const int espessura = int(std::trunc(m_s));
    for (int i = 0; i < pontos->Count(); ++i) {
        const TPonto& ponto = pontos->PegarPonto(i);
        // Forma 0 draws a filled ellipse and 1 a cross of two lines; any other value draws nothing
        // and takes no row.
        if (ponto.Forma != 0 && ponto.Forma != 1)
            continue; // neither mark nor line
        const QString texto = TextoDoPonto(i);
        const double h = fm.height();
        const int w = fm.horizontalAdvance(texto);
        // Text starts after the mark's width of half a line height and after the scaled gap.
        const int tx = int(std::trunc(x0 + h / 2 + kVao * m_s));
        p.setPen(QPen(ponto.Cor, espessura));
        if (ponto.Forma == 0) {
            p.setBrush(ponto.Cor);
            // The ellipse is half a line wide and tall, spanning h/4 to 3h/4 so it sits in the
            // middle of the row.
            p.drawEllipse(QRect(QPoint(x0, int(std::trunc(y + h / 4))), QPoint(int(std::trunc(x0 + h / 2)), int(std::trunc(y + 3 * h / 4)))));
        } else {
            p.drawLine(QPoint(x0, int(std::trunc(y + h / 2))), QPoint(int(std::trunc(x0 + h / 2 + 1)), int(std::trunc(y + h / 2))));
            p.drawLine(QPoint(int(std::trunc(x0 + h / 4)), int(std::trunc(y + h / 4))),
                       QPoint(int(std::trunc(x0 + h / 4)), int(std::trunc(y + 3 * h / 4 + 1))));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(m_corFonte);
        p.save();
        // Clipped to the measured text width and line height.
        p.setClipRect(QRect(tx, y, w, int(h)));
        // The baseline sits one ascent below the row's top.
        p.drawText(QPoint(tx, y + fm.ascent()), texto);
        p.restore();
        y += int(h);
    }
    p.restore();
}

void TLegendaSomatocarta::ImprimirLegenda(int x, int y, int unidade)
{
    TPrinter& printer = Printer();
    if (!m_visivel || !printer.Printing())
        return;
    // Scale from page units to printer pixels: the printer's physical width over the page width in
    // units.
    const double s = double(printer.PhysicalWidth()) / m_largPagina;
    const double offX = printer.PhysicalOffsetX(), offY = printer.PhysicalOffsetY();
    const int guardaX = m_x, guardaY = m_y;
    const double mm = printer.HorzSize();
    if (x != -1)
        m_x = unidade == 10 ? int(std::trunc(x * m_largPagina / mm - offX / s + 0.5)) : int(std::trunc(x - offX / s + 0.5));
    if (y != -1)
        m_y = unidade == 10 ? int(std::trunc(y * m_largPagina / mm - offY / s + 0.5)) : int(std::trunc(y - offY / s + 0.5));
    // The screen painter, position and scale are all put back after the single printed draw.
    QPainter* tela = m_carta->m_canvas;
    m_s = s;
    m_carta->m_canvas = printer.Canvas();
    PlotarLegenda(true);
    m_s = 1.0;
    m_x = guardaX;
    m_y = guardaY;
    m_carta->m_canvas = tela;
    // The size was just computed for the printer, so it is computed again for the screen before
    // the chart repaints.
    CalcularTamanho(); // the screen's size again
    m_carta->update();
}

// ---------------------------------------------------------------------------------------------
// Setters: they store, then redraw while the legend is visible.

void TLegendaSomatocarta::AjustarFbVisivel(bool v)
{
    m_visivel = v;
    if (v) {
        CalcularTamanho();
        m_carta->update();
    } else {
        ApagarLegenda();
        // ApagarLegenda paints nothing, so hiding the legend relies on the chart redrawing the
        // background under it.
        pedeFundo();
    }
}

void TLegendaSomatocarta::AjustarFbMostrarCoord(bool v)
{
    m_mostrarCoord = v;
    if (m_visivel) {
        CalcularTamanho();
        m_carta->update();
    }
}

void TLegendaSomatocarta::AjustarOffsetBorda(int v)
{
    m_borda = v;
    if (m_visivel) {
        CalcularTamanho();
        m_carta->update();
    }
}

void TLegendaSomatocarta::AjustarTamDaFonte(int v)
{
    m_tamFonte = v;
    if (m_visivel) {
        CalcularTamanho();
        m_carta->update();
    }
}

void TLegendaSomatocarta::AjustarNomeDaFonte(const QString& v)
{
    m_nomeFonte = v;
    if (m_visivel) {
        CalcularTamanho();
        m_carta->update();
    }
}

void TLegendaSomatocarta::AjustarCoordIniX(int v)
{
    m_x = v;
    // A move needs the background at the old spot redrawn, not only a chart update.
    if (m_visivel)
        pedeFundo();
}

void TLegendaSomatocarta::AjustarCoordIniY(int v)
{
    m_y = v;
    if (m_visivel)
        pedeFundo();
}

void TLegendaSomatocarta::AjustarFcCorDeFundo(const QColor& c)
{
    // A colour change leaves the size as it is, so an update is enough.
    m_corFundo = c;
    if (m_visivel)
        m_carta->update();
}

void TLegendaSomatocarta::AjustarFcCorDaFonte(const QColor& c)
{
    m_corFonte = c;
    if (m_visivel)
        m_carta->update();
}

void TLegendaSomatocarta::AjustarFcCorDaBorda(const QColor& c)
{
    m_corBorda = c;
    if (m_visivel)
        m_carta->update();
}
