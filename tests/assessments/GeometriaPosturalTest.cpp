// The geometry of the postural view: guide lines (hit test, drawing order, restacking), the zoom
// view (rectangles, the 80 % default, the 5-pixel limit) and the view tools (symmetrograph grid,
// fixed and proportional zoom, moving lines between the whole picture and a zoomed part).
#include "FerramentasPosturais.h"
#include "TMarcadores.h"
#include "TMedidaImagem.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// --- guide lines ------------------------------------------------------------------------------

TEST(Marcadores, HitTestAroundLinesOfEachThickness)
{
    // A line at (100, 100), 50 long: hit within 5 pixels of its first and of its last row or
    // column, and 5 pixels beyond each end.
    const struct
    {
        // A case: the line's kind and thickness, the point tested, and whether that point counts
        // as a hit.
        int tipo, espessura;
        int across; // offset from the line's first row (horizontal) or column (vertical)
        int along;  // offset from the line's start along it
        bool hit;
    } cases[] = {
        {TMarcador::Horizontal, 1, -5, 10, true},  {TMarcador::Horizontal, 1, -6, 10, false},
        {TMarcador::Horizontal, 1, 5, 10, true},   {TMarcador::Horizontal, 1, 6, 10, true}, // 6 - thickness 1
        {TMarcador::Horizontal, 1, 7, 10, false},  {TMarcador::Horizontal, 2, -5, 10, true},
        {TMarcador::Horizontal, 2, -6, 10, false}, {TMarcador::Horizontal, 2, 7, 10, true},
        {TMarcador::Horizontal, 2, 8, 10, false},  {TMarcador::Horizontal, 3, 8, 10, true},
        {TMarcador::Horizontal, 3, 9, 10, false},  {TMarcador::Horizontal, 2, 0, -5, true},
        {TMarcador::Horizontal, 2, 0, -6, false},  {TMarcador::Horizontal, 2, 0, 55, true},
        {TMarcador::Horizontal, 2, 0, 56, false},  {TMarcador::Vertical, 1, -5, 10, true},
        {TMarcador::Vertical, 1, -6, 10, false},   {TMarcador::Vertical, 2, 7, 10, true},
        {TMarcador::Vertical, 2, 8, 10, false},    {TMarcador::Vertical, 3, 8, 0, true},
        {TMarcador::Vertical, 3, 9, 0, false},     {TMarcador::Vertical, 2, 1, -5, true},
        {TMarcador::Vertical, 2, 1, -6, false},    {TMarcador::Vertical, 2, 1, 55, true},
        {TMarcador::Vertical, 2, 1, 56, false},
    };
    // Each case starts from a fresh collection with a single line, so that line is always index 0.
    for (const auto& c : cases) {
        TColecaoMarcadores col;
        // A new line starts horizontal, 50 long, 1 thick and hidden, as DefaultsAndNumbers checks.
        TMarcador* m = col.AcrescentarMarcador();
        m->AjustarTipo(c.tipo);
        m->AjustarEspessura(c.espessura);
        m->AjustarPosicao(100, 100);
        const bool horizontal = c.tipo == TMarcador::Horizontal;
        // Maps the offsets to x and y by kind. For a horizontal line, across is the y offset; for
        // a vertical line, it is the x offset.
        const int x = horizontal ? 100 + c.along : 100 + c.across;
        const int y = horizontal ? 100 + c.across : 100 + c.along;
        // Before it is drawn, the line is not hit even at a point that will hit it once drawn.
        EXPECT_EQ(col.MarcadorNaPosicao(x, y), -1) << "a hidden line is never hit";
        m->DesenharMarcador();
        // From the table, a hit reaches from 5 before the first row to 5 plus the thickness after
        // it, and along the line from -5 to 55. For example, thickness 2 hits across 7 and misses
        // across 8.
        EXPECT_EQ(col.MarcadorNaPosicao(x, y), c.hit ? 0 : -1)
            << (horizontal ? "horizontal" : "vertical") << " thickness " << c.espessura << " across " << c.across
            << " along " << c.along;
    }
}

