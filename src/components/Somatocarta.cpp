/*
 * Draws a somatochart: a triangle of side L framed by three arcs, with optional axes, scale
 * labels, inner lines, corner words or pictures, and plotted points. TColecaoDePontos and
 * TFigurasSomatocarta hold the points and pictures and call back on every change; the chart
 * answers by resizing its legend and repainting. DepoisAjusteTamanhoDaCarta derives the unit,
 * margins, side and height from the chart size, so each size change goes through it. Drawing works
 * in chart coordinates mapped by dev(); m_canvas is set only during paintEvent or
 * ImprimirSomatocarta, which also sets the printer scale and offset.
 */
#include "Somatocarta.h"
#include "Formats.h"
#include "LegendaSomatocarta.h"
#include "Printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Points

void TColecaoDePontos::AcrescentarPonto(double X, double Y, const QColor& Cor, int Forma, int Tamanho, const QString& Descricao)
{
    // Appends and then notifies; the chart recomputes its legend and repaints.
    m_pontos.append({X, Y, Forma, Tamanho, Cor, Descricao});
    if (OnAdicionado)
        OnAdicionado(this);
}

void TColecaoDePontos::EditarPonto(int indice, double X, double Y, const QColor& Cor, int Forma, int Tamanho,
                                   const QString& Descricao)
{
    // An index out of range is ignored without any notification.
    if (indice < 0 || indice >= m_pontos.size())
        return;
    TPonto& p = m_pontos[indice];
    p.X = X;
    p.Y = Y;
    // An invalid colour, -1 or an empty description keeps that field, so a description cannot be
    // cleared here.
    if (Cor.isValid())
        p.Cor = Cor;
    if (Forma != -1)
        p.Forma = Forma;
    if (Tamanho != -1)
        p.Tamanho = Tamanho;
    if (!Descricao.isEmpty())
        p.Descricao = Descricao;
    if (OnAlterado)
        OnAlterado(this);
}

void TColecaoDePontos::ExcluirPonto(int indice)
{
    if (indice < 0 || indice >= m_pontos.size())
        return;
    m_pontos.removeAt(indice);
    if (OnExcluido)
        OnExcluido(this);
}

void TColecaoDePontos::LimparPontos()
{
    m_pontos.clear();
    if (OnLimpo)
        OnLimpo(this);
}

// ---------------------------------------------------------------------------------------------
// Corner pictures

namespace {
QImage figuraPadrao(const char* nome)
{
    // Loads from the Qt resource path; a missing picture gives a null QImage, which plotarFigura
    // skips.
    return QImage(QStringLiteral(":/resources/%1.png").arg(QLatin1String(nome)));
}
} // namespace

TFigurasSomatocarta::TFigurasSomatocarta()
    : m_endo(figuraPadrao("ENDO")), m_meso(figuraPadrao("MESO")), m_ecto(figuraPadrao("ECTO"))
{
}

void TFigurasSomatocarta::mudou()
{
    // The chart sets this to a repaint.
    if (OnMudou)
        OnMudou();
}

void TFigurasSomatocarta::AjustarFiguraEndo(const QImage& figura)
{
    m_endo = figura;
    mudou();
}

void TFigurasSomatocarta::AjustarFiguraMeso(const QImage& figura)
{
    m_meso = figura;
    mudou();
}

void TFigurasSomatocarta::AjustarFiguraEcto(const QImage& figura)
{
    m_ecto = figura;
    mudou();
}

void TFigurasSomatocarta::RestaurarFiguraEndo()
{
    // Restoring reloads the resource picture and notifies like any other change.
    AjustarFiguraEndo(figuraPadrao("ENDO"));
}

void TFigurasSomatocarta::RestaurarFiguraMeso()
{
    AjustarFiguraMeso(figuraPadrao("MESO"));
}

void TFigurasSomatocarta::RestaurarFiguraEcto()
{
    AjustarFiguraEcto(figuraPadrao("ECTO"));
}

// ---------------------------------------------------------------------------------------------
// The chart

