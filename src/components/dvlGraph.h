#pragma once
// TdvlGraph: the line graph of the exercise-test forms. An X axis, a Y axis and an optional
// second Y axis on the right, a plot area with major and minor grid, and a title. The program
// draws with moves and lines in axis units; every call is appended to a display list (a byte
// stream of records) that is replayed on each paint at the axes' current scales, so the
// picture survives repaints and follows scale changes.
//
// The control sizes itself: the plot area is exactly divisions x division width on each axis
// and the margins come from the fonts and offsets.
//
// Lines drawn in a pen mode other than pmCopy (cursors) are not recorded. Outside a paint they
// go to an overlay that the next paint shows; drawing the same figure again in a self-inverse
// mode (xor) takes it away, as on a raster canvas, and any later repaint drops the overlay.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

class TdvlGraph;
class QPainter;

class TAxis
{
public:
    enum TAxisKind { axX, axY, axY2 };

    TAxis(TdvlGraph* owner, TAxisKind kind);
    TAxis(const TAxis&) = delete;
    TAxis& operator=(const TAxis&) = delete;

    TAxisKind Kind() const { return FKind; }

    double OriginValue() const { return FdOriginValue; }
    void SetOriginValue(double value);
    double ScalePerDivision() const { return FdScalePerDivision; }
    // Ignored unless it changes to a finite value greater than 0.
    void SetScalePerDivision(double value);
    int NumberOfDivisions() const { return FiNumberOfDivisions; }
    // 0 becomes 1, a negative value its absolute value.
    void SetNumberOfDivisions(int value);
    int DivisionWidth() const { return FiDivisionWidth; }
    void SetDivisionWidth(int value);
    int NumberOfDecimals() const { return FiNumberOfDecimals; }
    void SetNumberOfDecimals(int value);
    int NumberOfFixed() const { return FiNumberOfFixed; }
    void SetNumberOfFixed(int value);
    int TicLength() const { return FiTicLength; }
    void SetTicLength(int value);
    int NumberOffset() const { return FiNumberOffset; }
    void SetNumberOffset(int value);
    QFont Font() const { return FFont; }
    void SetFont(const QFont& value);
    QColor FontColor() const { return FcFontColor; }
    void SetFontColor(const QColor& value);
    QString AxisLabel() const { return FsAxisLabel; }
    void SetAxisLabel(const QString& value);
    QFont LabelFont() const { return FLabelFont; }
    void SetLabelFont(const QFont& value);
    QColor LabelFontColor() const { return FcLabelFontColor; }
    void SetLabelFontColor(const QColor& value);
    int AxisLabelOffset() const { return FiAxisLabelOffset; }
    void SetAxisLabelOffset(int value);
    bool UseCustomAnnotation() const { return FbUseCustomAnnotation; }
    void SetUseCustomAnnotation(bool value);

    // The axis number i (0 at the origin) as drawn: fixed notation, NumberOfDecimals decimals.
    QString NumberText(int i) const;

private:
    friend class TdvlGraph;
    void Muda();
    int LarguraNumeros() const;
    int AlturaNumeros() const;
    int AlturaTitulo() const;

    TdvlGraph* FOwner;
    TAxisKind FKind;
    double FdOriginValue = 0;
    double FdScalePerDivision = 10;
    int FiNumberOfDivisions = 3;
    int FiDivisionWidth = 64;
    int FiNumberOfDecimals = 1;
    int FiNumberOfFixed = 3;
    int FiTicLength = 5;
    int FiNumberOffset = 5;
    QFont FFont;
    QColor FcFontColor = Qt::black;
    QString FsAxisLabel;
    QFont FLabelFont;
    QColor FcLabelFontColor = Qt::black;
    int FiAxisLabelOffset = 5;
    bool FbUseCustomAnnotation = false;
};