TEST(Marcadores, ALineOfAnotherKindIsNeverHit)
{
    TColecaoMarcadores col;
    TMarcador* m = col.AcrescentarMarcador();
    // Kind 30 is neither horizontal nor vertical; once drawn, it still gives no hit even at its
    // own position.
    m->AjustarTipo(30);
    m->DesenharMarcador();
    EXPECT_EQ(col.MarcadorNaPosicao(0, 0), -1);
}

TEST(Marcadores, TheTopmostLineIsHitWhereLinesCross)
{
    TColecaoMarcadores col;
    TMarcador* h = col.AcrescentarMarcador();
    h->AjustarComprimento(100);
    h->AjustarPosicao(0, 50);
    TMarcador* v = col.AcrescentarMarcador();
    v->AjustarTipo(TMarcador::Vertical);
    v->AjustarComprimento(100);
    // The horizontal line runs through y 50 and the vertical one through x 50, so both cover (50,
    // 50).
    v->AjustarPosicao(50, 0);
    h->DesenharMarcador();
    v->DesenharMarcador();
    // The vertical line, index 1, was drawn last, so it is on top where the lines cross.
    EXPECT_EQ(col.MarcadorNaPosicao(50, 50), 1);
    // Raising the horizontal line makes it the one hit at the crossing.
    col.TrazerParaFrente(0);
    EXPECT_EQ(col.MarcadorNaPosicao(50, 50), 0);
}

// Paints the collection onto a white 100 by 100 image, so tests can read single pixel colours.
QImage Pintura(const TColecaoMarcadores& col)
{
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    col.Pinta(p);
    return img;
}

TEST(Marcadores, ErasingALowerLineRestacksTheOnesAbove)
{
    int pinturas = 0;
    // The callback counts repaint requests.
    TColecaoMarcadores col([&] { ++pinturas; });
    TMarcador* a = col.AcrescentarMarcador(); // horizontal, red
    a->AjustarComprimento(100);
    a->AjustarEspessura(2);
    a->AjustarPosicao(0, 40);
    a->AjustarCor(Qt::red);
    TMarcador* b = col.AcrescentarMarcador(); // vertical, blue
    b->AjustarTipo(TMarcador::Vertical);
    b->AjustarComprimento(100);
    b->AjustarPosicao(40, 0);
    b->AjustarCor(Qt::blue);
    // Lines that are hidden request no repaint when their setters change.
    EXPECT_EQ(pinturas, 0) << "changing hidden lines paints nothing";
    a->DesenharMarcador();
    b->DesenharMarcador();
    // At the crossing, the blue line drawn last covers the red one.
    EXPECT_EQ(Pintura(col).pixelColor(40, 40), QColor(Qt::blue));
    EXPECT_EQ(Pintura(col).pixelColor(10, 41), QColor(Qt::red));
    // A thickness of 2 from y 40 paints rows 40 and 41 only.
    EXPECT_EQ(Pintura(col).pixelColor(10, 42), QColor(Qt::white)) << "the end row is not painted";
    EXPECT_EQ(Pintura(col).pixelColor(99, 40), QColor(Qt::red));

    // Erasing with restacking removes the red line from the drawn list and from the painting, but
    // leaves the blue line drawn.
    a->ApagarMarcador(true);
    EXPECT_EQ(col.Desenhados(), QList<int>{1});
    EXPECT_EQ(Pintura(col).pixelColor(40, 40), QColor(Qt::blue));
    EXPECT_EQ(Pintura(col).pixelColor(10, 40), QColor(Qt::white));
    EXPECT_FALSE(a->Desenhado());
    EXPECT_TRUE(b->Desenhado());
}

TEST(Marcadores, BringingToFrontPutsTheLinesAboveBackReversed)
{
    TColecaoMarcadores col;
    // Drawn in order 0 to 4, so the stack is {0, 1, 2, 3, 4}.
    for (int i = 0; i < 5; ++i)
        col.AcrescentarMarcador()->DesenharMarcador();
    col.TrazerParaFrente(1);
    // The lines above 1 (that is, 2, 3 and 4) are put back reversed, and 1 goes on top.
    EXPECT_EQ(col.Desenhados(), (QList<int>{0, 4, 3, 2, 1}));
    col.TrazerParaFrente(1); // already on top
    EXPECT_EQ(col.Desenhados(), (QList<int>{0, 4, 3, 2, 1}));
    // With restacking, the lines above 3 in {0, 4, 3, 2, 1}, namely 2 and 1, are put back reversed
    // as 1, 2.
    col.Marcador(3)->ApagarMarcador(true);
    EXPECT_EQ(col.Desenhados(), (QList<int>{0, 4, 1, 2}));
    col.Marcador(4)->ApagarMarcador(false);
    EXPECT_EQ(col.Desenhados(), (QList<int>{0, 1, 2}));
    // Erasing all of them empties the list and clears every line's drawn flag.
    col.ApagarMarcadores();
    EXPECT_TRUE(col.Desenhados().isEmpty());
    for (int i = 0; i < col.Quantidade(); ++i)
        EXPECT_FALSE(col.Marcador(i)->Desenhado());
}