TSomatocarta::TSomatocarta(QWidget* parent)
    : QWidget(parent), m_pontos(std::make_unique<TColecaoDePontos>()), m_figuras(std::make_unique<TFigurasSomatocarta>())
{
    resize(375, 305);
    // Falls back to 96 when the logical DPI is not positive.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Millimetres spanned by 300 pixels at that DPI, rounded: at 96 DPI, 25.4/96*300 = 79.375
    // gives 79.
    m_tamanhoMM = int(std::trunc(25.4 / dpi * 300 + 0.5));
    m_pontos->OnAdicionado = [this](TColecaoDePontos*) { OnPontoAdicionado(); };
    // Edits, removals and clearing share one handler.
    m_pontos->OnAlterado = m_pontos->OnExcluido = m_pontos->OnLimpo = [this](TColecaoDePontos*) { OnFPontosAlterado(); };
    m_figuras->OnMudou = [this] { update(); };
    m_legenda = std::make_unique<TLegendaSomatocarta>(this);
    m_legenda->OnFundoPrecisaRepaint = [this](TLegendaSomatocarta*) { OnRepaintDevidoLegenda(); };
    DepoisAjusteTamanhoDaCarta(); // the geometry of the default size
}

TSomatocarta::~TSomatocarta() = default;

QPoint TSomatocarta::VerticeMeso() const
{
    // The top vertex: across the axis margin, the margin and half the side, and m down from the
    // top.
    return {m_e + m_m + m_L / 2, m_m};
}

QPoint TSomatocarta::VerticeEndo() const
{
    const QPoint t = VerticeMeso();
    // The lower corners lie H below the top vertex, half a side to either side; H is truncated to
    // whole pixels.
    return {t.x() - m_L / 2, int(std::trunc(t.y() + m_H))};
}

QPoint TSomatocarta::VerticeEcto() const
{
    const QPoint t = VerticeMeso();
    return {t.x() + m_L / 2, int(std::trunc(t.y() + m_H))};
}

QPoint TSomatocarta::PosicaoDoPonto(double X, double Y) const
{
    // X from -6 to 6 spans the side, and Y from -6 to 12 rises over the height: (-6, -6) is the
    // lower left corner and (0, 12) the top vertex.
    return {int(std::trunc(m_L * (X + 6) / 12 + m_e + m_m)), int(std::trunc(m_m + m_H - (Y + 6) * m_H / 18))};
}

double TSomatocarta::LarguraDaPaginaMM()
{
    // The printer's page width in millimetres, or 210 (A4) when no printer is installed.
    return Printer().Installed() ? Printer().HorzSize() : 210.0;
}

void TSomatocarta::DepoisAjusteTamanhoDaCarta()
{
    // With size 300 and multiplier 1: u = 13 (13.5 truncated), m = 13, e = 19 with axes, L = 300 -
    // 26 - 19 = 255 and H = 220.8.
    m_u = int(std::trunc(m_tamanho * 0.045));
    m_m = int(std::trunc(m_u * m_multiplicador));
    m_e = m_mostrarEixos ? int(std::trunc(m_u * 1.5)) : 0;
    // The margins and the axis strip together with the side make up the whole chart size.
    m_L = m_tamanho - 2 * m_m - m_e;
    m_H = std::sqrt(3.0) * m_L * 0.5;
    update();
}

void TSomatocarta::AjustarFdOffsetCartaMultiplicador(double v)
{
    // A multiplier outside 0 to 5 is ignored.
    if (v < 0 || v > 5)
        return;
    m_multiplicador = v;
    DepoisAjusteTamanhoDaCarta();
}

void TSomatocarta::AjustarLargDaPaginaNaTela(int v)
{
    // A non-positive width is ignored; AjustarTamanhoDaCarta and ImprimirSomatocarta divide by it.
    if (v > 0)
        m_largPagina = v;
}

void TSomatocarta::AjustarTamanhoDaCarta(int v)
{
    m_tamanho = v;
    // Pixels to millimetres in proportion to the page's width on screen and on paper, rounded.
    m_tamanhoMM = int(std::trunc(LarguraDaPaginaMM() * v / m_largPagina + 0.5));
    DepoisAjusteTamanhoDaCarta();
}

void TSomatocarta::AjustarTamanhoDaCartaMM(int v)
{
    m_tamanhoMM = v;
    // The inverse of AjustarTamanhoDaCarta's conversion: millimetres back to pixels.
    m_tamanho = int(std::trunc(v * m_largPagina / LarguraDaPaginaMM() + 0.5));
    DepoisAjusteTamanhoDaCarta();
}

