// TdvlGraph: layout, transforms, the display list and its replay, checked on the rendered
// picture (QWidget::render into a QImage) at the pixels the transforms give.
#include "dvlGraph.h"

#include "Formats.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QtEndian>
#include <bit>
#include <gtest/gtest.h>

// Readable colours in failure messages.
void PrintTo(const QColor& c, std::ostream* os)
{
    *os << c.name().toStdString();
}

namespace {

// Colours compared with rendered pixels: white is what the tests expect in an untouched plot area,
// blue is the plot colour GraphLimpo sets, and green serves as a second plot colour or a symbol
// fill.
const QColor Branco(Qt::white);
const QColor Azul(Qt::blue);
const QColor Verde(Qt::green);

// Lays the graph out, so it has its final size, and paints it into an image.
QImage Desenha(TdvlGraph& g)
{
    g.PlotArea();
    QImage img(g.size(), QImage::Format_RGB32);
    // The magenta fill shows through wherever render paints nothing, so an unpainted pixel can
    // never pass for the white of the plot area.
    img.fill(Qt::magenta);
    g.render(&img);
    return img;
}

QColor Px(const QImage& img, int x, int y)
{
    // A pixel off the image gives an invalid QColor, which equals none of the colours the tests
    // expect, so a check that lands outside fails instead of reading out of range.
    return img.valid(x, y) ? QColor(img.pixel(x, y)) : QColor();
}

// A graph whose plot area shows only what is drawn: no minor grid, the default major grid.
struct GraphLimpo : TdvlGraph
{
    GraphLimpo()
    {
        // The minor grid would draw a line about every 13 pixels (64 / 5, rounded), colouring
        // pixels the tests expect to stay white.
        SetMinorGrid(false);
        SetPlotColor(Azul);
        // Refresh empties the display list and starts it in the current plot colour, so everything
        // drawn afterwards replays in blue until another colour is set.
        Refresh();
    }
};

// The bytes of a display list in its own layout, for comparisons.
struct Registro
{
    QByteArray b;
    Registro& Tipo(quint8 k) { b.append(char(k)); return *this; }
    // Each record is a kind byte followed by little-endian 32-bit fields, so 3 becomes the bytes
    // 03 00 00 00.
    Registro& Int(qint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); return *this; }
    // A float goes in as its IEEE bit pattern through the same little-endian path, so 1.5f becomes
    // 00 00 c0 3f.
    Registro& Float(float v) { return Int(qint32(std::bit_cast<quint32>(v))); }
    Registro& Ponto(quint8 k, float x, float y) { return Tipo(k).Float(x).Float(y); }
};

QString Numero(const char* texto)
{
    // Expected numbers are written with '.', and the axes print with the shared current separator,
    // so with a comma "10.0" turns into "10,0".
    return QString::fromLatin1(texto).replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
}

} // namespace

TEST(dvlGraph, NewGraphHasThreeDivisionsOf64PixelsAndSizesItselfOnFirstPaint)
{
    TdvlGraph g;
    EXPECT_EQ(g.size(), QSize(300, 300));
    EXPECT_EQ(g.Title(), QStringLiteral("Título do Gráfico"));
    EXPECT_EQ(g.XAxis()->AxisLabel(), QStringLiteral("Título do Eixo"));
    EXPECT_EQ(g.PenColor(), QColor(Qt::red));
    EXPECT_EQ(g.PenMode(), TdvlGraph::pmCopy);
    EXPECT_TRUE(g.DisplayList().isEmpty());

    // grab paints the widget, and the first paint is where the graph lays itself out, so the
    // margins and ends are only read after it.
    g.grab();
    // Three divisions of 64 pixels each: 3 × 64 = 192 on both axes.
    EXPECT_EQ(g.Xend() - g.Xorigin(), 192);
    EXPECT_EQ(g.Yorigin() - g.Yend(), 192);
    // The width equals Xorigin + Xend only when the right margin (width − Xend) equals the left
    // one (Xorigin); the same holds for the top and bottom margins.
    EXPECT_EQ(g.size(), QSize(g.Xorigin() + g.Xend(), g.Yend() + g.Yorigin())) << "equal margins on both sides";
    EXPECT_EQ(g.PlotArea(), QRect(QPoint(g.Xorigin(), g.Yend()), QPoint(g.Xend(), g.Yorigin())));

    // The default origin 0, 10 per division and one decimal give 0.0, 10.0, 20.0 and 30.0 at
    // divisions 0 to 3.
    const char* esperados[] = {"0.0", "10.0", "20.0", "30.0"};
    for (TAxis* eixo : {g.XAxis(), g.YAxis()})
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(eixo->NumberText(i), Numero(esperados[i]));
}

TEST(dvlGraph, AxisNumbersUseTheDecimalsAndTheCurrentSeparator)
{
    TdvlGraph g;
    TAxis* x = g.XAxis();
    x->SetOriginValue(-5);
    // Division i shows origin + i × scale: −5, −2.5, 0, 2.5; the third is exactly zero and must
    // print without a minus sign.
    x->SetScalePerDivision(2.5);
    x->SetNumberOfDecimals(2);
    x->SetNumberOfDivisions(3);
    FormatSettings& fs = FormatSettings::Current();
    // The separator is shared by every test through FormatSettings::Current, so it is restored
    // once the loop is done.
    const QChar salvo = fs.DecimalSeparator;
    for (QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
        fs.DecimalSeparator = separador;
        QStringList numeros;
        for (int i = 0; i <= 3; ++i)
            numeros << x->NumberText(i);
        const QString esperado = QStringLiteral("-5.00 -2.50 0.00 2.50").replace(QLatin1Char('.'), separador);
        EXPECT_EQ(numeros.join(QLatin1Char(' ')).toStdString(), esperado.toStdString()) << "no \"-0.00\" either";
    }
    fs.DecimalSeparator = salvo;
    // An origin just below zero (a range widened by its margin) that rounds to zero at the
    // axis' decimals is zero, unsigned; one that does not round to zero keeps its sign.
    x->SetNumberOfDecimals(1);
    x->SetScalePerDivision(2.2);
    // At one decimal −0.0167 rounds to zero and prints as "0.0"; the next division is −0.0167 +
    // 2.2 = 2.1833, shown as "2.2".
    x->SetOriginValue(-0.0167);
    EXPECT_EQ(x->NumberText(0), Numero("0.0"));
    EXPECT_EQ(x->NumberText(1), Numero("2.2"));
    // −0.06 rounds to −0.1 at one decimal, so this origin keeps its sign.
    x->SetOriginValue(-0.06);
    EXPECT_EQ(x->NumberText(0), Numero("-0.1"));
}