class TdvlGraph : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AtualizarControles READ AtualizarControles WRITE SetAtualizarControles)
    Q_PROPERTY(bool Border READ Border WRITE SetBorder)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor HighlightColor READ HighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(QColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(bool MajorGrid READ MajorGrid WRITE SetMajorGrid)
    Q_PROPERTY(QColor MajorGridColor READ MajorGridColor WRITE SetMajorGridColor)
    Q_PROPERTY(bool MinorGrid READ MinorGrid WRITE SetMinorGrid)
    Q_PROPERTY(QColor MinorGridColor READ MinorGridColor WRITE SetMinorGridColor)
    Q_PROPERTY(int MinorXGridDivisions READ MinorXGridDivisions WRITE SetMinorXGridDivisions)
    Q_PROPERTY(int MinorGridDivisions READ MinorXGridDivisions WRITE SetMinorXGridDivisions)
    Q_PROPERTY(int MinorYGridDivisions READ MinorYGridDivisions WRITE SetMinorYGridDivisions)
    Q_PROPERTY(QColor PenColor READ PenColor WRITE SetPlotColor)
    Q_PROPERTY(int PenWidth READ PenWidth WRITE SetPenWidth)
    Q_PROPERTY(TPenStyle PenStyle READ PenStyle WRITE SetPenStyle)
    Q_PROPERTY(TPenMode PenMode READ PenMode WRITE SetPenMode)
    Q_PROPERTY(QColor PlotAreaColor READ PlotAreaColor WRITE SetPlotAreaColor)
    Q_PROPERTY(int LRmargin READ LRmargin WRITE SetLRmargin)
    Q_PROPERTY(int TBmargin READ TBmargin WRITE SetTBmargin)
    Q_PROPERTY(bool SecondYaxis READ SecondYaxis WRITE SetSecondYaxis)
    Q_PROPERTY(bool UseSecondYAxis READ UseSecondYAxis WRITE SetUseSecondYAxis)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QFont TitleFont READ TitleFont WRITE SetTitleFont)
    Q_PROPERTY(QColor TitleFontColor READ TitleFontColor WRITE SetTitleFontColor)
    Q_PROPERTY(int TitleOffset READ TitleOffset WRITE SetTitleOffset)
    Q_PROPERTY(bool ScreenEnabled READ ScreenEnabled WRITE SetScreenEnabled)
    Q_PROPERTY(TPlotDestination PlotDestination READ PlotDestination WRITE SetPlotDestination)
    Q_PROPERTY(int PrinterPenWidth READ PrinterPenWidth WRITE SetPrinterPenWidth)
    Q_PROPERTY(int PrinterMajorGridWidth READ PrinterMajorGridWidth WRITE SetPrinterMajorGridWidth)
    Q_PROPERTY(int PrinterMinorGridWidth READ PrinterMinorGridWidth WRITE SetPrinterMinorGridWidth)
    Q_PROPERTY(int Xorigin READ Xorigin)
    Q_PROPERTY(int Yend READ Yend)
    Q_PROPERTY(int Xend READ Xend)
    Q_PROPERTY(int Yorigin READ Yorigin)