void TSomatocarta::AjustarFbMostrarEixos(bool v)
{
    m_mostrarEixos = v;
    m_e = v ? int(std::trunc(m_u * 1.5)) : 0; // the side keeps its length until the next resize
    update();
}

void TSomatocarta::AjustarFbMostrarCoord(bool v)
{
    m_mostrarCoord = v;
    update();
}

void TSomatocarta::AjustarFbMostrarLinhasInternas(bool v)
{
    m_linhasInternas = v;
    update();
}

void TSomatocarta::AjustarFbMostrarFiguras(bool v)
{
    m_mostrarFiguras = v;
    update();
}

void TSomatocarta::AjustarFcCorDeFundo(const QColor& c)
{
    m_corFundo = c;
    update();
}

void TSomatocarta::AjustarFcCorDosEixos(const QColor& c)
{
    m_corEixos = c;
    update();
}

void TSomatocarta::AjustarFcCorDaFonte(const QColor& c)
{
    m_corFonte = c;
    update();
}

void TSomatocarta::AjustarFcCorDaCarta(const QColor& c)
{
    m_corCarta = c;
    update();
}

void TSomatocarta::AjustarFcCorDaBorda(const QColor& c)
{
    m_corBorda = c;
    update();
}

void TSomatocarta::OnPontoAdicionado()
{
    // The legend's size is recomputed only while it is shown.
    if (m_legenda->Visivel())
        m_legenda->CalcularTamanho();
    update();
}

void TSomatocarta::OnFPontosAlterado()
{
    if (m_legenda->Visivel())
        m_legenda->CalcularTamanho();
    update();
}

void TSomatocarta::OnRepaintDevidoLegenda()
{
    update();
}

// ---------------------------------------------------------------------------------------------
// Drawing

QPoint TSomatocarta::dev(double x, double y) const
{
    // Chart coordinates to device: offset, then scale. On screen this is the identity, since
    // ImprimirSomatocarta puts the scale back to 1 and the offsets to 0.
    return {int(std::trunc((x + m_ox) * m_s)), int(std::trunc((y + m_oy) * m_s))};
}

int TSomatocarta::devLen(double v) const
{
    return int(std::trunc(v * m_s));
}

QFont TSomatocarta::fonteDeAltura(int pixels) const
{
    QFont f;
    // Times New Roman is not on every system: its metric twins stand in.
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                   QStringLiteral("DejaVu Serif")});
    // At least one pixel, so a tiny chart still gets a valid font.
    f.setPixelSize(std::max(1, pixels));
    return f;
}

QFont TSomatocarta::fonte() const
{
    // One unit u high, scaled to the device.
    return fonteDeAltura(devLen(m_u));
}

QRect TSomatocarta::rotuloX(int n) const
{
    // The X axis runs at 2m + L; since L exceeds H, that is below the base line.
    const int yx = 2 * m_m + m_L;
    // Tick n of 0 to 12 sits at n/12 of the side and is labelled n - 6.
    const int xn = int(std::trunc(m_e + m_m + m_L * n / 12.0));
    return QRect(QPoint(xn - m_u / 2, yx + 2), QPoint(xn + m_u / 2, yx + m_u + 2));
}

QRect TSomatocarta::rotuloY(int k) const
{
    // Tick k of 0 to 9 rises 2kH/18 from the base and is labelled 2k - 6, matching the Y scale of
    // PosicaoDoPonto: k = 9 is the top vertex.
    const int yk = int(std::trunc(std::trunc(m_m + m_H) - 2 * k * m_H / 18));
    return QRect(QPoint(m_e - m_u - 2, yk - m_u / 2), QPoint(m_e - 2, yk + m_u / 2));
}

QList<QRect> TSomatocarta::RetangulosDosRotulosDosEixos() const
{
    QList<QRect> out;
    // Without axes there are no labels; with them there are 13 X and 10 Y rectangles.
    if (!m_mostrarEixos)
        return out;
    for (int n = 0; n <= 12; ++n)
        out << rotuloX(n);
    for (int k = 0; k <= 9; ++k)
        out << rotuloY(k);
    return out;
}

