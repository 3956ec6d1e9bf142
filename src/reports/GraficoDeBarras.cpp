/*
 * Works out a round value axis for a list of bars and draws a bordered bar chart into a rectangle
 * of any painter. DesenhaGraficoDeBarras takes space from the rectangle in order: the border, an
 * optional title, optional axis labels on the left, and then the plot with the place numbers below
 * it. Every bar, gridline and label is placed on the scale that EixoDeValores returns. Sizes are
 * in template units multiplied by Unidade.
 */
#include "GraficoDeBarras.h"
#include "Formats.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

TEixoDeValores EixoDeValores(const QList<TBarra>& Barras)
{
    // Both ends start at 0, so the axis always includes 0 and the bars stand on it. Non-finite
    // values are skipped.
    double menor = 0, maior = 0;
    for (const TBarra& b : Barras)
        if (std::isfinite(b.Valor)) {
            menor = std::min(menor, b.Valor);
            maior = std::max(maior, b.Valor);
        }
    // Room above the highest bar for its value mark.
    double span = (maior - menor) * 1.1;
    if (span <= 0)
        span = 1; // every bar at 0: the axis still has a span
    const double bruto = span / 5;
    // The step is a fifth of the span, rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. For
    // values up to 37: the span is 40.7, the rough step 8.14, the order 1, the step 10, and the
    // axis runs from 0 to 50.
    const double ordem = std::pow(10.0, std::floor(std::log10(bruto)));
    const double n = bruto / ordem;
    TEixoDeValores e;
    e.Passo = (n <= 1 ? 1 : n <= 2 ? 2 : n <= 2.5 ? 2.5 : n <= 5 ? 5 : 10) * ordem;
    e.Minimo = std::floor(menor / e.Passo) * e.Passo;
    // The maximum is at least one step above the minimum, so the y mapping never divides by zero.
    e.Maximo = std::max(e.Minimo + e.Passo, std::ceil((menor + span) / e.Passo) * e.Passo);
    return e;
}

void DesenhaGraficoDeBarras(QPainter* Canvas, const QRect& Retangulo, const TGraficoDeBarras& Grafico, double Unidade)
{
    if (!Canvas || Retangulo.isEmpty())
        return;
    QPainter& p = *Canvas;
    // Sizes in template units become device pixels, never below 1, so a very small Unidade still
    // gives a usable font.
    auto fonte = [&](double unidades, bool negrito = false) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(std::max(1, int(std::lround(unidades * Unidade))));
        f.setBold(negrito);
        return f;
    };
    const QFont fonteTitulo = fonte(7, true), fonteTexto = fonte(6);
    const double linha = QFontMetricsF(fonteTexto, p.device()).height();
    QRectF area(Retangulo);
    p.setPen(QPen(QColor(128, 128, 128), std::max(1.0, Unidade * 0.5)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    area.adjust(2 * Unidade, Unidade, -2 * Unidade, -Unidade);
    if (!Grafico.Titulo.isEmpty()) {
        p.setFont(fonteTitulo);
        p.setPen(Qt::black);
        const double h = QFontMetricsF(fonteTitulo, p.device()).height();
        p.drawText(QRectF(area.left(), area.top(), area.width(), h), Qt::AlignCenter, Grafico.Titulo);
        area.setTop(area.top() + h + Unidade);
    }
    const TEixoDeValores eixo = EixoDeValores(Grafico.Barras);
    p.setFont(fonteTexto);
    if (Grafico.MostrarEixoDeValores) {
        double largura = 0;
        // The extra half step lets the top tick survive the rounding of repeated floating-point
        // additions. The ticks are drawn with the same bound.
        for (double v = eixo.Minimo; v <= eixo.Maximo + eixo.Passo / 2; v += eixo.Passo)
            largura = std::max(largura, QFontMetricsF(fonteTexto, p.device()).horizontalAdvance(FloatToStr(v)));
        area.setLeft(area.left() + largura + 2 * Unidade);
    }
    // The plot: the bottom axis' labels below it.
    QRectF plot(area.left(), area.top() + linha / 2, area.width(), area.height() - linha / 2 - linha - Unidade);
    // A rectangle too small for a plot gets only its border and its title.
    if (plot.height() <= 0 || plot.width() <= 0)
        return;
    auto y = [&](double v) { return plot.bottom() - (v - eixo.Minimo) / (eixo.Maximo - eixo.Minimo) * plot.height(); };
    const QPen fina(QColor(192, 192, 192), std::max(1.0, Unidade * 0.3));
    if (Grafico.MostrarEixoDeValores) {
        for (double v = eixo.Minimo; v <= eixo.Maximo + eixo.Passo / 2; v += eixo.Passo) {
            p.setPen(fina);
            p.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
            p.setPen(Qt::black);
            // Each label is right-aligned in the strip from the chart's left edge to one unit
            // before the plot, and centred on its gridline.
            p.drawText(QRectF(Retangulo.left(), y(v) - linha / 2, plot.left() - Retangulo.left() - Unidade, linha),
                       Qt::AlignRight | Qt::AlignVCenter, FloatToStr(v));
        }
    }
    p.setPen(QPen(Qt::black, std::max(1.0, Unidade * 0.4)));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    const qsizetype n = Grafico.Barras.size();
    if (n == 0)
        return;
    // Each bar gets an equal share of the plot's width and fills 60% of it. A 300-pixel plot with
    // 5 bars gives 60-pixel slots and 36-pixel bars, the first centred 30 pixels in.
    const double lugar = plot.width() / double(n);
    const double largura = lugar * 0.6;
    for (qsizetype i = 0; i < n; ++i) {
        const TBarra& b = Grafico.Barras[i];
        const double centro = plot.left() + lugar * (double(i) + 0.5);
        const double valor = std::isfinite(b.Valor) ? b.Valor : 0;
        // A bar runs from the zero line to its value, so a negative bar hangs below 0 and topo is
        // always its upper end.
        const double topo = y(std::max(valor, 0.0)), base = y(std::min(valor, 0.0));
        const QRectF barra(centro - largura / 2, topo, largura, base - topo);
        // A value of 0 has no height and draws no bar. The gradient runs left to right, from a
        // lighter shade to the bar's colour.
        if (barra.height() > 0) {
            QLinearGradient gradiente(barra.topLeft(), barra.topRight());
            gradiente.setColorAt(0, b.Cor.lighter(150));
            gradiente.setColorAt(1, b.Cor);
            p.fillRect(barra, gradiente);
            p.setPen(QPen(Qt::black, std::max(1.0, Unidade * 0.3)));
            p.drawRect(barra);
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(centro - lugar / 2, plot.bottom() + Unidade, lugar, linha), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(i + 1));
        const QString marca = Grafico.MostrarValores ? FormatFloat(QStringLiteral("###.##"), valor) : QString();
        // A value that formats to nothing gets no mark. The white box keeps the gridlines off the
        // text; it sits half a unit above the bar, or above the zero line for a negative bar.
        if (!marca.isEmpty()) {
            const QFontMetricsF m(fonteTexto, p.device());
            const double w = m.horizontalAdvance(marca) + Unidade, h = m.height();
            const QRectF caixa(centro - w / 2, topo - h - Unidade * 0.5, w, h);
            p.fillRect(caixa, Qt::white);
            p.drawText(caixa, Qt::AlignCenter, marca);
        }
    }
}