TEST(Marcadores, SettersRedrawOnlyOnAChange)
{
    int pinturas = 0;
    TColecaoMarcadores col([&] { ++pinturas; });
    TMarcador* a = col.AcrescentarMarcador();
    TMarcador* b = col.AcrescentarMarcador();
    a->AjustarCor(Qt::red);
    a->DesenharMarcador();
    b->DesenharMarcador();
    // The request count once both lines are drawn. None of the calls that follow changes a value,
    // so this count must not grow.
    const int antes = pinturas;
    a->AjustarCor(Qt::red);
    // With -1 for both coordinates, the position is kept as it is.
    a->AjustarPosicao(-1, -1);
    a->AjustarPosicao(0, 0);
    a->AjustarComprimento(50);
    a->AjustarEspessura(1);
    a->AjustarTipo(TMarcador::Horizontal);
    EXPECT_EQ(pinturas, antes);
    EXPECT_EQ(col.Desenhados(), (QList<int>{0, 1}));
    // A change erases with restacking and draws again: the line ends on top.
    a->AjustarCor(Qt::green);
    EXPECT_GT(pinturas, antes);
    EXPECT_EQ(col.Desenhados(), (QList<int>{1, 0}));
    EXPECT_EQ(a->Cor(), QColor(Qt::green));
}

TEST(Marcadores, PositionMinusOneKeepsThatCoordinate)
{
    TColecaoMarcadores col;
    TMarcador* m = col.AcrescentarMarcador();
    m->AjustarPosicao(12, 30);
    // A -1 for x keeps x at 12 while y changes; the next call does the same for y.
    m->AjustarPosicao(-1, 40);
    EXPECT_EQ(m->X(), 12);
    EXPECT_EQ(m->Y(), 40);
    m->AjustarPosicao(7, -1);
    EXPECT_EQ(m->X(), 7);
    EXPECT_EQ(m->Y(), 40);
}

TEST(Marcadores, DefaultsAndNumbers)
{
    TColecaoMarcadores col;
    for (int i = 0; i < 3; ++i) {
        TMarcador* m = col.AcrescentarMarcador();
        // Lines are numbered from 0 in the order they are added.
        EXPECT_EQ(m->Numero(), i);
        EXPECT_EQ(m->Tipo(), TMarcador::Horizontal);
        EXPECT_EQ(m->Comprimento(), 50);
        EXPECT_EQ(m->Espessura(), 1);
        EXPECT_EQ(m->Cor(), QColor(Qt::black));
        EXPECT_FALSE(m->Desenhado());
    }
    // An index past the end, or a negative one, gives nullptr.
    EXPECT_EQ(col.Marcador(3), nullptr);
    EXPECT_EQ(col.Marcador(-1), nullptr);
}

// --- zoom view --------------------------------------------------------------------------------

QImage Foto(int w, int h)
{
    // Each pixel has a colour that depends on its position, so the tests use pictures with varied
    // content rather than a flat fill.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return img;
}