QRect TSomatocarta::RetanguloDaPalavra(int canto) const
{
    static const QString palavras[] = {QStringLiteral("ENDO"), QStringLiteral("MESO"), QStringLiteral("ECTO")};
    // Corner 0 is ENDO, 1 MESO and 2 ECTO; other values are clamped.
    const QString& palavra = palavras[std::clamp(canto, 0, 2)];
    // Measured with a font of m_u chart pixels, unscaled, because the rectangle is in chart
    // coordinates.
    const QFontMetrics fm(fonteDeAltura(m_u));
    const int w = fm.horizontalAdvance(palavra), h = fm.height();
    const QPoint T = VerticeMeso(), A = VerticeEndo(), B = VerticeEcto();
    if (canto == 1)
        return QRect(T.x() - w / 2, T.y() - h, w, h); // centred above the top
    if (canto == 2)
        return QRect(B.x(), B.y(), w, h); // below the lower right corner, from it
    // Below the lower left corner, ending on it. A word wider than the margin would run into the
    // Y scale's labels (or off the chart without axes): it starts right of them instead, low
    // enough to clear the lowest label and the lower arc above it.
    QRect r(A.x() - w, A.y(), w, h);
    const int limite = m_mostrarEixos ? m_e + 2 : 1;
    if (r.left() < limite) {
        r.moveLeft(limite);
        const double dx = r.right() - T.x();
        // The lower arc is centred on the top vertex with radius L; this is its height at the
        // word's right edge, plus 2 pixels.
        int topo = int(std::ceil(T.y() + std::sqrt(std::max(0.0, double(m_L) * m_L - dx * dx)))) + 2;
        if (m_mostrarEixos)
            topo = std::max(topo, rotuloY(0).bottom() + 2);
        // The word only ever moves down.
        r.moveTop(std::max(r.top(), topo));
    }
    return r;
}

void TSomatocarta::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The painter is reachable only during this call; every drawing method returns early when
    // m_canvas is null.
    m_canvas = &painter;
    PlotarSomatocarta();
    if (m_legenda->Visivel())
        m_legenda->PlotarLegenda(false);
    m_canvas = nullptr;
}