public:
    // The class library's ordinals: they are what the display list stores.
    enum TPenStyle : quint8 { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    Q_ENUM(TPenStyle)
    enum TPenMode : quint8 {
        pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
        pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
    };
    Q_ENUM(TPenMode)
    enum TBrushStyle : quint8 { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
    Q_ENUM(TBrushStyle)
    // 0 circle, 1 square, 2 triangle up, 3 triangle down, 4 diamond, 5 plus, 6 X, 7 plus and X.
    enum TSymbolStyle : quint8 { ssCircle, ssSquare, ssTriangleUp, ssTriangleDown, ssDiamond, ssPlus, ssCross, ssStar };
    Q_ENUM(TSymbolStyle)
    enum TPlotDestination { ScreenOnly, PrinterOnly, Both };
    Q_ENUM(TPlotDestination)

    // Record kinds of the display list.
    enum TRecordKind : quint8 {
        rkMoveTo = 1, rkLineTo = 2, rkSecondYOff = 5, rkSecondYOn = 6, rkPenColor = 7,
        rkPenStyle = 8, rkPenWidth = 9, rkSymbol = 10, rkSymbolStyle = 11
    };

    struct TRealPoint
    {
        float X = 0;
        float Y = 0;
    };

    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent = std::function<void(QObject* Sender, Qt::MouseButtons Buttons,
                                               Qt::KeyboardModifiers Shift, int X, int Y)>;

    explicit TdvlGraph(QWidget* AOwner = nullptr);
    ~TdvlGraph() override;

    // Drawing in axis units (Y in second-axis units while UseSecondYAxis is true).
    void MoveScaledTo(double x, double y);
    void LineScaledTo(double x, double y);
    void DrawSymbolScaled(double x, double y);
    void PolyLineScaled(const TRealPoint* points, int count);
    void PolySymbolScaled(const TRealPoint* points, int count, bool joined);

    // Drawing in control pixels, recorded with the axis values of the pixel.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void DrawSymbol(int x, int y);
    void PolyLine(const QPoint* points, int count);
    void PolySymbol(const QPoint* points, int count, bool joined);

    // State calls.
    void SetPlotColor(const QColor& colour);
    void SetPenWidth(int width);
    void SetPenStyle(TPenStyle style);
    void SetUseSecondYAxis(bool on);
    void SetSymbolStyle(TSymbolStyle style, int halfHeight, int penWidth, const QColor& borderColour,
                        const QColor& fillColour, TBrushStyle fillStyle);

    // Queries.
    int RealX2Canvas(double x);
    int RealY2Canvas(double y);
    // Axis values of a pixel (both 0 outside the plot area) and its offsets from the origin.
    void GetValues(int px, int py, double& xValue, double& yValue, int& dx, int& dy);
    bool CursorInPlotArea(int px, int py);
    // Left Xorigin, top Yend, right Xend, bottom Yorigin, edges included.
    QRect PlotArea();

    // Draws the graph, as a paint does, onto another painter (a printer's): the control's
    // pixels are the painter's units. Cursors drawn outside a paint are left out.
    void PaintTo(QPainter& Canvas);

    // Empties the graph: the display list, UseSecondYAxis, and the colour the list starts with.
    void Clear();
    void Refresh() { Clear(); }

    // The recorded display list, as it is replayed.
    const QByteArray& DisplayList() const { return FDisplayList; }
    // The painter of the paint in progress (for OnPaint handlers), nullptr outside a paint.
    QPainter* Canvas() const { return FCanvas; }

    TAxis* XAxis() const { return FXAxis; }
    TAxis* YAxis() const { return FYAxis; }
    TAxis* YAxis2() const { return FYAxis2; }

    bool AtualizarControles() const { return FbAtualizarControles; }
    void SetAtualizarControles(bool value);
    bool Border() const { return FbBorder; }
    void SetBorder(bool value);
    QColor Color() const { return FcColor; }
    void SetColor(const QColor& value);
    QColor HighlightColor() const { return FcHighlightColor; }
    void SetHighlightColor(const QColor& value);
    QColor ShadowColor() const { return FcShadowColor; }
    void SetShadowColor(const QColor& value);
    bool MajorGrid() const { return FbMajorGrid; }
    void SetMajorGrid(bool value);
    QColor MajorGridColor() const { return FcMajorGridColor; }
    void SetMajorGridColor(const QColor& value);
    bool MinorGrid() const { return FbMinorGrid; }
    void SetMinorGrid(bool value);
    QColor MinorGridColor() const { return FcMinorGridColor; }
    void SetMinorGridColor(const QColor& value);
    int MinorXGridDivisions() const { return FiMinorXGridDivisions; }
    void SetMinorXGridDivisions(int value);
    int MinorGridDivisions() const { return FiMinorXGridDivisions; }
    void SetMinorGridDivisions(int value) { SetMinorXGridDivisions(value); }
    int MinorYGridDivisions() const { return FiMinorYGridDivisions; }
    void SetMinorYGridDivisions(int value);
    QColor PenColor() const { return FcPenColor; }
    int PenWidth() const { return FiPenWidth; }
    TPenStyle PenStyle() const { return FPenStyle; }
    TPenMode PenMode() const { return FPenMode; }
    void SetPenMode(TPenMode value) { FPenMode = value; }
    QColor PlotAreaColor() const { return FcPlotAreaColor; }
    void SetPlotAreaColor(const QColor& value);
    int LRmargin() const { return FiLRmargin; }
    void SetLRmargin(int value);
    int TBmargin() const { return FiTBmargin; }
    void SetTBmargin(int value);
    bool SecondYaxis() const { return FbSecondYaxis; }
    void SetSecondYaxis(bool value);
    bool UseSecondYAxis() const { return FbUseSecondYAxis; }
    QString Title() const { return FsTitle; }
    void SetTitle(const QString& value);
    QFont TitleFont() const { return FTitleFont; }
    void SetTitleFont(const QFont& value);
    QColor TitleFontColor() const { return FcTitleFontColor; }
    void SetTitleFontColor(const QColor& value);
    int TitleOffset() const { return FiTitleOffset; }
    void SetTitleOffset(int value);
    bool ScreenEnabled() const { return FbScreenEnabled; }
    void SetScreenEnabled(bool value) { FbScreenEnabled = value; }

    // Printer settings: stored for the forms that set them; nothing prints through the control.
    TPlotDestination PlotDestination() const { return FPlotDestination; }
    void SetPlotDestination(TPlotDestination value) { FPlotDestination = value; }
    int PrinterPenWidth() const { return FiPrinterPenWidth; }
    void SetPrinterPenWidth(int value) { FiPrinterPenWidth = value; }
    int PrinterMajorGridWidth() const { return FiPrinterMajorGridWidth; }
    void SetPrinterMajorGridWidth(int value) { FiPrinterMajorGridWidth = value; }
    int PrinterMinorGridWidth() const { return FiPrinterMinorGridWidth; }
    void SetPrinterMinorGridWidth(int value) { FiPrinterMinorGridWidth = value; }

    TSymbolStyle SymbolStyle() const { return FSymbolStyle; }
    int SymbolHalfHeight() const { return FiSymbolHalfHeight; }
    int SymbolPenWidth() const { return FiSymbolPenWidth; }
    QColor SymbolBorderColor() const { return FcSymbolBorderColor; }
    QColor SymbolFillColor() const { return FcSymbolFillColor; }
    TBrushStyle SymbolFillStyle() const { return FSymbolFillStyle; }

    // Plot area in control pixels; read after a layout (any query or paint lays out first).
    int Xorigin() const { return FiXorigin; }
    int Yend() const { return FiYend; }
    int Xend() const { return FiXend; }
    int Yorigin() const { return FiYorigin; }

    TNotifyEvent OnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent handler) { FOnPaint = std::move(handler); }
    TNotifyEvent OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
    TNotifyEvent OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent handler) { FOnDblClick = std::move(handler); }
    TMouseEvent OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent handler) { FOnMouseDown = std::move(handler); }
    TMouseMoveEvent OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent handler) { FOnMouseMove = std::move(handler); }
    TMouseEvent OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent handler) { FOnMouseUp = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Background, border, title, grid and axes, the replayed list, then OnPaint.
    void Paint();

private:
    friend class TAxis;

    // A figure drawn in a non-copy pen mode outside a paint, shown until the next repaint.
    struct TFiguraSobreposta
    {
        bool simbolo = false;
        QPoint de, para;
        QColor cor;
        int largura = 1;
        TPenStyle estilo = psSolid;
        TPenMode modo = pmXor;
        bool operator==(const TFiguraSobreposta& o) const;
    };

    void Invalida();
    void CalculaDimensoes();
    void CalculaSeSujo();
    void CalculaEscalaY();
    void DesenhaGrid(QPainter& p);
    void DesenhaGrafico(QPainter& p);
    void SymbolOut(QPainter& p, int x, int y, TPenMode modo = pmCopy);

    void Move(const QPoint& pixel, float vx, float vy);
    void Linha(const QPoint& pixel, float vx, float vy);
    void Simbolo(const QPoint& pixel, float vx, float vy);
    void DesenhaLinha(QPainter& p, const QPoint& de, const QPoint& para, TPenMode modo);
    void Sobrepoe(const TFiguraSobreposta& figura);
    void PedeDesenho();

    void Grava(TRecordKind kind);
    void GravaPonto(TRecordKind kind, float x, float y);
    void GravaInt(qint32 v);
    void GravaByte(quint8 v);
    void GravaFloat(float v);

    TAxis* FXAxis;
    TAxis* FYAxis;
    TAxis* FYAxis2;

    bool FbAtualizarControles = true;
    bool FbBorder = true;
    QColor FcColor;
    QColor FcHighlightColor;
    QColor FcShadowColor;
    bool FbMajorGrid = true;
    QColor FcMajorGridColor = Qt::black;
    bool FbMinorGrid = true;
    QColor FcMinorGridColor = QColor(0xC0, 0xC0, 0xC0);
    int FiMinorXGridDivisions = 5;
    int FiMinorYGridDivisions = 5;
    QColor FcPenColor = Qt::red;
    int FiPenWidth = 1;
    TPenStyle FPenStyle = psSolid;
    TPenMode FPenMode = pmCopy;
    QColor FcPlotAreaColor = Qt::white;
    int FiLRmargin = 10;
    int FiTBmargin = 10;
    bool FbSecondYaxis = false;
    bool FbUseSecondYAxis = false;
    QString FsTitle;
    QFont FTitleFont;
    QColor FcTitleFontColor = Qt::black;
    int FiTitleOffset = 5;
    bool FbScreenEnabled = true;
    TPlotDestination FPlotDestination = ScreenOnly;
    int FiPrinterPenWidth = 1;
    int FiPrinterMajorGridWidth = 3;
    int FiPrinterMinorGridWidth = 1;

    TSymbolStyle FSymbolStyle = ssSquare;
    int FiSymbolHalfHeight = 5;
    int FiSymbolPenWidth = 1;
    QColor FcSymbolBorderColor = Qt::black;
    QColor FcSymbolFillColor = Qt::white;
    TBrushStyle FSymbolFillStyle = bsSolid;

    int FiXorigin = 0;
    int FiYend = 0;
    int FiXend = 0;
    int FiYorigin = 0;
    float FsEscalaX = 0;
    float FsEscalaY = 0;
    bool FbSujo = true;
    bool FbRepetindo = false;
    QColor FcCorInicial;
    QByteArray FDisplayList;
    QPoint FPosicaoCaneta;

    QPainter* FCanvas = nullptr;
    QVector<TFiguraSobreposta> FSobreposicao;
    // Set by direct drawing, which on a raster canvas would not erase what is already shown;
    // a paint not preceded by any drawing drops the overlay.
    bool FbManterSobreposicao = false;
    bool FbPressionado = false;

    TNotifyEvent FOnPaint;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
};
