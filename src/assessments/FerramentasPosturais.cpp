/*
 * Computes grid line positions for a view of a given size and resolution, the rectangle drawn over
 * it, and the mapping of coordinates between the whole view and that rectangle. Integer results
 * are rounded with the floor and ceiling helpers, so negative coordinates round consistently.
 */
#include "FerramentasPosturais.h"

namespace {

// Integer division rounded down and up, for any signs.
long long divideAbaixo(long long a, long long b)
{
    // C++ division truncates toward zero, so a nonzero remainder with mixed signs needs one step
    // down: -7 / 2 gives -4.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long divideAcima(long long a, long long b)
{
    // The ceiling is the negated floor of the negated dividend: 7 / 2 gives 4.
    return -divideAbaixo(-a, b);
}

QList<int> regra120(int quantas, int inicio, int passo)
{
    QList<int> linhas;
    for (int k = 0; k < quantas; ++k)
        linhas << inicio + k * passo;
    return linhas;
}

} // namespace

TGrade RelayoutDaGrade(int Verticais, int Horizontais, int Largura, int Altura)
{
    TGrade g;
    // For a width of 384 the step is 360 / 6 + 1 = 61, so the lines fall at 9, 70, 131 and onward.
    g.Verticais = regra120(Verticais, 9, (Largura - 24) / 6 + 1);
    g.Horizontais = regra120(Horizontais, 7, (Altura - 19) / 5 + 1);
    return g;
}

TGrade LayoutDaGrade(int Dpi, int Largura, int Altura)
{
    // At 96 dpi the positions are fixed and the sizes are ignored; the lines fall at 7 to 312
    // across and 8 to 232 down.
    if (Dpi == 96) {
        TGrade g;
        for (int k = 0; k < 6; ++k)
            g.Verticais << 7 + 61 * k;
        for (int k = 0; k < 5; ++k)
            g.Horizontais << 8 + 56 * k;
        return g;
    }
    TGrade g = RelayoutDaGrade(7, 6, Largura, Altura);
    g.Prata = Dpi == 120;
    return g;
}

QList<QPoint> RetanguloFixo(QPoint Inicio, int Largura, int Altura)
{
    const int a = Largura / 10;
    // The height is three quarters of a tenth of the view's width: a width of 400 gives 40 by 30,
    // centred on Inicio and shifted 2 pixels.
    const int b = int(a * 0.75);
    QPoint p1(Inicio.x() - a / 2 + 2, Inicio.y() - b / 2 + 2);
    QPoint p2(Inicio.x() + a / 2 + 2, Inicio.y() + b / 2 + 2);
    const auto move = [&](int dx, int dy) {
        p1 += QPoint(dx, dy);
        p2 += QPoint(dx, dy);
    };
    // The rectangle may be larger than a tiny view: then it stays at the view's corner.
    while (p2.x() > Largura && p1.x() > 0)
        move(-1, 0);
    while (p2.y() > Altura && p1.y() > 0)
        move(0, -1);
    while (p1.x() < 0)
        move(1, 0);
    while (p1.y() < 0)
        move(0, 1);
    return {p1, p2};
}

QPoint FimProporcional(QPoint Inicio, QPoint Mouse, QPoint FimAnterior, int Largura, int Altura)
{
    const int d = Mouse.x() - Inicio.x();
    // Only the horizontal mouse distance counts, and it keeps a 4:3 diagonal; an end outside the
    // view keeps the previous end.
    const QPoint fim(Inicio.x() + 4 * d, Inicio.y() + 3 * d);
    if (fim.x() > 0 && fim.x() < Largura && fim.y() > 0 && fim.y() < Altura)
        return fim;
    return FimAnterior;
}

int ParaVistaInteira(int v, int Inicio, int Fim, int Tamanho)
{
    if (Tamanho <= 0)
        return v;
    // Maps a coordinate in 0 to Tamanho onto Inicio to Fim, rounded down. With Inicio 100, Fim 200
    // and Tamanho 400, v = 200 gives 150.
    return int(Inicio + divideAbaixo(static_cast<long long>(v) * (Fim - Inicio), Tamanho));
}

int ParaRetangulo(int v, int Inicio, int Fim, int Tamanho)
{
    if (Fim == Inicio)
        return v;
    // This is the inverse, rounded up: v = 150 gives ceil(50 × 400 / 100) = 200. A zero-width span
    // returns v unchanged.
    return int(divideAcima(static_cast<long long>(v - Inicio) * Tamanho, Fim - Inicio));
}