void TSomatocarta::PlotarSomatocarta()
{
    if (!m_canvas)
        return;
    QPainter& p = *m_canvas;
    p.save();
    // The client area in device coordinates; when printing it is scaled and offset like everything
    // else.
    const QRect cliente(dev(0, 0), dev(width(), height()));
    QRegion fundo(cliente);
    // The legend's rectangle is left out of the background fill.
    if (m_legenda->Visivel() && m_legenda->Largura() > 0)
        fundo -= QRect(int(std::trunc(m_legenda->CoordIniX() * m_s)), int(std::trunc(m_legenda->CoordIniY() * m_s)),
                       m_legenda->Largura(), m_legenda->AlturaLegenda());
    for (const QRect& r : fundo)
        p.fillRect(r, m_corFundo);

    PlotarEixos();

    // The outline: three arcs of radius L, each counter-clockwise from its start to its end.
    p.setFont(fonte());
    p.setPen(QPen(m_corCarta, devLen(1), Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    const QPointF T(VerticeMeso()), A(VerticeEndo()), B(VerticeEcto());
    const double L = m_L, H = m_H;
    auto arco = [&](QPointF c, QPointF de, QPointF ate) {
        // Qt angles count degrees counter-clockwise from three o'clock; y is negated because
        // device y grows downward.
        const double a0 = std::atan2(-(de.y() - c.y()), de.x() - c.x()) * 180 / M_PI;
        double span = std::atan2(-(ate.y() - c.y()), ate.x() - c.x()) * 180 / M_PI - a0;
        // The span is forced into (0, 360], so the arc always runs counter-clockwise from its
        // start to its end.
        while (span <= 0)
            span += 360;
        const QRect caixa(dev(c.x() - L, c.y() - L), dev(c.x() + L, c.y() + L));
        // drawArc takes angles in sixteenths of a degree.
        p.drawArc(caixa, int(std::lround(a0 * 16)), int(std::lround(span * 16)));
    };
    // Each arc is centred on one vertex and joins the other two; this one, around the top vertex,
    // joins the lower corners.
    arco(T, {T.x() - 0.5 * L, T.y() + H}, {T.x() + 0.5 * L, T.y() + H});
    arco(A, {A.x() + L, A.y()}, {A.x() + 0.5 * L, A.y() - H});
    arco(B, {B.x() - 0.5 * L, B.y() - H}, {B.x() - L, B.y()});

    if (m_linhasInternas) {
        // This pen's width of 1 is not scaled for the printer.
        p.setPen(QPen(m_corCarta, 1, Qt::DotLine));
        // From the top vertex down to m + L, the lowest point of the lower arc.
        p.drawLine(dev(T.x(), T.y()), dev(T.x(), m_m + L));
        // Each line rises L/sqrt(3) over the side, a 30-degree slope; the two cross above the
        // middle of the base, at the triangle's centroid on the vertical line.
        const double terco = L * std::sqrt(3.0) / 3;
        p.drawLine(dev(m_e + m_m, m_m + H), dev(m_e + m_m + L, m_m + H - terco));
        p.drawLine(dev(m_e + m_m + L, m_m + H), dev(m_e + m_m, m_m + H - terco));
    }

    if (m_mostrarFiguras) {
        PlotarFiguraEndo();
        PlotarFiguraMeso();
        PlotarFiguraEcto();
    } else {
        p.setPen(m_corFonte);
        const QFontMetrics fm = p.fontMetrics();
        for (int canto = 0; canto < 3; ++canto) {
            const QRect r = RetanguloDaPalavra(canto);
            const QString palavra = canto == 0 ? QStringLiteral("ENDO") : canto == 1 ? QStringLiteral("MESO") : QStringLiteral("ECTO");
            // The rectangle's top is mapped through dev and moved down by the ascent to reach the
            // baseline.
            p.drawText(dev(r.left(), r.top()) + QPoint(0, fm.ascent()), palavra);
        }
    }

    // Every point is passed on; PlotarPonto skips those outside the chart.
    for (int i = 0; i < m_pontos->Count(); ++i)
        PlotarPonto(m_pontos->PegarPonto(i));

    p.setPen(QPen(m_corBorda, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel border just inside the client area.
    p.drawRect(cliente.adjusted(0, 0, -1, -1));
    p.restore();
}

void TSomatocarta::PlotarEixos()
{
    if (!m_canvas || !m_mostrarEixos)
        return;
    QPainter& p = *m_canvas;
    p.save();
    p.setPen(QPen(m_corEixos, devLen(1)));
    p.setFont(fonte());
    const QFontMetrics fm = p.fontMetrics();
    const int W = m_L + m_e + 2 * m_m;
    const int yx = 2 * m_m + m_L;
    // Clears the label box with the background colour first, then restores the axis pen for the
    // next tick.
    auto texto = [&](const QRect& caixa, int alinhamento, const QString& t) {
        p.fillRect(caixa, m_corFundo);
        p.setPen(m_corFonte);
        p.drawText(caixa, alinhamento, t);
        p.setPen(QPen(m_corEixos, devLen(1)));
    };

    p.drawLine(dev(m_e, yx), dev(W, yx));
    const QPoint fimX = dev(W, yx - 1);
    p.setPen(m_corFonte);
    // The "X" ends at the axis end, just above the line.
    p.drawText(QPoint(fimX.x() - fm.horizontalAdvance(QStringLiteral("X")), fimX.y() - fm.descent()), QStringLiteral("X"));
    p.setPen(QPen(m_corEixos, devLen(1)));
    for (int n = 0; n <= 12; ++n) {
        const int xn = int(std::trunc(m_e + m_m + m_L * n / 12.0));
        p.drawLine(dev(xn, yx + 2), dev(xn, yx));
        const QRect r = rotuloX(n);
        texto(QRect(dev(r.left(), r.top()), dev(r.right(), r.bottom())), Qt::AlignHCenter | Qt::AlignTop, QString::number(n - 6));
    }

    // The Y axis rises from the X axis to y = 1.
    p.drawLine(dev(m_e, yx), dev(m_e, 1));
    const QPoint y0 = dev(m_e + 1, 1);
    p.setPen(m_corFonte);
    p.drawText(QPoint(y0.x(), y0.y() + fm.ascent()), QStringLiteral("Y"));
    p.setPen(QPen(m_corEixos, devLen(1)));
    for (int k = 0; k <= 9; ++k) {
        const int yk = int(std::trunc(std::trunc(m_m + m_H) - 2 * k * m_H / 18));
        p.drawLine(dev(m_e - 2, yk), dev(m_e, yk));
        const QRect r = rotuloY(k);
        texto(QRect(dev(r.left(), r.top()), dev(r.right(), r.bottom())), Qt::AlignRight | Qt::AlignVCenter, QString::number(2 * k - 6));
    }
    p.restore();
}

void TSomatocarta::PlotarPonto(const TPonto& ponto)
{
    if (!m_canvas)
        return;
    const QPoint pos = PosicaoDoPonto(ponto.X, ponto.Y);
    // Tested in chart coordinates against the widget's size, before any scaling.
    if (pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height())
        return; // off the chart: still listed in the legend
    QPainter& p = *m_canvas;
    p.save();
    const int t = ponto.Tamanho;
    p.setPen(QPen(ponto.Cor, devLen(1)));
    // Shape 0 is a filled circle of radius Tamanho and 1 a plus sign of that half-length; any
    // other shape draws no mark.
    if (ponto.Forma == 0) {
        p.setBrush(ponto.Cor);
        p.drawEllipse(QRect(dev(pos.x() - t, pos.y() - t), dev(pos.x() + t, pos.y() + t)));
    } else if (ponto.Forma == 1) {
        const QPoint alto = dev(pos.x(), pos.y() - t), baixo = dev(pos.x(), pos.y() + t);
        const QPoint esq = dev(pos.x() - t, pos.y()), dir = dev(pos.x() + t, pos.y());
        // One extra pixel includes the end point.
        p.drawLine(alto, baixo + QPoint(0, 1));
        p.drawLine(esq, dir + QPoint(1, 0));
    }
    if (m_mostrarCoord) {
        p.setPen(m_corFonte);
        p.setFont(fonte());
        const QString texto = QStringLiteral("(%1; %2)").arg(FloatToStr(ponto.X), FloatToStr(ponto.Y));
        const QFontMetrics fm = p.fontMetrics();
        // The coordinates are centred just below the mark.
        const QPoint base = dev(pos.x(), pos.y() + t);
        p.drawText(QPoint(base.x() - fm.horizontalAdvance(texto) / 2, base.y() + fm.ascent()), texto);
    }
    p.restore();
}

void TSomatocarta::plotarFigura(const QImage& figura, double l, double t, double r, double b)
{
    if (!m_canvas || figura.isNull())
        return;
    m_canvas->drawImage(QRect(dev(l, t), dev(r, b)), figura);
}

void TSomatocarta::PlotarFiguraEndo()
{
    // Each picture is a 0.8m square: ENDO in the margin left of the lower left corner, MESO above
    // the top vertex, ECTO right of the lower right corner.
    plotarFigura(m_figuras->FiguraEndo(), m_e + 0.1 * m_m, m_m + m_H, m_e + 0.9 * m_m, m_H + 1.8 * m_m);
}

void TSomatocarta::PlotarFiguraMeso()
{
    plotarFigura(m_figuras->FiguraMeso(), m_e + 0.6 * m_m + m_L / 2, 0.1 * m_m, m_e + 1.4 * m_m + m_L / 2, 0.9 * m_m);
}

void TSomatocarta::PlotarFiguraEcto()
{
    plotarFigura(m_figuras->FiguraEcto(), m_e + 1.1 * m_m + m_L, m_m + m_H, m_e + 1.9 * m_m + m_L, m_H + 1.8 * m_m);
}

void TSomatocarta::ImprimirSomatocarta(int x, int y, int unidade)
{
    TPrinter& printer = Printer();
    // Does nothing unless a print job is running.
    if (!printer.Printing())
        return;
    // Printer pixels per pixel of the page as shown on screen.
    const double s = double(printer.PhysicalWidth()) / m_largPagina;
    const double offX = printer.PhysicalOffsetX(), offY = printer.PhysicalOffsetY();
    // With unidade 10, x and y are millimetres converted to screen-page pixels; otherwise they are
    // taken as such pixels. Either way the printer's physical offset is taken off.
    if (unidade == 10) {
        const double mm = printer.HorzSize();
        m_ox = int(std::trunc(x * m_largPagina / mm - offX / s + 0.5));
        m_oy = int(std::trunc(y * m_largPagina / mm - offY / s + 0.5));
    } else {
        m_ox = int(std::trunc(x - offX / s + 0.5));
        m_oy = int(std::trunc(y - offY / s + 0.5));
    }
    m_s = s;
    m_canvas = printer.Canvas();
    PlotarSomatocarta();
    m_canvas = nullptr;
    // The screen mapping is restored, so later repaints draw unscaled.
    m_s = 1.0;
    m_ox = m_oy = 0;
}