TEST(dvlGraph, PropertySettersNormaliseTheirValues)
{
    struct Caso
    {
        const char* nome;
        std::function<void(TdvlGraph&)> ajusta;
        std::function<double(TdvlGraph&)> le;
        double esperado;
    };
    // Zero divisions become 1 and negative counts are made positive; a scale of zero or below
    // leaves the default 10; every other size here takes its absolute value.
    const Caso casos[] = {
        {"divisions 0 becomes 1", [](TdvlGraph& g) { g.XAxis()->SetNumberOfDivisions(0); }, [](TdvlGraph& g) { return g.XAxis()->NumberOfDivisions(); }, 1},
        {"divisions -4 becomes 4", [](TdvlGraph& g) { g.XAxis()->SetNumberOfDivisions(-4); }, [](TdvlGraph& g) { return g.XAxis()->NumberOfDivisions(); }, 4},
        {"scale 0 ignored", [](TdvlGraph& g) { g.YAxis()->SetScalePerDivision(0); }, [](TdvlGraph& g) { return g.YAxis()->ScalePerDivision(); }, 10},
        {"negative scale ignored", [](TdvlGraph& g) { g.YAxis()->SetScalePerDivision(-5); }, [](TdvlGraph& g) { return g.YAxis()->ScalePerDivision(); }, 10},
        {"positive scale taken", [](TdvlGraph& g) { g.YAxis()->SetScalePerDivision(2.5); }, [](TdvlGraph& g) { return g.YAxis()->ScalePerDivision(); }, 2.5},
        {"division width absolute", [](TdvlGraph& g) { g.XAxis()->SetDivisionWidth(-70); }, [](TdvlGraph& g) { return g.XAxis()->DivisionWidth(); }, 70},
        {"decimals absolute", [](TdvlGraph& g) { g.XAxis()->SetNumberOfDecimals(-2); }, [](TdvlGraph& g) { return g.XAxis()->NumberOfDecimals(); }, 2},
        {"tic length absolute", [](TdvlGraph& g) { g.YAxis2()->SetTicLength(-3); }, [](TdvlGraph& g) { return g.YAxis2()->TicLength(); }, 3},
        {"number offset absolute", [](TdvlGraph& g) { g.YAxis()->SetNumberOffset(-6); }, [](TdvlGraph& g) { return g.YAxis()->NumberOffset(); }, 6},
        {"minor X divisions absolute", [](TdvlGraph& g) { g.SetMinorGridDivisions(-4); }, [](TdvlGraph& g) { return g.MinorXGridDivisions(); }, 4},
        {"minor Y divisions absolute", [](TdvlGraph& g) { g.SetMinorYGridDivisions(-3); }, [](TdvlGraph& g) { return g.MinorYGridDivisions(); }, 3},
        {"margin absolute", [](TdvlGraph& g) { g.SetLRmargin(-12); }, [](TdvlGraph& g) { return g.LRmargin(); }, 12},
        {"title offset absolute", [](TdvlGraph& g) { g.SetTitleOffset(-7); }, [](TdvlGraph& g) { return g.TitleOffset(); }, 7},
        {"pen width absolute", [](TdvlGraph& g) { g.SetPenWidth(-3); }, [](TdvlGraph& g) { return g.PenWidth(); }, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh graph per case, so the default one case expects is never changed by an earlier
        // case.
        TdvlGraph g;
        c.ajusta(g);
        EXPECT_EQ(c.le(g), c.esperado);
    }
}

TEST(dvlGraph, AxisChangesResizeTheControlAtOnce)
{
    TdvlGraph g;
    // The comma expression lays the graph out before the size is read, so the size compared below
    // is the laid-out one.
    const QSize antes = (g.PlotArea(), g.size());
    g.XAxis()->SetNumberOfDivisions(5);
    // Going from 3 to 5 divisions adds 2 × 64 = 128 pixels to the width at once, without a paint.
    EXPECT_EQ(g.size().width(), antes.width() + 2 * 64) << "the plot grows to the right, the margins stay";
    g.YAxis()->SetDivisionWidth(32);
    // Three Y divisions of 32 pixels give 96.
    EXPECT_EQ(g.Yorigin() - g.Yend(), 96);
    EXPECT_EQ(g.size().height(), g.Yend() + g.Yorigin());
}

TEST(dvlGraph, LinesAppearAtTheirComputedPixels)
{
    GraphLimpo g;
    g.MoveScaledTo(5, 5);
    g.LineScaledTo(25, 5);
    g.LineScaledTo(25, 25);
    // The default X axis runs 10 units per 64 pixels, 6.4 pixels per unit, so 15 lands 96 pixels
    // right of the origin.
    EXPECT_EQ(g.RealX2Canvas(15), g.Xorigin() + 96); // 15 x 6.4 px per unit
    // Screen Y grows downward: 5 units are 32 pixels, placed above the origin by subtracting.
    EXPECT_EQ(g.RealY2Canvas(5), g.Yorigin() - 32);

    const QImage img = Desenha(g);
    for (int x = 5; x <= 25; ++x)
        EXPECT_EQ(Px(img, g.RealX2Canvas(x), g.RealY2Canvas(5)), Azul) << "x " << x;
    for (int y = 5; y <= 25; ++y)
        EXPECT_EQ(Px(img, g.RealX2Canvas(25), g.RealY2Canvas(y)), Azul) << "y " << y;
    // The inside corner of the L is blank: only the two segments were drawn.
    EXPECT_EQ(Px(img, g.RealX2Canvas(15), g.RealY2Canvas(15)), Branco);
    // Two pixels above the horizontal segment is still plot area, so the line is thinner than
    // that.
    EXPECT_EQ(Px(img, g.RealX2Canvas(15), g.RealY2Canvas(5) - 2), Branco);
}

TEST(dvlGraph, ReplayRedrawsAtTheNewScales)
{
    struct Caso
    {
        const char* nome;
        std::function<void(TdvlGraph&)> muda;
    };
    const Caso casos[] = {
        {"X scale per division", [](TdvlGraph& g) { g.XAxis()->SetScalePerDivision(20); }},
        {"X origin", [](TdvlGraph& g) { g.XAxis()->SetOriginValue(-10); }},
        {"Y scale per division", [](TdvlGraph& g) { g.YAxis()->SetScalePerDivision(5); }},
        {"Y division width", [](TdvlGraph& g) { g.YAxis()->SetDivisionWidth(40); }},
        {"X division width", [](TdvlGraph& g) { g.XAxis()->SetDivisionWidth(40); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GraphLimpo g;
        g.MoveScaledTo(13, 0);
        g.LineScaledTo(13, 30);
        g.MoveScaledTo(0, 13);
        g.LineScaledTo(30, 13);
        // This first paint records where 13 sat on both axes before the change, the place that
        // must be empty afterwards.
        Desenha(g);
        const QPoint antes(g.RealX2Canvas(13), g.RealY2Canvas(13));

        c.muda(g);
        const QImage img = Desenha(g);
        const QPoint agora(g.RealX2Canvas(13), g.RealY2Canvas(13));
        // Each change has to move the crossing at 13, otherwise the checks below would prove
        // nothing.
        ASSERT_NE(agora, antes);
        // At 4 each probe falls on one line's span (0 to 30) and far from their crossing at 13, so
        // it tests that line alone.
        const int meioX = g.RealX2Canvas(4), meioY = g.RealY2Canvas(4);
        EXPECT_EQ(Px(img, agora.x(), meioY), Azul) << "vertical line";
        EXPECT_EQ(Px(img, meioX, agora.y()), Azul) << "horizontal line";
        // Only a coordinate that moved can be checked for leftovers; a Y change leaves the
        // vertical line's X where it was.
        if (agora.x() != antes.x()) {
            EXPECT_NE(Px(img, antes.x(), meioY), Azul) << "nothing left at the old X";
        }
        if (agora.y() != antes.y()) {
            EXPECT_NE(Px(img, meioX, antes.y()), Azul) << "nothing left at the old Y";
        }
    }
}

TEST(dvlGraph, TransformsAndGetValuesRoundTrip)
{
    struct Eixos
    {
        double ox, sx;
        int wx, nx;
        double oy, sy;
        int wy, ny;
    };
    const Eixos casos[] = {
        {0, 10, 64, 3, 0, 10, 64, 3},
        {-5, 2.5, 50, 8, -100, 25, 70, 4},
        {0, 0.2667, 74, 8, 0, 7, 70, 4},
        {1000, 0.5, 30, 5, 60, 40, 45, 4},
    };
    for (const Eixos& e : casos) {
        SCOPED_TRACE(testing::Message() << "X origin " << e.ox << " scale " << e.sx);
        TdvlGraph g;
        g.XAxis()->SetOriginValue(e.ox);
        g.XAxis()->SetScalePerDivision(e.sx);
        g.XAxis()->SetDivisionWidth(e.wx);
        g.XAxis()->SetNumberOfDivisions(e.nx);
        g.YAxis()->SetOriginValue(e.oy);
        g.YAxis()->SetScalePerDivision(e.sy);
        g.YAxis()->SetDivisionWidth(e.wy);
        g.YAxis()->SetNumberOfDivisions(e.ny);

        double vx, vy;
        int dx, dy;
        // At the origin pixel the values are the two origins and the pixel offsets are zero.
        g.GetValues(g.Xorigin(), g.Yorigin(), vx, vy, dx, dy);
        EXPECT_DOUBLE_EQ(vx, e.ox);
        EXPECT_DOUBLE_EQ(vy, e.oy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
        g.GetValues(g.Xend(), g.Yend(), vx, vy, dx, dy);
        // At the far end the value is origin + n × scale at n × width pixels: in the second case
        // −5 + 8 × 2.5 = 15 at 8 × 50 = 400 pixels.
        EXPECT_NEAR(vx, e.ox + e.nx * e.sx, 1e-9);
        EXPECT_NEAR(vy, e.oy + e.ny * e.sy, 1e-9);
        EXPECT_EQ(dx, e.nx * e.wx);
        EXPECT_EQ(dy, e.ny * e.wy);

        // Every division boundary maps exactly onto its pixel, even with a scale such as 0.2667
        // that has no exact binary form.
        for (int k = 0; k <= e.nx; ++k)
            EXPECT_EQ(g.RealX2Canvas(e.ox + k * e.sx), g.Xorigin() + k * e.wx);
        for (int k = 0; k <= e.ny; ++k)
            EXPECT_EQ(g.RealY2Canvas(e.oy + k * e.sy), g.Yorigin() - k * e.wy);

        // Any value inside the axes comes back within one pixel's worth, at the same pixel.
        for (int i = 0; i <= 40; ++i) {
            // As i goes from 0 to 40, x climbs from the origin to the end while y falls from the
            // end to the origin, crossing the whole plot area.
            const double x = e.ox + e.nx * e.sx * i / 40.0;
            const double y = e.oy + e.ny * e.sy * (40 - i) / 40.0;
            const int px = g.RealX2Canvas(x), py = g.RealY2Canvas(y);
            ASSERT_TRUE(g.CursorInPlotArea(px, py));
            g.GetValues(px, py, vx, vy, dx, dy);
            // The tolerance is one pixel's worth of value, scale / width: 2.5 / 50 = 0.05 on the X
            // axis of the second case.
            EXPECT_NEAR(vx, x, e.sx / e.wx);
            EXPECT_NEAR(vy, y, e.sy / e.wy);
            // Converting the value read back lands on the same pixel, so pixel to value to pixel
            // is stable.
            EXPECT_EQ(g.RealX2Canvas(vx), px);
            EXPECT_EQ(g.RealY2Canvas(vy), py);
        }
    }
}

TEST(dvlGraph, CursorInPlotAreaIncludesTheEdgesOnly)
{
    TdvlGraph g;
    const QRect a = g.PlotArea();
    struct Caso
    {
        const char* nome;
        QPoint p;
        bool dentro;
    };
    // The area's edge pixels count as inside; one pixel beyond any edge is outside.
    const Caso casos[] = {
        {"bottom left", a.bottomLeft(), true},
        {"top right", a.topRight(), true},
        {"centre", a.center(), true},
        {"left of the area", a.bottomLeft() + QPoint(-1, 0), false},
        {"right of the area", a.topRight() + QPoint(1, 0), false},
        {"above the area", a.topRight() + QPoint(0, -1), false},
        {"below the area", a.bottomLeft() + QPoint(0, 1), false},
        {"control corner", QPoint(0, 0), false},
        {"far away", QPoint(-100000, 100000), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(g.CursorInPlotArea(c.p.x(), c.p.y()), c.dentro);
        // The values start at −1 so that an out parameter GetValues left unwritten fails the zero
        // check below.
        double vx = -1, vy = -1;
        int dx, dy;
        g.GetValues(c.p.x(), c.p.y(), vx, vy, dx, dy);
        // Offsets come back even outside the area: at the control corner (0, 0) dx is −Xorigin.
        EXPECT_EQ(dx, c.p.x() - g.Xorigin()) << "offsets are returned inside and outside";
        EXPECT_EQ(dy, g.Yorigin() - c.p.y());
        if (!c.dentro) {
            EXPECT_EQ(vx, 0);
            EXPECT_EQ(vy, 0);
        }
    }
}

TEST(dvlGraph, XorLineIsShownOnceAndNeverRecorded)
{
    TdvlGraph g; // red pen on a white plot area
    g.SetMinorGrid(false);
    g.MoveScaledTo(5, 5);
    g.LineScaledTo(25, 25);
    const QByteArray lista = g.DisplayList();

    // Each drawing call gets its own SetPenMode(pmXor); after the line the mode reads pmCopy
    // again, as checked below.
    g.SetPenMode(TdvlGraph::pmXor);
    g.MoveScaledTo(15, 2);
    g.SetPenMode(TdvlGraph::pmXor);
    g.LineScaledTo(15, 10);
    EXPECT_EQ(g.PenMode(), TdvlGraph::pmCopy);
    EXPECT_EQ(g.DisplayList(), lista);

    // At X 15 the xor line spans Y 2 to 10 while the recorded diagonal passes Y 15, so Y 6 touches
    // only the xor line.
    const QPoint p(g.RealX2Canvas(15), g.RealY2Canvas(6));
    // Red ff0000 xor white ffffff gives 00ffff.
    EXPECT_EQ(Px(Desenha(g), p.x(), p.y()), QColor(0, 255, 255)) << "red xor white";
    // The xor line is not in the display list, so the repaint's replay draws only the recorded
    // diagonal.
    EXPECT_EQ(Px(Desenha(g), p.x(), p.y()), Branco) << "the next repaint no longer shows it";

    // Drawn twice in xor, a cursor erases itself.
    for (int vez = 0; vez < 2; ++vez) {
        g.SetPenMode(TdvlGraph::pmXor);
        g.MoveScaledTo(15, 2);
        g.SetPenMode(TdvlGraph::pmXor);
        g.LineScaledTo(15, 10);
    }
    EXPECT_EQ(Px(Desenha(g), p.x(), p.y()), Branco);

    // Moving a cursor: erase at the old place, draw at the new one; the recorded line stays.
    auto cursor = [&](double x) {
        g.SetPenMode(TdvlGraph::pmXor);
        g.MoveScaledTo(x, 0);
        g.SetPenMode(TdvlGraph::pmXor);
        g.LineScaledTo(x, 30);
    };
    cursor(8);
    Desenha(g);
    // The second xor line at 8 takes away the cursor the previous paint showed, and the one at 18
    // is the only cursor left; the diagonal, probed at (12, 12), survives both.
    cursor(8);
    cursor(18);
    const QImage img = Desenha(g);
    EXPECT_EQ(Px(img, g.RealX2Canvas(8), g.RealY2Canvas(22)), Branco);
    // At X 18 the diagonal passes Y 18, so Y 3 is on the cursor alone.
    EXPECT_EQ(Px(img, g.RealX2Canvas(18), g.RealY2Canvas(3)), QColor(0, 255, 255));
    EXPECT_EQ(Px(img, g.RealX2Canvas(12), g.RealY2Canvas(12)), QColor(Qt::red));
}

TEST(dvlGraph, WithoutAtualizarControlesDrawingWaitsForTheNextPaint)
{
    struct ContaPinturas : QObject
    {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++n;
            // Returning false counts paint events without consuming them, so the widget still
            // paints.
            return false;
        }
    } pinturas;

    GraphLimpo g;
    g.PlotArea();
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // Pending paints from showing the window are handled before the filter goes in, so the count
    // starts from drawing alone.
    QCoreApplication::processEvents();
    g.installEventFilter(&pinturas);

    // With AtualizarControles off, drawing is recorded in the list but no repaint is requested.
    g.SetAtualizarControles(false);
    g.MoveScaledTo(0, 15);
    g.LineScaledTo(30, 15);
    QCoreApplication::processEvents();
    EXPECT_EQ(pinturas.n, 0) << "nothing is drawn until the control repaints";
    EXPECT_FALSE(g.DisplayList().isEmpty());
    // Desenha renders explicitly, and the replay of the recorded line shows it.
    EXPECT_EQ(Px(Desenha(g), g.RealX2Canvas(15), g.RealY2Canvas(15)), Azul) << "the repaint shows it";

    // A xor line with AtualizarControles off is neither drawn nor recorded.
    const QByteArray lista = g.DisplayList();
    // A xor line with updates off is dropped entirely, yet the pen still returns to pmCopy.
    g.SetPenMode(TdvlGraph::pmXor);
    g.LineScaledTo(30, 5);
    EXPECT_EQ(g.DisplayList(), lista);
    EXPECT_EQ(g.PenMode(), TdvlGraph::pmCopy);

    g.SetAtualizarControles(true);
    g.LineScaledTo(30, 25);
    // With updates back on, a new line must cause a paint; qWaitFor polls until one arrives or its
    // timeout ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pinturas.n > 0; }));
}

TEST(dvlGraph, DrawingOutsideTheAxesIsClippedAtThePlotArea)
{
    GraphLimpo g;
    // SetColor sets the control's background outside the plot area, the grey that must show where
    // the lines are cut off.
    g.SetColor(Qt::gray);
    g.MoveScaledTo(15, 15);
    g.LineScaledTo(100, 15);
    g.MoveScaledTo(15, 15);
    g.LineScaledTo(15, -100);
    const QImage img = Desenha(g);
    const int y = g.RealY2Canvas(15), x = g.RealX2Canvas(15);
    // The line reaches the Xend pixel itself, so the plot area's edge is drawn inclusively.
    EXPECT_EQ(Px(img, g.Xend(), y), Azul);
    EXPECT_EQ(Px(img, g.Xend() + 2, y), QColor(Qt::gray));
    EXPECT_EQ(Px(img, x, g.Yorigin()), Azul);
    // X 15 lies between the ticks at 10 and 20, so 8 pixels below the axis only the background can
    // show.
    EXPECT_EQ(Px(img, x, g.Yorigin() + 8), QColor(Qt::gray));
}

TEST(dvlGraph, PixelFormsRecordTheAxisValuesOfThePixel)
{
    TdvlGraph g;
    const QRect a = g.PlotArea();
    // 64 pixels right and 128 up from the origin at 6.4 pixels per unit record the values (10,
    // 20), not pixels.
    g.MoveTo(a.left() + 64, a.bottom() - 128); // (10, 20)
    // (1, 1) is outside the plot area, and its values are recorded as (0, 0), as GetValues reports
    // outside.
    g.LineTo(1, 1);                            // outside: (0, 0)
    g.DrawSymbol(a.left(), a.bottom());        // the origin
    const QByteArray esperado = Registro()
                                    .Ponto(TdvlGraph::rkMoveTo, 10, 20)
                                    .Ponto(TdvlGraph::rkLineTo, 0, 0)
                                    .Ponto(TdvlGraph::rkSymbol, 0, 0)
                                    .b;
    EXPECT_EQ(g.DisplayList(), esperado);
}

TEST(dvlGraph, DisplayListRecordsEachCallInItsByteLayout)
{
    TdvlGraph g;
    g.SetPlotColor(QColor(1, 2, 3));
    // The negative width is recorded as 3, after the setter makes it positive.
    g.SetPenWidth(-3);
    g.SetPenStyle(TdvlGraph::psDash);
    g.MoveScaledTo(1.5, 2);
    g.LineScaledTo(-4.25, 1e6);
    g.SetUseSecondYAxis(true);
    // Only a change of axis is recorded: true gives kind 6, false gives kind 5, and the repeated
    // true adds nothing.
    g.SetUseSecondYAxis(true); // unchanged: nothing
    g.SetUseSecondYAxis(false);
    // The symbol record stores its fields in another order than the call: style, then 2, both
    // colours, the brush style, and 6 last.
    g.SetSymbolStyle(TdvlGraph::ssDiamond, 6, 2, QColor(4, 5, 6), QColor(7, 8, 9), TdvlGraph::bsCross);
    g.DrawSymbolScaled(3, 4);
    const TdvlGraph::TRealPoint pontos[] = {{1, 1}, {2, 2}};
    // With true the two points are recorded as a move and a line, then one symbol at each point.
    g.PolySymbolScaled(pontos, 2, true);
    // A null array or a zero count records nothing.
    g.PolyLineScaled(nullptr, 3);
    g.PolyLineScaled(pontos, 0);

    // Colours are 32-bit 0xAARRGGBB, so QColor(1, 2, 3) is 0xFF010203; the pen style is a single
    // byte.
    const QByteArray esperado = Registro()
                                    .Tipo(7).Int(qint32(0xFF010203))
                                    .Tipo(9).Int(3)
                                    .Tipo(8).Tipo(TdvlGraph::psDash)
                                    .Ponto(1, 1.5f, 2)
                                    .Ponto(2, -4.25f, 1e6f)
                                    .Tipo(6)
                                    .Tipo(5)
                                    .Tipo(11).Tipo(TdvlGraph::ssDiamond).Int(2).Int(qint32(0xFF040506)).Int(qint32(0xFF070809)).Tipo(TdvlGraph::bsCross).Int(6)
                                    .Ponto(10, 3, 4)
                                    .Ponto(1, 1, 1).Ponto(2, 2, 2).Ponto(10, 1, 1).Ponto(10, 2, 2)
                                    .b;
    // Comparing hex strings makes a failure print the differing bytes.
    EXPECT_EQ(g.DisplayList().toHex(' '), esperado.toHex(' '));
}

TEST(dvlGraph, ScreenDisabledDrawsAndRecordsNothingButKeepsThePenState)
{
    GraphLimpo g;
    g.SetScreenEnabled(false);
    g.MoveScaledTo(0, 15);
    g.LineScaledTo(30, 15);
    g.DrawSymbolScaled(10, 10);
    g.SetPlotColor(Verde);
    const QByteArray lista = g.DisplayList();
    // No line records while the screen is off.
    EXPECT_EQ(lista.count(char(TdvlGraph::rkLineTo)), 0);

    // A line drawn once the screen is back must replay in the colour it was drawn in.
    g.SetScreenEnabled(true);
    g.MoveScaledTo(0, 5);
    g.LineScaledTo(30, 5);
    const QImage img = Desenha(g);
    // The green set while the screen was off must govern the later line's replay, not the blue the
    // list started in.
    EXPECT_EQ(Px(img, g.RealX2Canvas(15), g.RealY2Canvas(5)), Verde);
    EXPECT_EQ(Px(img, g.RealX2Canvas(15), g.RealY2Canvas(15)), Branco);
}

TEST(dvlGraph, RefreshEmptiesTheListAndStartsItInTheCurrentColour)
{
    TdvlGraph g;
    g.SetMinorGrid(false);
    g.MoveScaledTo(0, 25);
    g.LineScaledTo(30, 25);
    g.SetUseSecondYAxis(true);
    g.SetPlotColor(Verde);
    g.Refresh();
    EXPECT_TRUE(g.DisplayList().isEmpty());
    // Refresh also drops the second-axis selection.
    EXPECT_FALSE(g.UseSecondYAxis());

    g.MoveScaledTo(0, 5);
    g.LineScaledTo(30, 5);
    g.SetPlotColor(Azul);
    g.MoveScaledTo(0, 15);
    g.LineScaledTo(30, 15);
    const QImage img = Desenha(g);
    const int x = g.RealX2Canvas(7);
    // The line at 5 comes before any colour record since Refresh, and replays green because the
    // list started in the colour current at Refresh.
    EXPECT_EQ(Px(img, x, g.RealY2Canvas(5)), Verde) << "before the first colour record";
    EXPECT_EQ(Px(img, x, g.RealY2Canvas(15)), Azul);
    EXPECT_EQ(Px(img, x, g.RealY2Canvas(25)), Branco) << "cleared";
    // After the replay the pen holds the last colour recorded.
    EXPECT_EQ(g.PenColor(), Azul) << "the replay restores the pen";
}

TEST(dvlGraph, PointsKeepTheYAxisTheyWereRecordedAgainst)
{
    GraphLimpo g;
    g.SetSecondYaxis(true);
    // On the second axis 100 is (100 + 50) / 100 × 64 = 96 pixels up, which is 15 on the first
    // axis.
    g.YAxis2()->SetScalePerDivision(100);
    g.YAxis2()->SetOriginValue(-50);

    g.MoveScaledTo(0, 25); // first axis
    g.LineScaledTo(30, 25);
    g.SetUseSecondYAxis(true);
    g.MoveScaledTo(0, 100); // second axis: 15 on the first
    g.LineScaledTo(30, 100);
    EXPECT_EQ(g.RealY2Canvas(100), g.Yorigin() - 96);

    QImage img = Desenha(g);
    const int x = g.RealX2Canvas(7);
    EXPECT_TRUE(g.UseSecondYAxis()) << "the list ended on the second axis";
    // 25 on the first axis is 2.5 × 64 = 160 pixels above the origin.
    EXPECT_EQ(Px(img, x, g.Yorigin() - 160), Azul) << "first-axis points before the first switch";
    EXPECT_EQ(Px(img, x, g.Yorigin() - 96), Azul);

    // Switched off, the earlier points still follow the second axis.
    g.SetUseSecondYAxis(false);
    g.YAxis2()->SetOriginValue(0);
    img = Desenha(g);
    EXPECT_FALSE(g.UseSecondYAxis());
    // With the origin moved to 0, 100 is one division, 64 pixels up, so the points recorded on the
    // second axis moved with it.
    EXPECT_EQ(Px(img, x, g.Yorigin() - 64), Azul) << "100 on the moved second axis";
    EXPECT_EQ(Px(img, x, g.Yorigin() - 96), Branco);
    EXPECT_EQ(Px(img, x, g.Yorigin() - 160), Azul);
}

TEST(dvlGraph, GetValuesUsesTheSecondAxisOnlyWhenShownAndInUse)
{
    TdvlGraph g;
    g.YAxis2()->SetScalePerDivision(100);
    double vx, vy;
    int dx, dy;
    for (auto [mostra, usa, esperado] : {std::tuple{false, false, 10.0}, {false, true, 10.0}, {true, false, 10.0}, {true, true, 100.0}}) {
        g.SetSecondYaxis(mostra);
        g.SetUseSecondYAxis(usa);
        // 96 pixels right is 15 on X; 64 pixels up is one division, 10 on the first Y axis or 100
        // on the second.
        const int px = g.Xorigin() + 96, py = g.Yorigin() - 64;
        g.GetValues(px, py, vx, vy, dx, dy);
        EXPECT_DOUBLE_EQ(vy, esperado) << "shown " << mostra << " in use " << usa;
        EXPECT_DOUBLE_EQ(vx, 15);
    }
}

TEST(dvlGraph, SymbolsAreDrawnAroundTheirPoint)
{
    struct Caso
    {
        TdvlGraph::TSymbolStyle estilo;
        std::vector<QPoint> borda;  // relative to the point, in the border colour
        std::vector<QPoint> fundo;  // in the fill colour
        std::vector<QPoint> branco; // untouched plot area
    };
    // With 4 as h, t = 8 div 3 = 2, so a triangle's apex lies 8 − 2 = 6 from the point and its
    // base 2 on the other side.
    const Caso casos[] = {
        {TdvlGraph::ssCircle, {{-4, 0}, {4, 0}, {0, -4}, {0, 4}}, {{0, 0}, {2, 1}}, {{-4, -4}, {4, 4}}},
        {TdvlGraph::ssSquare, {{-4, -4}, {4, 4}, {-4, 2}, {3, -4}}, {{0, 0}, {3, 3}}, {{-6, 0}, {6, 0}}},
        {TdvlGraph::ssDiamond, {{0, -4}, {-4, 0}, {0, 4}, {4, 0}}, {{0, 0}, {1, 1}}, {{-3, -3}, {3, 3}}},
        {TdvlGraph::ssPlus, {{0, -4}, {0, 4}, {-4, 0}, {3, 0}, {0, 0}}, {}, {{2, 2}, {-2, -2}}},
        {TdvlGraph::ssCross, {{-4, -4}, {4, 4}, {-4, 4}, {4, -4}, {0, 0}}, {}, {{0, 2}, {2, 0}}},
        {TdvlGraph::ssStar, {{-4, -4}, {0, -4}, {4, 4}, {-4, 0}}, {}, {{1, 3}, {3, 1}}},
        // apex 2h - t from the point, base t on the other side, t = 2h div 3
        {TdvlGraph::ssTriangleUp, {{0, -6}, {0, 2}, {-2, 2}}, {{0, 0}, {0, -3}}, {{0, 4}, {-4, -3}}},
        {TdvlGraph::ssTriangleDown, {{0, 6}, {0, -2}, {2, -2}}, {{0, 0}, {0, 3}}, {{0, -4}, {-4, 3}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.estilo));
        GraphLimpo g;
        // With the major grid off as well, no grid line can colour any pixel probed around the
        // symbol.
        g.SetMajorGrid(false);
        g.SetSymbolStyle(c.estilo, 4, 1, Qt::black, Verde, TdvlGraph::bsSolid);
        g.DrawSymbolScaled(13, 13);
        const QImage img = Desenha(g);
        const QPoint centro(g.RealX2Canvas(13), g.RealY2Canvas(13));
        for (const QPoint& d : c.borda)
            EXPECT_EQ(Px(img, centro.x() + d.x(), centro.y() + d.y()), QColor(Qt::black)) << d.x() << "," << d.y();
        for (const QPoint& d : c.fundo)
            EXPECT_EQ(Px(img, centro.x() + d.x(), centro.y() + d.y()), Verde) << d.x() << "," << d.y();
        for (const QPoint& d : c.branco)
            EXPECT_EQ(Px(img, centro.x() + d.x(), centro.y() + d.y()), Branco) << d.x() << "," << d.y();
    }
}

TEST(dvlGraph, ReplayDrawsEachSymbolInTheStyleRecordedBeforeIt)
{
    GraphLimpo g;
    g.SetMajorGrid(false);
    g.SetSymbolStyle(TdvlGraph::ssCircle, 4, 1, Qt::black, Verde, TdvlGraph::bsSolid);
    g.DrawSymbolScaled(8, 13);
    g.SetSymbolStyle(TdvlGraph::ssSquare, 4, 1, Qt::black, Verde, TdvlGraph::bsSolid);
    g.DrawSymbolScaled(20, 13);
    const QImage img = Desenha(g);
    const QPoint circulo(g.RealX2Canvas(8), g.RealY2Canvas(13));
    const QPoint quadrado(g.RealX2Canvas(20), g.RealY2Canvas(13));
    // The circle leaves its bounding-box corner blank while the square fills its own.
    EXPECT_EQ(Px(img, circulo.x() - 4, circulo.y() - 4), Branco) << "the circle leaves its corner free";
    EXPECT_EQ(Px(img, circulo.x() - 4, circulo.y()), QColor(Qt::black));
    EXPECT_EQ(Px(img, quadrado.x() - 4, quadrado.y() - 4), QColor(Qt::black)) << "the square has a corner";
    // After the replay the graph keeps the style of the last symbol record.
    EXPECT_EQ(g.SymbolStyle(), TdvlGraph::ssSquare) << "the last record's style stays";
}

TEST(dvlGraph, OnPaintComesAfterTheReplayWithACanvas)
{
    GraphLimpo g;
    g.MoveScaledTo(0, 15);
    g.LineScaledTo(30, 15);
    // The canvas exists only during a paint.
    EXPECT_EQ(g.Canvas(), nullptr);
    int chamadas = 0;
    g.SetOnPaint([&](QObject* sender) {
        ++chamadas;
        EXPECT_EQ(sender, &g);
        ASSERT_NE(g.Canvas(), nullptr);
        // Filled after the replay, the green square covers the recorded line at (10, 15).
        g.Canvas()->fillRect(QRect(g.RealX2Canvas(10) - 2, g.RealY2Canvas(15) - 2, 5, 5), Verde);
        // A cursor drawn while painting goes straight onto the canvas.
        g.SetPenMode(TdvlGraph::pmXor);
        g.MoveScaledTo(17, 0);
        g.SetPenMode(TdvlGraph::pmXor);
        g.LineScaledTo(17, 30);
    });
    const QByteArray lista = g.DisplayList();
    const QImage img = Desenha(g);
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(g.Canvas(), nullptr);
    // The xor cursor drawn inside the handler goes to the canvas and adds nothing to the list.
    EXPECT_EQ(g.DisplayList(), lista);
    EXPECT_EQ(Px(img, g.RealX2Canvas(10), g.RealY2Canvas(15)), Verde) << "over the replayed line";
    // Blue 0000ff xor white ffffff gives ffff00.
    EXPECT_EQ(Px(img, g.RealX2Canvas(17), g.RealY2Canvas(5)), QColor(255, 255, 0)) << "blue xor white";
    QCoreApplication::processEvents();
    // processEvents handles anything queued; the count stays 1, so drawing inside the handler
    // queued no repaint.
    EXPECT_EQ(chamadas, 1) << "drawing inside the paint asks for no further paint";
}

TEST(dvlGraph, BorderAndBackground)
{
    TdvlGraph g;
    g.SetHighlightColor(Qt::yellow);
    g.SetShadowColor(Qt::darkRed);
    g.SetColor(Qt::gray);
    QImage img = Desenha(g);
    const int w = g.width(), h = g.height();
    // The left and top edges take the highlight colour, the right and bottom edges the shadow
    // colour.
    EXPECT_EQ(Px(img, 0, h / 2), QColor(Qt::yellow));
    EXPECT_EQ(Px(img, w / 2, 0), QColor(Qt::yellow));
    EXPECT_EQ(Px(img, w - 1, h / 2), QColor(Qt::darkRed));
    EXPECT_EQ(Px(img, w / 2, h - 1), QColor(Qt::darkRed));
    // One pixel in from the corner is already background, so the border there is a single pixel
    // wide.
    EXPECT_EQ(Px(img, 1, 1), QColor(Qt::gray));

    g.SetBorder(false);
    img = Desenha(g);
    EXPECT_EQ(Px(img, 0, h / 2), QColor(Qt::gray));
    EXPECT_EQ(Px(img, w - 1, h / 2), QColor(Qt::gray));
}

TEST(dvlGraph, GridLinesAtTheDivisionBoundaries)
{
    TdvlGraph g;
    g.SetMinorGridColor(Qt::cyan);
    QImage img = Desenha(g);
    const QRect a = g.PlotArea();
    EXPECT_EQ(Px(img, a.left() + 64, a.top() + 5), QColor(Qt::black)) << "major vertical";
    EXPECT_EQ(Px(img, a.left() + 5, a.bottom() - 128), QColor(Qt::black)) << "major horizontal";
    // Three pixels left of the Y axis, the major grid line runs on into the tick.
    EXPECT_EQ(Px(img, a.left() - 3, a.bottom() - 64), QColor(Qt::black)) << "reaches into the tick";
    // Minor spacing is 64 / 5 = 12.8, rounded to 13.
    EXPECT_EQ(Px(img, a.left() + 13, a.top() + 5), QColor(Qt::cyan)) << "minor: 64 / 5 rounded";
    EXPECT_EQ(Px(img, a.left() + 6, a.top() + 5), Branco);

    g.SetMajorGrid(false);
    g.SetMinorGrid(false);
    img = Desenha(g);
    EXPECT_EQ(Px(img, a.left() + 64, a.top() + 5), Branco);
    // Ticks stay with the grids turned off, reaching below the X axis.
    EXPECT_EQ(Px(img, a.left() + 64, a.bottom() + 2), QColor(Qt::black)) << "tick below the axis";
    EXPECT_EQ(Px(img, a.left(), a.top() + 5), QColor(Qt::black)) << "Y axis line";
    EXPECT_EQ(Px(img, a.left() + 7, a.bottom()), QColor(Qt::black)) << "X axis line";
}

TEST(dvlGraph, MouseEventsReachTheirHandlers)
{
    TdvlGraph g;
    g.PlotArea();
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QStringList eventos;
    g.SetOnMouseDown([&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        eventos << QStringLiteral("down %1 %2 %3").arg(int(b)).arg(x).arg(y);
    });
    g.SetOnMouseUp([&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        eventos << QStringLiteral("up %1 %2 %3").arg(int(b)).arg(x).arg(y);
    });
    g.SetOnClick([&](QObject*) { eventos << QStringLiteral("click"); });
    g.SetOnMouseMove([&](QObject*, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        eventos << QStringLiteral("move %1 %2").arg(x).arg(y);
    });
    // Sent directly: the window system drops a move to where the cursor already is.
    QMouseEvent mover(QEvent::MouseMove, QPointF(40, 50), g.mapToGlobal(QPointF(40, 50)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &mover);
    // mouseClick presses and releases at (70, 80); the handlers get the button as an int, 1 for
    // the left one.
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(70, 80));
    // The window system or QTest may add moves of its own, so only the move sent by hand is kept
    // for the comparison.
    eventos.removeIf([](const QString& e) { return e.startsWith(QLatin1String("move")) && e != QLatin1String("move 40 50"); });
    // The expected order is the move, the press, the click, then the release.
    EXPECT_EQ(eventos.join(QLatin1Char('|')).toStdString(), "move 40 50|down 1 70 80|click|up 1 70 80");
}