TEST(MedidaImagem, ZoomRectangles)
{
    // The whole picture at the view's size of 320 by 240.
    const TRetangulo inteira{0, 0, 320, 240};
    const struct
    {
        const char* caso;
        int estado;
        TRetangulo fonte;
        int x1, y1, x2, y2;
        TRetangulo esperado;
        bool limite;
    } cases[] = {
        {"a click on the whole picture: the middle 80 %", 2, inteira, 100, 100, 100, 100, {32, 24, 288, 216}, false},
        {"under 5 by 5", 2, inteira, 10, 10, 14, 14, {32, 24, 288, 216}, false},
        {"5 wide is not under", 2, inteira, 10, 10, 15, 14, {10, 10, 15, 14}, false},
        {"corners in order", 2, inteira, 10, 20, 110, 95, {10, 20, 110, 95}, false},
        {"bottom-right first", 2, inteira, 110, 95, 10, 20, {10, 20, 110, 95}, false},
        {"top-right and bottom-left", 2, inteira, 110, 20, 10, 95, {10, 20, 110, 95}, false},
        {"narrow on the whole picture: as drawn", 2, inteira, 10, 10, 13, 110, {10, 10, 13, 110}, false},
        {"sharing an x, widened to the limit", 2, inteira, 50, 20, 50, 95, {47, 20, 53, 95}, true},
        {"sharing a y, widened at the edge", 2, inteira, 0, 60, 80, 60, {0, 57, 80, 63}, true},
        {"zoomed: view pixels over the source", 3, {32, 24, 288, 216}, 0, 0, 160, 120, {32, 24, 160, 120}, false},
        {"zoomed: cut to whole pixels", 3, {32, 24, 288, 216}, 1, 1, 319, 239, {32, 24, 287, 215}, false},
        {"zoomed: a click takes 80 % of the part shown", 3, {0, 0, 160, 120}, 5, 5, 5, 5, {16, 12, 144, 108}, false},
        {"zoomed to under 5 pixels: widened", 3, {100, 100, 110, 107}, 0, 0, 320, 120, {100, 99, 110, 104}, true},
        {"widened at the left edge grows right", 3, {0, 0, 6, 6}, 0, 0, 100, 100, {0, 0, 5, 5}, true},
        {"widened at the right edge stays inside", 3, {316, 234, 320, 240}, 300, 200, 319, 239, {314, 234, 320, 240}, true},
    };
    // States 2 and 3 are the whole picture and a zoomed part, as the case names say. For a click
    // on the whole picture, the middle 80 % keeps 10 % off each side: 32 of 320 and 24 of 240,
    // giving {32, 24, 288, 216}.
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value proves the function writes the limit
        // flag in every case.
        bool limite = !c.limite;
        // When zoomed, view pixels are scaled onto the source. The source {32, 24, 288, 216} spans
        // 256 by 192 over 320 by 240, a factor of 0.8, so view (160, 120) maps to source (160,
        // 120).
        const TRetangulo r = TMedidaImagem::RetanguloAmpliado(c.x1, c.y1, c.x2, c.y2, c.estado, c.fonte, 320, 240, &limite);
        EXPECT_EQ(r, c.esperado) << c.caso << ": " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
        EXPECT_EQ(limite, c.limite) << c.caso;
    }
}

TEST(MedidaImagem, ZoomingAgainAndAgainEndsAtTheLimit)
{
    int pinturas = 0;
    TMedidaImagem vista([&] { ++pinturas; });
    EXPECT_EQ(vista.PegarEstado(), TMedidaImagem::Inteira);
    // The 640 by 480 picture is kept at the view's size of 320 by 240.
    vista.ExibirImagem(Foto(640, 480), 320, 240);
    EXPECT_EQ(vista.LarguraDaImagem(), 320) << "the picture is copied at the view's size";
    EXPECT_EQ(vista.RetanguloZoom(), (TRetangulo{0, 0, 320, 240}));
    int estado = 0;
    int passos = 0;
    // Each zoom takes 80 % around the centre. The 100-step cap keeps a failure from looping
    // forever.
    while ((estado = vista.AmpliarImagem(160, 120, 160, 120)) != TMedidaImagem::NoLimite && passos < 100) {
        EXPECT_EQ(estado, TMedidaImagem::Ampliada);
        ++passos;
    }
    ASSERT_EQ(estado, TMedidaImagem::NoLimite);
    const TRetangulo r = vista.RetanguloZoom();
    // At the limit, one side is exactly 5 pixels and neither side is less.
    EXPECT_TRUE(r.Right - r.Left == 5 || r.Bottom - r.Top == 5) << r.Right - r.Left << " x " << r.Bottom - r.Top;
    EXPECT_GE(r.Right - r.Left, 5);
    EXPECT_GE(r.Bottom - r.Top, 5);
    const int antes = pinturas;
    // Once at the limit, a further zoom neither changes the rectangle nor repaints.
    EXPECT_EQ(vista.AmpliarImagem(0, 0, 100, 100), TMedidaImagem::NoLimite);
    EXPECT_EQ(vista.RetanguloZoom(), r);
    EXPECT_EQ(pinturas, antes);

    vista.RestaurarImagem();
    EXPECT_EQ(vista.PegarEstado(), TMedidaImagem::Inteira);
    EXPECT_EQ(vista.RetanguloZoom(), (TRetangulo{0, 0, 320, 240}));
    const int restaurada = pinturas;
    // Restoring when the picture is already whole requests no repaint.
    vista.RestaurarImagem(); // whole already: nothing drawn
    EXPECT_EQ(pinturas, restaurada);
}

