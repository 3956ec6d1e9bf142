/*
 * Draws a graph widget with axes, grid and title, and keeps a byte-coded display list of what was
 * plotted, so every repaint can replay it. Drawing calls take either axis values or pixels. In
 * pmCopy mode each call is appended as a record: a kind byte followed by a little-endian payload.
 * Any other pen mode draws a one-off figure that goes into an overlay list instead; that list is
 * redrawn after the replay and dropped by the next paint that no drawing call asked for.
 * CalculaDimensoes derives the plot-area pixels from the axes, fonts and margins and resizes the
 * widget; FbSujo marks the layout as stale so that queries lay it out again. FCanvas is set only
 * while painting, and FbRepetindo while replaying, so that replayed calls do not record themselves
 * again.
 */
#include "dvlGraph.h"

#include "Formats.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QtEndian>
#include <QtMath>
#include <algorithm>
#include <bit>
#include <climits>

namespace {

// Limits that keep pixel arithmetic inside int and loops bounded whatever a caller sets.
constexpr int LimiteDivisoes = 1000;
// Layout coordinates are kept at or below 4,000,000. A sum of two of them, such as the width
// FiXorigin + FiXend, therefore still fits in an int.
constexpr int LimiteCoordenada = 4000000;
constexpr int LimitePixel = 1 << 24;
constexpr int LimiteTraco = 4096;
constexpr int LimiteDecimais = 18;

int Absoluto(int v)
{
    // Negating INT_MIN overflows, so it maps to INT_MAX instead.
    return v == INT_MIN ? INT_MAX : (v < 0 ? -v : v);
}

int LimitaCoordenada(qint64 v)
{
    return int(std::clamp<qint64>(v, 0, LimiteCoordenada));
}

// trunc() toward zero, safe for values that do not fit a pixel coordinate.
int Trunca(double v)
{
    if (qIsNaN(v))
        return 0;
    // NaN gives 0, and infinities or huge values clamp to ±2^24 after truncation.
    return int(qBound<double>(-LimitePixel, std::trunc(v), LimitePixel));
}

Qt::PenStyle EstiloQt(TdvlGraph::TPenStyle s)
{
    switch (s) {
    case TdvlGraph::psDash: return Qt::DashLine;
    case TdvlGraph::psDot: return Qt::DotLine;
    case TdvlGraph::psDashDot: return Qt::DashDotLine;
    case TdvlGraph::psDashDotDot: return Qt::DashDotDotLine;
    case TdvlGraph::psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle PincelQt(TdvlGraph::TBrushStyle s)
{
    switch (s) {
    case TdvlGraph::bsClear: return Qt::NoBrush;
    case TdvlGraph::bsHorizontal: return Qt::HorPattern;
    case TdvlGraph::bsVertical: return Qt::VerPattern;
    case TdvlGraph::bsFDiagonal: return Qt::FDiagPattern;
    case TdvlGraph::bsBDiagonal: return Qt::BDiagPattern;
    case TdvlGraph::bsCross: return Qt::CrossPattern;
    case TdvlGraph::bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// The raster operation of a pen mode; false for pmNop (nothing is drawn).
bool ModoQt(TdvlGraph::TPenMode m, QPainter::CompositionMode& modo)
{
    using P = QPainter;
    switch (m) {
    case TdvlGraph::pmNop: return false;
    case TdvlGraph::pmBlack: modo = P::RasterOp_ClearDestination; break;
    case TdvlGraph::pmWhite: modo = P::RasterOp_SetDestination; break;
    case TdvlGraph::pmNot: modo = P::RasterOp_NotDestination; break;
    case TdvlGraph::pmNotCopy: modo = P::RasterOp_NotSource; break;
    case TdvlGraph::pmMergePenNot: modo = P::RasterOp_SourceOrNotDestination; break;
    case TdvlGraph::pmMaskPenNot: modo = P::RasterOp_SourceAndNotDestination; break;
    case TdvlGraph::pmMergeNotPen: modo = P::RasterOp_NotSourceOrDestination; break;
    case TdvlGraph::pmMaskNotPen: modo = P::RasterOp_NotSourceAndDestination; break;
    case TdvlGraph::pmMerge: modo = P::RasterOp_SourceOrDestination; break;
    case TdvlGraph::pmNotMerge: modo = P::RasterOp_NotSourceAndNotDestination; break;
    case TdvlGraph::pmMask: modo = P::RasterOp_SourceAndDestination; break;
    case TdvlGraph::pmNotMask: modo = P::RasterOp_NotSourceOrNotDestination; break;
    case TdvlGraph::pmXor: modo = P::RasterOp_SourceXorDestination; break;
    case TdvlGraph::pmNotXor: modo = P::RasterOp_NotSourceXorDestination; break;
    // pmCopy, and any mode not listed, draws normally with source-over.
    default: modo = P::CompositionMode_SourceOver; break;
    }
    return true;
}

// Modes whose second drawing of the same figure restores the picture.
bool Autoinverso(TdvlGraph::TPenMode m)
{
    // XOR, NOT-XOR and NOT each invert the pixels, so drawing the same figure twice leaves them as
    // they were.
    return m == TdvlGraph::pmXor || m == TdvlGraph::pmNotXor || m == TdvlGraph::pmNot;
}

QPen Caneta(const QColor& cor, int largura, Qt::PenStyle estilo)
{
    return QPen(cor, qMin(largura, LimiteTraco), estilo, Qt::RoundCap, Qt::RoundJoin);
}

// Text placed by its top-left corner, as the canvas's TextOut does.
void TextOut(QPainter& p, const QFont& fonte, const QColor& cor, int x, int topo, const QString& texto)
{
    p.setFont(fonte);
    p.setPen(cor);
    // drawText positions text by its baseline, so the ascent is added to turn the given top into a
    // baseline.
    p.drawText(QPoint(x, topo + QFontMetrics(fonte, p.device()).ascent()), texto);
}

// Sequential reader of the display list; every read checks the bytes that are left.
class TLeitor
{
public:
    explicit TLeitor(const QByteArray& dados) : FDados(dados) {}
    bool Fim() const { return FPos >= FDados.size(); }
    bool Byte(quint8& v)
    {
        if (FPos + 1 > FDados.size())
            return false;
        v = quint8(FDados[FPos++]);
        return true;
    }
    bool Int(qint32& v)
    {
        if (FPos + 4 > FDados.size())
            return false;
        // The byte order matches GravaInt, so a list reads back exactly as it was written.
        v = qFromLittleEndian<qint32>(FDados.constData() + FPos);
        FPos += 4;
        return true;
    }
    bool Cor(QColor& c)
    {
        qint32 v;
        if (!Int(v))
            return false;
        c = QColor::fromRgba(QRgb(quint32(v)));
        return true;
    }
    bool Float(float& v)
    {
        qint32 bits;
        if (!Int(bits))
            return false;
        // This reverses GravaFloat, bringing back the exact float bits that were stored.
        v = std::bit_cast<float>(quint32(bits));
        return true;
    }

private:
    const QByteArray& FDados;
    qsizetype FPos = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TAxis

TAxis::TAxis(TdvlGraph* owner, TAxisKind kind)
    : FOwner(owner),
      FKind(kind),
      FFont(QStringLiteral("Arial"), 9, QFont::Bold),
      FsAxisLabel(QStringLiteral("Título do Eixo")),
      FLabelFont(QStringLiteral("Arial"), 9)
{
}

void TAxis::Muda()
{
    if (FOwner)
        FOwner->Invalida();
}

void TAxis::SetOriginValue(double value)
{
    // Equal values are ignored so they cause no relayout; infinities and NaN are rejected.
    if (value == FdOriginValue || !qIsFinite(value))
        return;
    FdOriginValue = value;
    Muda();
}

void TAxis::SetScalePerDivision(double value)
{
    // The "!(value > 0)" test also rejects NaN, keeping the scale strictly positive for the
    // divisions in CalculaDimensoes.
    if (value == FdScalePerDivision || !(value > 0) || !qIsFinite(value))
        return;
    FdScalePerDivision = value;
    Muda();
}

void TAxis::SetNumberOfDivisions(int value)
{
    // Zero becomes 1 because DesenhaGrid divides by the count, and negatives take their absolute
    // value. For example, −5 becomes 5 and 2000 becomes 1000.
    value = value == 0 ? 1 : qMin(Absoluto(value), LimiteDivisoes);
    if (value == FiNumberOfDivisions)
        return;
    FiNumberOfDivisions = value;
    Muda();
}

void TAxis::SetDivisionWidth(int value)
{
    FiDivisionWidth = Absoluto(value);
    Muda();
}

void TAxis::SetNumberOfDecimals(int value)
{
    FiNumberOfDecimals = Absoluto(value);
    Muda();
}

void TAxis::SetNumberOfFixed(int value)
{
    FiNumberOfFixed = Absoluto(value);
    Muda();
}

void TAxis::SetTicLength(int value)
{
    FiTicLength = Absoluto(value);
    Muda();
}

void TAxis::SetNumberOffset(int value)
{
    FiNumberOffset = Absoluto(value);
    Muda();
}

void TAxis::SetFont(const QFont& value)
{
    FFont = value;
    Muda();
}

void TAxis::SetFontColor(const QColor& value)
{
    FcFontColor = value;
    Muda();
}

void TAxis::SetAxisLabel(const QString& value)
{
    FsAxisLabel = value;
    Muda();
}

void TAxis::SetLabelFont(const QFont& value)
{
    FLabelFont = value;
    Muda();
}

void TAxis::SetLabelFontColor(const QColor& value)
{
    FcLabelFontColor = value;
    Muda();
}

void TAxis::SetAxisLabelOffset(int value)
{
    FiAxisLabelOffset = value;
    Muda();
}

void TAxis::SetUseCustomAnnotation(bool value)
{
    FbUseCustomAnnotation = value;
    Muda();
}

QString TAxis::NumberText(int i) const
{
    // For example, an origin of 0, a scale of 0.5 and i = 3 give 1.5, which with one decimal
    // prints as "1.5" before the separator is swapped.
    const double v = FdOriginValue + i * FdScalePerDivision;
    // Fixed notation with the current decimal separator and no digit grouping.
    QString texto = QString::number(v, 'f', qMin(FiNumberOfDecimals, LimiteDecimais));
    // A value that rounds to zero (an origin just below it) is zero, not "-0.0".
    if (texto.startsWith(QLatin1Char('-'))
        && std::all_of(texto.cbegin() + 1, texto.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        texto.remove(0, 1);
    texto.replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
    return texto;
}

// Returns the widest of the N+1 labels plus the offset, or 0 when custom annotation leaves the
// numbers undrawn.
int TAxis::LarguraNumeros() const
{
    if (FbUseCustomAnnotation)
        return 0;
    const QFontMetrics fm(FFont, FOwner);
    int maior = 0;
    for (int i = 0; i <= FiNumberOfDivisions; ++i)
        maior = qMax(maior, fm.horizontalAdvance(NumberText(i)));
    return int(qMin<qint64>(qint64(maior) + FiNumberOffset, LimiteCoordenada));
}

int TAxis::AlturaNumeros() const
{
    if (FbUseCustomAnnotation)
        return 0;
    return int(qMin<qint64>(qint64(QFontMetrics(FFont, FOwner).height()) + FiNumberOffset, LimiteCoordenada));
}

int TAxis::AlturaTitulo() const
{
    if (FsAxisLabel.isEmpty())
        return 0;
    // The label offset is stored with its sign, so the sum can be negative; the clamp keeps the
    // height between 0 and the limit.
    return LimitaCoordenada(qint64(QFontMetrics(FLabelFont, FOwner).height()) + FiAxisLabelOffset);
}

// ---------------------------------------------------------------------------------------------
// TdvlGraph

bool TdvlGraph::TFiguraSobreposta::operator==(const TFiguraSobreposta& o) const
{
    // Sobrepoe matches overlay figures with this, comparing every field, so only an identical
    // second drawing cancels the first.
    return simbolo == o.simbolo && de == o.de && para == o.para && cor == o.cor && largura == o.largura
        && estilo == o.estilo && modo == o.modo;
}

TdvlGraph::TdvlGraph(QWidget* AOwner)
    : QWidget(AOwner),
      FXAxis(new TAxis(this, TAxis::axX)),
      FYAxis(new TAxis(this, TAxis::axY)),
      FYAxis2(new TAxis(this, TAxis::axY2)),
      FsTitle(QStringLiteral("Título do Gráfico")),
      FTitleFont(QStringLiteral("Arial"), 10, QFont::Bold)
{
    const QPalette paleta = QApplication::palette();
    FcColor = paleta.color(QPalette::Button);
    FcHighlightColor = paleta.color(QPalette::Light);
    FcShadowColor = paleta.color(QPalette::Dark);
    // The replay of the list starts from this colour, so a list needs no colour record until the
    // colour changes.
    FcCorInicial = FcPenColor;
    setMouseTracking(true); // mouse moves without a pressed button reach OnMouseMove too
    resize(300, 300);
}

TdvlGraph::~TdvlGraph()
{
    delete FXAxis;
    delete FYAxis;
    delete FYAxis2;
}

QSize TdvlGraph::sizeHint() const
{
    // Before the first layout there are no computed coordinates to report.
    return FbSujo ? QSize(300, 300) : QSize(FiXorigin + FiXend, FiYend + FiYorigin);
}

// ---- layout

void TdvlGraph::Invalida()
{
    // The layout is recomputed at once, which may resize the widget.
    FbSujo = true;
    CalculaDimensoes();
}

void TdvlGraph::CalculaSeSujo()
{
    if (FbSujo)
        CalculaDimensoes();
}

void TdvlGraph::CalculaEscalaY()
{
    const double escala = FbUseSecondYAxis ? FYAxis2->FdScalePerDivision : FYAxis->FdScalePerDivision;
    // Pixels per unit: the first axis's division width over the scale of the axis in use. For
    // example, 40 px per division and 10 units per division give 4 px per unit.
    FsEscalaY = float(FYAxis->FiDivisionWidth / escala);
}

void TdvlGraph::CalculaDimensoes()
{
    // The second axis shares the grid of the first; taking its counts here too keeps the first
    // layout consistent with what the grid then draws.
    if (FbSecondYaxis) {
        // Both axes share the division width, so FsEscalaY and the grid agree whichever axis is in
        // use.
        FYAxis2->FiNumberOfDivisions = FYAxis->FiNumberOfDivisions;
        FYAxis2->FiDivisionWidth = FYAxis->FiDivisionWidth;
    }
    const qint64 larguraPlot = qint64(FXAxis->FiNumberOfDivisions) * FXAxis->FiDivisionWidth;
    const qint64 alturaPlot = qint64(FYAxis->FiNumberOfDivisions) * FYAxis->FiDivisionWidth;
    FsEscalaX = float(FXAxis->FiDivisionWidth / FXAxis->FdScalePerDivision);
    CalculaEscalaY();

    const qint64 alturaTitulo = FsTitle.isEmpty() ? 0 : qint64(QFontMetrics(FTitleFont, this).height()) + FiTitleOffset;
    const qint64 abaixo = qint64(FXAxis->AlturaNumeros()) + FiTBmargin + FXAxis->AlturaTitulo() + FXAxis->FiTicLength;
    // The top margin is at least as tall as the bottom one. For example, a title band of 21 and a
    // bottom band of 40 give 40.
    const qint64 acima = qMax(alturaTitulo + FiTBmargin, abaixo);
    const qint64 esquerda = qint64(FYAxis->LarguraNumeros()) + FiLRmargin + FYAxis->FiTicLength;
    const qint64 direita = FbSecondYaxis ? qint64(FYAxis2->LarguraNumeros()) + FiLRmargin + FYAxis2->FiTicLength : 0;
    // One width serves as the left margin and, through the widget's total width, as the right
    // margin too.
    const qint64 lado = qMax(esquerda, direita) + 2;

    FiXorigin = LimitaCoordenada(lado);
    FiYend = LimitaCoordenada(acima + 2);
    FiXend = LimitaCoordenada(FiXorigin + larguraPlot);
    FiYorigin = LimitaCoordenada(FiYend + alturaPlot);
    FbSujo = false;

    // Equal margins on both sides.
    const QSize tamanho(FiXorigin + FiXend, FiYend + FiYorigin);
    // With width FiXorigin + FiXend the right margin equals FiXorigin, and with height FiYend +
    // FiYorigin the bottom margin equals FiYend.
    if (size() != tamanho)
        resize(tamanho);
}

// ---- queries

int TdvlGraph::RealX2Canvas(double x)
{
    CalculaSeSujo();
    // For example, origin 0, 4 px per unit and FiXorigin 50: x = 2.6 gives 10.4 + 0.5, truncated
    // to 10, so pixel 60.
    return FiXorigin + Trunca((x - FXAxis->FdOriginValue) * FsEscalaX + 0.5);
}

int TdvlGraph::RealY2Canvas(double y)
{
    CalculaSeSujo();
    const double origem = FbUseSecondYAxis ? FYAxis2->FdOriginValue : FYAxis->FdOriginValue;
    // Pixel y grows downward, so the value offset is subtracted from the bottom edge.
    return FiYorigin - Trunca((y - origem) * FsEscalaY + 0.5);
}

void TdvlGraph::GetValues(int px, int py, double& xValue, double& yValue, int& dx, int& dy)
{
    CalculaSeSujo();
    // dx and dy are returned even outside the plot area, clamped into int.
    dx = int(std::clamp<qint64>(qint64(px) - FiXorigin, INT_MIN, INT_MAX));
    dy = int(std::clamp<qint64>(qint64(FiYorigin) - py, INT_MIN, INT_MAX));
    if (!CursorInPlotArea(px, py)) {
        xValue = 0;
        yValue = 0;
        return;
    }
    // The second axis's values apply only when it is both shown and in use; its pixel step comes
    // from the first axis.
    const TAxis* y = FbSecondYaxis && FbUseSecondYAxis ? FYAxis2 : FYAxis;
    // A zero division width leaves a plot area of one pixel: its origin.
    const double passosX = FXAxis->FiDivisionWidth ? double(dx) / FXAxis->FiDivisionWidth : 0.0;
    const double passosY = FYAxis->FiDivisionWidth ? double(dy) / FYAxis->FiDivisionWidth : 0.0;
    xValue = passosX * FXAxis->FdScalePerDivision + FXAxis->FdOriginValue;
    yValue = passosY * y->FdScalePerDivision + y->FdOriginValue;
}

bool TdvlGraph::CursorInPlotArea(int px, int py)
{
    CalculaSeSujo();
    return FiXorigin <= px && px <= FiXend && FiYend <= py && py <= FiYorigin;
}

QRect TdvlGraph::PlotArea()
{
    CalculaSeSujo();
    return QRect(QPoint(FiXorigin, FiYend), QPoint(FiXend, FiYorigin));
}

// ---- display list

void TdvlGraph::GravaByte(quint8 v)
{
    // Each record is a kind byte followed by its payload; DesenhaGrafico reads the fields back in
    // this order.
    FDisplayList.append(char(v));
}

void TdvlGraph::GravaInt(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    FDisplayList.append(b, 4);
}

void TdvlGraph::GravaFloat(float v)
{
    GravaInt(qint32(std::bit_cast<quint32>(v)));
}

void TdvlGraph::Grava(TRecordKind kind)
{
    GravaByte(kind);
}

void TdvlGraph::GravaPonto(TRecordKind kind, float x, float y)
{
    GravaByte(kind);
    GravaFloat(x);
    GravaFloat(y);
}

void TdvlGraph::Clear()
{
    // Clearing goes back to the first axis and takes the current pen colour as the replay start
    // colour, matching DesenhaGrafico's starting state.
    FbUseSecondYAxis = false;
    CalculaEscalaY();
    FcCorInicial = FcPenColor;
    FDisplayList.clear();
    FbManterSobreposicao = false;
    update();
}

// ---- drawing

void TdvlGraph::PedeDesenho()
{
    // Inside a paint the figure went straight onto the canvas; otherwise the next paint shows
    // it, and what is already shown (the overlay) stays, as it would on a raster canvas.
    if (FCanvas)
        return;
    // Asks for a paint that keeps the overlay; the list replay will show recorded figures.
    FbManterSobreposicao = true;
    update();
}

void TdvlGraph::Sobrepoe(const TFiguraSobreposta& figura)
{
    if (figura.modo == pmNop)
        return;
    // A self-inverse figure drawn again is removed, as the screen would be restored. For example,
    // an XOR cursor drawn twice at the same place disappears. Other figures are appended only the
    // first time.
    const qsizetype i = FSobreposicao.indexOf(figura);
    if (i >= 0 && Autoinverso(figura.modo))
        FSobreposicao.removeAt(i); // drawn twice: gone
    else if (i < 0 || Autoinverso(figura.modo))
        FSobreposicao.append(figura);
    PedeDesenho();
}

void TdvlGraph::DesenhaLinha(QPainter& p, const QPoint& de, const QPoint& para, TPenMode modo)
{
    QPainter::CompositionMode composicao = QPainter::CompositionMode_SourceOver;
    if (!ModoQt(modo, composicao))
        return;
    p.save();
    // Lines never leave the plot area.
    p.setClipRect(QRect(QPoint(FiXorigin, FiYend), QPoint(FiXend, FiYorigin)));
    p.setPen(Caneta(FcPenColor, FiPenWidth, EstiloQt(FPenStyle)));
    // Engines without raster operations draw the line in plain copy mode.
    if (modo != pmCopy && p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        p.setCompositionMode(composicao);
    p.drawLine(de, para);
    p.restore();
}

void TdvlGraph::Move(const QPoint& pixel, float vx, float vy)
{
    if (!FbScreenEnabled)
        return;
    // The pen position follows only live or replayed drawing; the record is written only in copy
    // mode and outside replay.
    if (FbAtualizarControles || FbRepetindo)
        FPosicaoCaneta = pixel;
    if (FPenMode == pmCopy && !FbRepetindo)
        GravaPonto(rkMoveTo, vx, vy);
}

void TdvlGraph::Linha(const QPoint& pixel, float vx, float vy)
{
    if (!FbScreenEnabled)
        return;
    if (FbRepetindo) {
        // The list holds only pmCopy lines, whatever mode is pending for the next live line.
        if (FCanvas)
            DesenhaLinha(*FCanvas, FPosicaoCaneta, pixel, pmCopy);
        FPosicaoCaneta = pixel;
        return;
    }
    const bool registra = FPenMode == pmCopy;
    if (FbAtualizarControles) {
        if (FCanvas) {
            DesenhaLinha(*FCanvas, FPosicaoCaneta, pixel, FPenMode);
        } else if (registra) {
            // A copy line outside a paint only asks for a repaint; the replay of the list draws
            // it.
            PedeDesenho();
        } else {
            TFiguraSobreposta f;
            f.de = FPosicaoCaneta;
            f.para = pixel;
            f.cor = FcPenColor;
            f.largura = FiPenWidth;
            f.estilo = FPenStyle;
            f.modo = FPenMode;
            Sobrepoe(f);
        }
        FPosicaoCaneta = pixel;
    }
    if (registra)
        GravaPonto(rkLineTo, vx, vy);
    else
        FPenMode = pmCopy;
}

void TdvlGraph::Simbolo(const QPoint& pixel, float vx, float vy)
{
    if (!FbScreenEnabled)
        return;
    if (FbAtualizarControles || FbRepetindo) {
        if (FCanvas) {
            // During replay symbols are drawn with pmCopy; live ones use the pending mode.
            SymbolOut(*FCanvas, pixel.x(), pixel.y(), FbRepetindo ? pmCopy : FPenMode);
        } else if (FPenMode == pmCopy) {
            PedeDesenho();
        } else {
            TFiguraSobreposta f;
            f.simbolo = true;
            f.de = f.para = pixel;
            f.modo = FPenMode;
            Sobrepoe(f);
        }
        FPosicaoCaneta = pixel;
    }
    if (FPenMode == pmCopy && !FbRepetindo)
        GravaPonto(rkSymbol, vx, vy);
}

void TdvlGraph::MoveScaledTo(double x, double y)
{
    // The float-rounded value is what gets recorded, so replay uses float precision.
    Move(QPoint(RealX2Canvas(x), RealY2Canvas(y)), float(x), float(y));
}

void TdvlGraph::LineScaledTo(double x, double y)
{
    Linha(QPoint(RealX2Canvas(x), RealY2Canvas(y)), float(x), float(y));
}

void TdvlGraph::DrawSymbolScaled(double x, double y)
{
    Simbolo(QPoint(RealX2Canvas(x), RealY2Canvas(y)), float(x), float(y));
}

void TdvlGraph::PolyLineScaled(const TRealPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    // The first point is a move, so no segment joins it to the previous pen position.
    MoveScaledTo(points[0].X, points[0].Y);
    for (int i = 1; i < count; ++i)
        LineScaledTo(points[i].X, points[i].Y);
}

void TdvlGraph::PolySymbolScaled(const TRealPoint* points, int count, bool joined)
{
    if (!points || count <= 0)
        return;
    if (joined)
        PolyLineScaled(points, count);
    // Symbols come after the line so they are drawn over it.
    for (int i = 0; i < count; ++i)
        DrawSymbolScaled(points[i].X, points[i].Y);
}

void TdvlGraph::MoveTo(int x, int y)
{
    double vx, vy;
    int dx, dy;
    // A pixel is converted back to values for the record; outside the plot area GetValues gives 0,
    // 0.
    GetValues(x, y, vx, vy, dx, dy);
    Move(QPoint(x, y), float(vx), float(vy));
}

void TdvlGraph::LineTo(int x, int y)
{
    double vx, vy;
    int dx, dy;
    GetValues(x, y, vx, vy, dx, dy);
    Linha(QPoint(x, y), float(vx), float(vy));
}

void TdvlGraph::DrawSymbol(int x, int y)
{
    double vx, vy;
    int dx, dy;
    GetValues(x, y, vx, vy, dx, dy);
    Simbolo(QPoint(x, y), float(vx), float(vy));
}

void TdvlGraph::PolyLine(const QPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    MoveTo(points[0].x(), points[0].y());
    for (int i = 1; i < count; ++i)
        LineTo(points[i].x(), points[i].y());
}

void TdvlGraph::PolySymbol(const QPoint* points, int count, bool joined)
{
    if (!points || count <= 0)
        return;
    if (joined)
        PolyLine(points, count);
    for (int i = 0; i < count; ++i)
        DrawSymbol(points[i].x(), points[i].y());
}

// ---- state calls

// The pen state is recorded even while ScreenEnabled is false: otherwise lines drawn after the
// screen is enabled again would be replayed in a colour they were never drawn in.
void TdvlGraph::SetPlotColor(const QColor& colour)
{
    FcPenColor = colour;
    if (!FbRepetindo) {
        GravaByte(rkPenColor);
        GravaInt(qint32(colour.rgba()));
    }
}

void TdvlGraph::SetPenWidth(int width)
{
    FiPenWidth = Absoluto(width);
    if (!FbRepetindo) {
        GravaByte(rkPenWidth);
        GravaInt(FiPenWidth);
    }
}

void TdvlGraph::SetPenStyle(TPenStyle style)
{
    // A style past psInsideFrame is stored and recorded as psSolid.
    FPenStyle = style <= psInsideFrame ? style : psSolid;
    if (!FbRepetindo) {
        GravaByte(rkPenStyle);
        GravaByte(FPenStyle);
    }
}

void TdvlGraph::SetUseSecondYAxis(bool on)
{
    if (on == FbUseSecondYAxis)
        return;
    FbUseSecondYAxis = on;
    CalculaEscalaY();
    if (!FbRepetindo)
        Grava(on ? rkSecondYOn : rkSecondYOff);
}

void TdvlGraph::SetSymbolStyle(TSymbolStyle style, int halfHeight, int penWidth, const QColor& borderColour,
                               const QColor& fillColour, TBrushStyle fillStyle)
{
    FSymbolStyle = style <= ssStar ? style : ssSquare;
    // The half height keeps its sign; the width is kept non-negative.
    FiSymbolHalfHeight = qBound(-LimiteTraco, halfHeight, LimiteTraco);
    FiSymbolPenWidth = qBound(0, penWidth, LimiteTraco);
    FcSymbolBorderColor = borderColour;
    FcSymbolFillColor = fillColour;
    FSymbolFillStyle = fillStyle <= bsDiagCross ? fillStyle : bsSolid;
    if (FbRepetindo)
        return;
    // This field order must match the reads in DesenhaGrafico's rkSymbolStyle case.
    GravaByte(rkSymbolStyle);
    GravaByte(FSymbolStyle);
    GravaInt(FiSymbolPenWidth);
    GravaInt(qint32(FcSymbolBorderColor.rgba()));
    GravaInt(qint32(FcSymbolFillColor.rgba()));
    GravaByte(FSymbolFillStyle);
    GravaInt(FiSymbolHalfHeight);
}

// ---- properties

void TdvlGraph::SetAtualizarControles(bool value) { FbAtualizarControles = value; }
// These setters lay out again at once through Invalida.
void TdvlGraph::SetBorder(bool value) { FbBorder = value; Invalida(); }
void TdvlGraph::SetColor(const QColor& value) { FcColor = value; Invalida(); }
void TdvlGraph::SetHighlightColor(const QColor& value) { FcHighlightColor = value; Invalida(); }
void TdvlGraph::SetShadowColor(const QColor& value) { FcShadowColor = value; Invalida(); }
void TdvlGraph::SetMajorGrid(bool value) { FbMajorGrid = value; Invalida(); }
void TdvlGraph::SetMajorGridColor(const QColor& value) { FcMajorGridColor = value; Invalida(); }
void TdvlGraph::SetMinorGrid(bool value) { FbMinorGrid = value; Invalida(); }
void TdvlGraph::SetMinorGridColor(const QColor& value) { FcMinorGridColor = value; Invalida(); }
void TdvlGraph::SetMinorXGridDivisions(int value) { FiMinorXGridDivisions = Absoluto(value); Invalida(); }
void TdvlGraph::SetMinorYGridDivisions(int value) { FiMinorYGridDivisions = Absoluto(value); Invalida(); }
void TdvlGraph::SetPlotAreaColor(const QColor& value) { FcPlotAreaColor = value; Invalida(); }
void TdvlGraph::SetSecondYaxis(bool value) { FbSecondYaxis = value; Invalida(); }
void TdvlGraph::SetTitle(const QString& value) { FsTitle = value; Invalida(); }
void TdvlGraph::SetTitleFont(const QFont& value) { FTitleFont = value; Invalida(); }
void TdvlGraph::SetTitleFontColor(const QColor& value) { FcTitleFontColor = value; Invalida(); }
void TdvlGraph::SetTitleOffset(int value) { FiTitleOffset = Absoluto(value); Invalida(); }

// The margins only mark the layout: the next paint or query lays out again.
void TdvlGraph::SetLRmargin(int value)
{
    FiLRmargin = Absoluto(value);
    FbSujo = true;
    update();
}

void TdvlGraph::SetTBmargin(int value)
{
    FiTBmargin = Absoluto(value);
    FbSujo = true;
    update();
}

// ---- paint

void TdvlGraph::paintEvent(QPaintEvent*)
{
    // FCanvas is set for this paint so that drawing calls made during it go straight to the
    // painter.
    QPainter p(this);
    FCanvas = &p;
    struct TFim
    {
        TdvlGraph* g;
        // The destructor clears FCanvas on every way out of paintEvent.
        ~TFim() { g->FCanvas = nullptr; }
    } fim{this};

    // A paint with no drawing since the last one is a repaint: it erases cursors.
    if (!FbManterSobreposicao)
        FSobreposicao.clear();
    // The next paint that no drawing call asked for will drop the overlay.
    FbManterSobreposicao = false;

    Paint();

    // Cursors go over everything, as they were drawn after it.
    for (const TFiguraSobreposta& f : std::as_const(FSobreposicao)) {
        if (f.simbolo) {
            SymbolOut(p, f.de.x(), f.de.y(), f.modo);
            continue;
        }
        // DesenhaLinha reads the pen members, so each overlay line's own pen is swapped in around
        // the call and then restored.
        const QColor cor = FcPenColor;
        const int largura = FiPenWidth;
        const TPenStyle estilo = FPenStyle;
        FcPenColor = f.cor;
        FiPenWidth = f.largura;
        FPenStyle = f.estilo;
        DesenhaLinha(p, f.de, f.para, f.modo);
        FcPenColor = cor;
        FiPenWidth = largura;
        FPenStyle = estilo;
    }
}

void TdvlGraph::PaintTo(QPainter& Canvas)
{
    // The previous canvas is kept so a PaintTo called during a paint hands it back afterwards.
    QPainter* anterior = FCanvas;
    FCanvas = &Canvas;
    Canvas.save();
    Paint();
    Canvas.restore();
    FCanvas = anterior;
}

void TdvlGraph::Paint()
{
    // Without a canvas a paint is only scheduled.
    if (!FCanvas) { // only a paint event has a canvas to draw on
        update();
        return;
    }
    // The layout is redone on every paint, which may resize the widget mid-paint.
    CalculaDimensoes();
    QPainter& p = *FCanvas;
    const int largura = FiXorigin + FiXend;
    const int altura = FiYend + FiYorigin;

    p.fillRect(QRect(0, 0, largura, altura), FcColor);
    if (FbBorder) {
        p.setPen(FcHighlightColor);
        // Light top-left edges and dark bottom-right edges give the border a raised look.
        p.drawLine(0, altura - 1, 0, 0);
        p.drawLine(0, 0, largura - 1, 0);
        p.setPen(FcShadowColor);
        p.drawLine(largura - 1, 0, largura - 1, altura - 1);
        p.drawLine(largura - 1, altura - 1, 0, altura - 1);
    }
    if (!FsTitle.isEmpty()) {
        const QFontMetrics fm(FTitleFont, this);
        // The title is centred on the widget, with its bottom FiTitleOffset above the plot area.
        TextOut(p, FTitleFont, FcTitleFontColor, (largura - fm.horizontalAdvance(FsTitle)) / 2,
                FiYend - fm.height() - FiTitleOffset, FsTitle);
    }
    DesenhaGrid(p);
    if (!FDisplayList.isEmpty())
        DesenhaGrafico(p);
    if (FOnPaint)
        FOnPaint(this);
}

void TdvlGraph::DesenhaGrid(QPainter& p)
{
    const TAxis& x = *FXAxis;
    const TAxis& y = *FYAxis;
    TAxis& y2 = *FYAxis2;
    const QRect area(QPoint(FiXorigin, FiYend), QPoint(FiXend, FiYorigin));
    p.fillRect(area, FcPlotAreaColor);

    const int larguraPlot = FiXend - FiXorigin;
    const int alturaPlot = FiYorigin - FiYend;

    if (FbMinorGrid) {
        p.setPen(QPen(FcMinorGridColor, 1));
        // No more lines than pixels: beyond that they would only overlap.
        const int nh = int(qMin<qint64>(qint64(FiMinorYGridDivisions) * y.FiNumberOfDivisions, alturaPlot));
        if (nh > 0) {
            const float passo = float(alturaPlot) / nh;
            float pos = 0;
            for (int i = 1; i < nh; ++i) {
                pos += passo;
                const int yy = FiYend + int(std::floor(pos + 0.5f));
                p.drawLine(FiXorigin, yy, FiXend, yy);
            }
        }
        const int nv = int(qMin<qint64>(qint64(FiMinorXGridDivisions) * x.FiNumberOfDivisions, larguraPlot));
        if (nv > 0) {
            const float passo = float(larguraPlot) / nv;
            float pos = 0;
            for (int i = 1; i < nv; ++i) {
                pos += passo;
                const int xx = FiXorigin + int(std::floor(pos + 0.5f));
                p.drawLine(xx, FiYend, xx, FiYorigin);
            }
        }
    }

    // Division boundaries: the step is the plot size over the divisions, rounded half up.
    const int passoY = int((qint64(alturaPlot) * 2 + y.FiNumberOfDivisions) / (2 * y.FiNumberOfDivisions));
    const int passoX = int((qint64(larguraPlot) * 2 + x.FiNumberOfDivisions) / (2 * x.FiNumberOfDivisions));
    // The clamps keep the lines' pixel coordinates within ±2^24.
    auto posY = [&](int i) { return int(qMax<qint64>(-LimitePixel, FiYorigin - qint64(i) * passoY)); };
    auto posX = [&](int i) { return int(qMin<qint64>(LimitePixel, FiXorigin + qint64(i) * passoX)); };

    p.setPen(QPen(FcMajorGridColor, 1));
    // Major lines reach past the right edge only when the second axis has ticks there.
    const int ticDireito = FbSecondYaxis ? y2.FiTicLength : 0;
    if (FbMajorGrid) {
        for (int i = 0; i <= y.FiNumberOfDivisions; ++i)
            p.drawLine(FiXorigin - y.FiTicLength, posY(i), FiXend + ticDireito, posY(i));
        for (int i = 0; i <= x.FiNumberOfDivisions; ++i)
            p.drawLine(posX(i), FiYorigin + x.FiTicLength, posX(i), FiYend);
    } else {
        for (int i = 0; i <= y.FiNumberOfDivisions; ++i) {
            p.drawLine(FiXorigin - y.FiTicLength, posY(i), FiXorigin, posY(i));
            if (FbSecondYaxis)
                p.drawLine(FiXend, posY(i), FiXend + y2.FiTicLength, posY(i));
        }
        for (int i = 0; i <= x.FiNumberOfDivisions; ++i)
            p.drawLine(posX(i), FiYorigin, posX(i), FiYorigin + x.FiTicLength);
        p.drawLine(FiXorigin, FiYorigin, FiXend, FiYorigin);
        p.drawLine(FiXorigin, FiYorigin, FiXorigin, FiYend);
    }

    // X numbers and title.
    if (!x.FbUseCustomAnnotation) {
        const QFontMetrics fm(x.FFont, this);
        const int topo = FiYorigin + x.FiTicLength + x.FiNumberOffset;
        for (int i = 0; i <= x.FiNumberOfDivisions; ++i) {
            const QString t = x.NumberText(i);
            // Each number is centred under its tick.
            TextOut(p, x.FFont, x.FcFontColor, posX(i) - fm.horizontalAdvance(t) / 2, topo, t);
        }
        if (!x.FsAxisLabel.isEmpty()) {
            const QFontMetrics fl(x.FLabelFont, this);
            TextOut(p, x.FLabelFont, x.FcLabelFontColor,
                    (FiXorigin + FiXend - fl.horizontalAdvance(x.FsAxisLabel)) / 2,
                    topo + fm.height() + x.FiAxisLabelOffset, x.FsAxisLabel);
        }
    }

    // Y numbers right-aligned left of the plot area; the title from the same x.
    if (!y.FbUseCustomAnnotation) {
        const QFontMetrics fm(y.FFont, this);
        const int direita = FiXorigin - y.FiTicLength - y.FiNumberOffset;
        for (int i = 0; i <= y.FiNumberOfDivisions; ++i) {
            const QString t = y.NumberText(i);
            TextOut(p, y.FFont, y.FcFontColor, direita - fm.horizontalAdvance(t), posY(i) - fm.height() / 2, t);
        }
        if (!y.FsAxisLabel.isEmpty()) {
            const QFontMetrics fl(y.FLabelFont, this);
            // The axis title sits above the topmost number, starting at the numbers' right edge.
            const int topoNumero = posY(y.FiNumberOfDivisions) - fm.height() / 2;
            TextOut(p, y.FLabelFont, y.FcLabelFontColor, direita,
                    topoNumero - fl.height() / 2 - y.FiAxisLabelOffset, y.FsAxisLabel);
        }
    }

    // Second Y axis: numbers left-aligned right of the plot area; title right-aligned there.
    if (FbSecondYaxis) {
        // The second axis is forced to share the first axis's divisions on every paint.
        y2.FiNumberOfDivisions = y.FiNumberOfDivisions;
        y2.FiDivisionWidth = y.FiDivisionWidth;
        if (!y2.FbUseCustomAnnotation) {
            const QFontMetrics fm(y2.FFont, this);
            const int esquerda = FiXend + y2.FiTicLength + y2.FiNumberOffset;
            for (int i = 0; i <= y2.FiNumberOfDivisions; ++i)
                TextOut(p, y2.FFont, y2.FcFontColor, esquerda, posY(i) - fm.height() / 2, y2.NumberText(i));
            if (!y2.FsAxisLabel.isEmpty()) {
                const QFontMetrics fl(y2.FLabelFont, this);
                const int topoNumero = posY(y2.FiNumberOfDivisions) - fm.height() / 2;
                TextOut(p, y2.FLabelFont, y2.FcLabelFontColor, esquerda - fl.horizontalAdvance(y2.FsAxisLabel),
                        topoNumero - fl.height() / 2 - y2.FiAxisLabelOffset, y2.FsAxisLabel);
            }
        }
    }
}

void TdvlGraph::DesenhaGrafico(QPainter& p)
{
    // Every list starts with the colour current at the last clear and the first Y axis.
    FbRepetindo = true;
    const int larguraSalva = FiPenWidth;
    const QColor corSalva = FcPenColor;
    const TPenStyle estiloSalvo = FPenStyle;
    const QPoint posicaoSalva = FPosicaoCaneta;
    FcPenColor = FcCorInicial;
    FbUseSecondYAxis = false;
    CalculaEscalaY();

    p.save();
    p.setClipRect(QRect(QPoint(FiXorigin, FiYend), QPoint(FiXend, FiYorigin)));

    TLeitor leitor(FDisplayList);
    while (!leitor.Fim()) {
        quint8 tipo = 0;
        // The result is not checked: Fim already guarantees that a byte is left.
        leitor.Byte(tipo);
        bool ok = true;
        switch (tipo) {
        case rkMoveTo:
        case rkLineTo:
        case rkSymbol: {
            float x = 0, y = 0;
            ok = leitor.Float(x) && leitor.Float(y);
            if (!ok)
                break;
            if (tipo == rkMoveTo)
                MoveScaledTo(x, y);
            else if (tipo == rkLineTo)
                LineScaledTo(x, y);
            else
                DrawSymbolScaled(x, y);
            break;
        }
        case rkSecondYOff:
        case rkSecondYOn:
            FbUseSecondYAxis = tipo == rkSecondYOn;
            CalculaEscalaY();
            break;
        case rkPenColor:
            ok = leitor.Cor(FcPenColor);
            break;
        case rkPenStyle: {
            quint8 s = 0;
            ok = leitor.Byte(s);
            // An out-of-range style byte falls back to psSolid.
            FPenStyle = s <= psInsideFrame ? TPenStyle(s) : psSolid;
            break;
        }
        case rkPenWidth: {
            qint32 w = 0;
            ok = leitor.Int(w);
            FiPenWidth = Absoluto(w);
            break;
        }
        case rkSymbolStyle: {
            quint8 estilo = 0, preenchimento = 0;
            qint32 largura = 0, metade = 0;
            QColor borda, fundo;
            ok = leitor.Byte(estilo) && leitor.Int(largura) && leitor.Cor(borda) && leitor.Cor(fundo)
                && leitor.Byte(preenchimento) && leitor.Int(metade);
            if (ok)
                SetSymbolStyle(TSymbolStyle(estilo), metade, largura, borda, fundo, TBrushStyle(preenchimento));
            break;
        }
        default:
            // The next byte is then read as a record kind.
            break; // unknown kind: only its byte is skipped
        }
        if (!ok)
            break; // a record cut short ends the list
    }

    p.restore();
    FbRepetindo = false;
    // The live pen state comes back, so calls made after the paint continue from it.
    FiPenWidth = larguraSalva;
    FcPenColor = corSalva;
    FPenStyle = estiloSalvo;
    FPosicaoCaneta = posicaoSalva;
}

void TdvlGraph::SymbolOut(QPainter& p, int x, int y, TPenMode modo)
{
    QPainter::CompositionMode composicao = QPainter::CompositionMode_SourceOver;
    if (!ModoQt(modo, composicao))
        return;
    const int h = FiSymbolHalfHeight;
    // For example, h = 6 gives t = 4: the apex is 8 px above the centre and the base 4 px below
    // it.
    const int t = (2 * h) / 3;
    p.save();
    if (modo != pmCopy && p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        p.setCompositionMode(composicao);
    p.setPen(QPen(FcSymbolBorderColor, FiSymbolPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QBrush(FcSymbolFillColor, PincelQt(FSymbolFillStyle)));
    const QRect caixa(x - h, y - h, 2 * h, 2 * h);
    auto mais = [&] {
        p.drawLine(x, y - h, x, y + h);
        p.drawLine(x - h, y, x + h - 1, y);
    };
    auto vezes = [&] {
        p.drawLine(x - h, y - h, x + h, y + h);
        p.drawLine(x - h, y + h, x + h, y - h);
    };
    switch (FSymbolStyle) {
    case ssCircle: p.drawEllipse(caixa); break;
    case ssSquare: p.drawRect(caixa); break;
    case ssTriangleUp:
        p.drawPolygon(QPolygon({QPoint(x, y - (2 * h - t)), QPoint(x - h, y + t), QPoint(x + h, y + t)}));
        break;
    case ssTriangleDown:
        p.drawPolygon(QPolygon({QPoint(x, y + (2 * h - t)), QPoint(x - h, y - t), QPoint(x + h, y - t)}));
        break;
    case ssDiamond:
        p.drawPolygon(QPolygon({QPoint(x, y - h), QPoint(x - h, y), QPoint(x, y + h), QPoint(x + h, y)}));
        break;
    case ssPlus: mais(); break;
    case ssCross: vezes(); break;
    case ssStar: mais(); vezes(); break;
    }
    p.restore();
    // Later lines start from the symbol's centre.
    FPosicaoCaneta = QPoint(x, y);
}

// ---- mouse

void TdvlGraph::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        FbPressionado = true;
    if (FOnMouseDown)
        FOnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TdvlGraph::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (FOnMouseMove)
        FOnMouseMove(this, event->buttons(), event->modifiers(), pos.x(), pos.y());
}

void TdvlGraph::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A click is a left press and release on the control; it comes before OnMouseUp.
    if (event->button() == Qt::LeftButton) {
        // The release must also fall inside the widget for OnClick to fire.
        const bool clique = FbPressionado && rect().contains(pos);
        FbPressionado = false;
        if (clique && FOnClick)
            FOnClick(this);
    }
    if (FOnMouseUp)
        FOnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TdvlGraph::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A double click fires OnDblClick and then OnMouseDown.
    if (event->button() == Qt::LeftButton && FOnDblClick)
        FOnDblClick(this);
    if (FOnMouseDown)
        FOnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}