TEST(MedidaImagem, ShowingAPictureEndsTheZoom)
{
    TMedidaImagem vista;
    vista.ExibirImagem(Foto(320, 240), 320, 240);
    vista.AmpliarImagem(0, 0, 100, 100);
    // Showing a picture returns the view to the whole picture.
    vista.ExibirImagem(Foto(320, 240), 320, 240);
    EXPECT_EQ(vista.PegarEstado(), TMedidaImagem::Inteira);
    EXPECT_EQ(vista.RetanguloZoom(), (TRetangulo{0, 0, 320, 240}));
    // With an empty image there is nothing to show, and redrawing leaves the black target
    // untouched.
    vista.ExibirImagem(QImage(), 320, 240);
    EXPECT_FALSE(vista.TemImagem());
    QImage alvo(320, 240, QImage::Format_RGB32);
    alvo.fill(Qt::black);
    QPainter p(&alvo);
    vista.RedesenharImagem(p); // nothing to draw
    p.end();
    EXPECT_EQ(alvo.pixelColor(10, 10), QColor(Qt::black));
}

TEST(MedidaImagem, DrawsTheSourceRectangleOverTheWholeView)
{
    TMedidaImagem vista;
    QImage foto(320, 240, QImage::Format_RGB32);
    foto.fill(Qt::white);
    // Only the bottom-right quarter is red.
    QPainter(&foto).fillRect(160, 120, 160, 120, Qt::red);
    vista.ExibirImagem(foto, 320, 240);
    // Zooming onto that quarter stretches it across the whole view, so both corners of the target
    // come out red.
    vista.AmpliarImagem(160, 120, 320, 240);
    QImage alvo(320, 240, QImage::Format_RGB32);
    QPainter p(&alvo);
    vista.RedesenharImagem(p);
    p.end();
    EXPECT_EQ(alvo.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(alvo.pixelColor(315, 235), QColor(Qt::red));
}

// --- view tools -----------------------------------------------------------------------------

TEST(FerramentasPosturais, GridAtEachDensity)
{
    const struct
    {
        int dpi, w, h;
        QList<int> verticais, horizontais;
        bool prata;
    } cases[] = {
        {96, 320, 240, {7, 68, 129, 190, 251, 312}, {8, 64, 120, 176, 232}, false},
        {120, 320, 240, {9, 59, 109, 159, 209, 259, 309}, {7, 52, 97, 142, 187, 232}, true},
        // Other densities: the 120 rule over the view's size, in the configured colour.
        {144, 320, 240, {9, 59, 109, 159, 209, 259, 309}, {7, 52, 97, 142, 187, 232}, false},
        {72, 640, 480, {9, 112, 215, 318, 421, 524, 627}, {7, 100, 193, 286, 379, 472}, false},
    };
    for (const auto& c : cases) {
        // Each density has its own expected layout; the expected value is given in the failure
        // message.
        const TGrade g = LayoutDaGrade(c.dpi, c.w, c.h);
        EXPECT_EQ(g.Verticais, c.verticais) << c.dpi;
        EXPECT_EQ(g.Horizontais, c.horizontais) << c.dpi;
        EXPECT_EQ(g.Prata, c.prata) << c.dpi;
    }
}

TEST(FerramentasPosturais, GridLaidOutAgainForANewSize)
{
    // The 96-dpi grid's eleven lines over a 640 x 480 capture.
    const TGrade g = RelayoutDaGrade(6, 5, 640, 480);
    // These are the first six and five positions of the 640 by 480 layout in the 72-dpi case.
    EXPECT_EQ(g.Verticais, (QList<int>{9, 112, 215, 318, 421, 524}));
    EXPECT_EQ(g.Horizontais, (QList<int>{7, 100, 193, 286, 379}));
}

TEST(FerramentasPosturais, FixedZoomStaysInsideTheView)
{
    const struct
    {
        QPoint clique;
        int w, h;
        QPoint p1, p2;
    } cases[] = {
        {{5, 5}, 320, 240, {0, 0}, {32, 24}},          // shifted from (-9, -5)
        {{160, 120}, 320, 240, {146, 110}, {178, 134}}, // inside: as computed
        {{319, 239}, 320, 240, {288, 216}, {320, 240}}, // bottom-right corner
        {{0, 239}, 320, 240, {0, 216}, {32, 240}},
        {{319, 0}, 320, 240, {288, 0}, {320, 24}},
        {{5, 5}, 640, 480, {0, 0}, {64, 48}},
    };
    for (const auto& c : cases) {
        const QList<QPoint> r = RetanguloFixo(c.clique, c.w, c.h);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0], c.p1) << c.clique.x() << "," << c.clique.y();
        EXPECT_EQ(r[1], c.p2) << c.clique.x() << "," << c.clique.y();
    }
}

TEST(FerramentasPosturais, ProportionalRubberBand)
{
    const QPoint inicio(10, 10);
    const QPoint anterior(50, 40);
    const struct
    {
        // Only the mouse's x counts: d = mouse.x - 10 and the end is (10 + 4d, 10 + 3d). For x 30,
        // d = 20 gives (90, 70). For x 88, d = 78 gives (322, 244), which leaves the 320 by 240
        // view, so the last end is kept.
        QPoint mouse, fim;
    } cases[] = {
        {{20, 99}, {50, 40}},  // d = 10: (50, 40)
        {{30, 0}, {90, 70}},   // only the x counts
        {{85, 0}, {310, 235}}, // the last that fits
        {{88, 0}, anterior},   // would leave the view: the last one stays
        {{7, 0}, anterior},    // (-2, 1): outside
        {{10, 0}, {10, 10}},   // d = 0: the start itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(FimProporcional(inicio, c.mouse, anterior, 320, 240), c.fim) << c.mouse.x();
}

TEST(FerramentasPosturais, GuideLinesRoundTripThroughAZoom)
{
    const TRetangulo rects[] = {{32, 24, 288, 216}, {0, 0, 5, 5}, {315, 235, 320, 240}, {10, 20, 110, 95}, {0, 0, 320, 240}};
    // Every row of a 240-high view, sent into each rectangle and back, returns to itself. This
    // holds for a 5-pixel part and for the whole view alike.
    for (const TRetangulo& r : rects)
        for (int y = 0; y < 240; ++y) {
            const int dentro = ParaRetangulo(y, r.Top, r.Bottom, 240);
            EXPECT_EQ(ParaVistaInteira(dentro, r.Top, r.Bottom, 240), y) << r.Top << "-" << r.Bottom << " y " << y;
        }
    // The whole picture maps onto itself; a line left of the zoomed part maps left of the view.
    EXPECT_EQ(ParaRetangulo(100, 0, 320, 320), 100);
    EXPECT_EQ(ParaVistaInteira(100, 0, 320, 320), 100);
    // (0 - 32) times 320 / 256 gives -40: a line left of the part lands left of the view.
    EXPECT_EQ(ParaRetangulo(0, 32, 288, 320), -40);
    // 1 times 1.25 is rounded up to 2, and mapping back gives 2 times 0.8 plus 32, which is 33.6,
    // rounded down to 33. The two roundings are what make the round trip exact.
    EXPECT_EQ(ParaRetangulo(33, 32, 288, 320), 2); // 1.25 rounded up
    EXPECT_EQ(ParaVistaInteira(2, 32, 288, 320), 33); // 33.6 rounded down
    // For a rectangle whose top and bottom coincide, the coordinate is returned as it is.
    EXPECT_EQ(ParaRetangulo(5, 5, 5, 320), 5) << "an empty rectangle moves nothing";
}

} // namespace
