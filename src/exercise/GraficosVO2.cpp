/*
 * Turns stage arrays into drawing steps with no widgets involved. FaixaDosValores finds the range
 * of the entered values, and EixoDaFaixa pads that range into an axis. DesenhoDoGrafico picks the
 * x and y series for the chosen graph, builds both axes, and then lists move and line steps plus
 * the threshold's x. IndiceDoArrasto maps a dragged time back to a stage index. Throughout, -1
 * marks a cell that was not entered: it is left out of ranges and breaks lines.
 */
#include "GraficosVO2.h"

#include <algorithm>
#include <cmath>

namespace vo2 {

namespace {
// The narrowest range an axis shows, as a share of the values' size (one unit at least).
constexpr double kVaoMinimo = 0.1;

// Converts every element to double so the int and float arrays share one path; index i still means
// stage i.
template<typename T> QVector<double> ComoReais(const QVector<T>& v)
{
    QVector<double> r;
    r.reserve(v.size());
    for (const T& x : v)
        r << double(x);
    return r;
}
} // namespace

TFaixa FaixaDosValores(const QVector<double>& valores, int n)
{
    bool algum = false;
    TFaixa f;
    for (int i = 0; i < std::min<qsizetype>(n, valores.size()); ++i) {
        const double v = valores[i];
        if (v == -1)
            continue;
        f.Min = algum ? std::min(f.Min, v) : v;
        f.Max = algum ? std::max(f.Max, v) : v;
        algum = true;
    }
    if (!algum)
        return {0, 1};
    // Example: values 100 and 102 give vao = max(1, 10.2) = 10.2, the middle is 101, and the range
    // becomes 95.9 to 106.1. A single value 5 gives vao = 1, so 4.5 to 5.5.
    const double vao = std::max(1.0, kVaoMinimo * std::max(std::fabs(f.Min), std::fabs(f.Max)));
    if (f.Max - f.Min < vao) {
        const double meio = (f.Min + f.Max) / 2;
        f.Min = meio - vao / 2;
        f.Max = meio + vao / 2;
    }
    return f;
}

TEixoGrafico EixoDaFaixa(const TFaixa& f, int divisoes)
{
    TEixoGrafico e;
    e.Divisoes = std::max(1, divisoes);
    // Example: range 0 to 100 with 4 divisions gives a margin of 5, Origem -5 and Escala 27.5, so
    // Fim() is 105.
    const double margem = (f.Max - f.Min) * 0.05;
    e.Origem = f.Min - margem;
    e.Escala = (f.Max + margem - e.Origem) / e.Divisoes;
    return e;
}

TDesenhoGrafico DesenhoDoGrafico(TGraficoEstagios g, const TDadosEstagios& d, int divisoesX, int divisoesY, bool uneLacunasDeVE)
{
    TDesenhoGrafico r;
    const int n = d.NumUltimoEstagio;
    const QVector<double> tempos = ComoReais(d.Tempos);
    const QVector<double> fcs = ComoReais(d.FCs);
    const QVector<double> ves = ComoReais(d.VEs);
    const QVector<double> potencias = ComoReais(d.Potencias);
    // grVEFC plots VE against FC; every other graph has time on x.
    const QVector<double>& xs = g == grVEFC ? fcs : tempos;
    const QVector<double>& ys = g == grFCTempo ? fcs : g == grPotencia ? potencias : ves;
    // The axes are built before the n check, so a graph with no last stage still gets padded axes.
    r.X = EixoDaFaixa(FaixaDosValores(xs, n), divisoesX);
    r.Y = EixoDaFaixa(FaixaDosValores(ys, n), divisoesY);
    if (n < 1)
        return r;
    const bool olhaParaTras = uneLacunasDeVE && (g == grVETempo || g == grVEFC); // a gap in VE is bridged
    int anterior = -1;
    // Rows past n are visited too; the i < n test below gives them only a move, never a line.
    for (int i = 0; i < ys.size() && i < xs.size(); ++i) {
        if (ys[i] == -1)
            continue;
        // Example with VE at rows 0 and 2 and -1 at row 1: when bridging, row 2 joins row 0;
        // otherwise ys[1] is -1, so row 2 starts with a fresh move.
        const bool temAnterior = olhaParaTras ? anterior >= 0 : i > 0 && ys[i - 1] != -1;
        const int de = olhaParaTras ? anterior : i - 1;
        if (temAnterior && i < n) {
            // Each line is preceded by a move to its start, so every segment stands on its own.
            r.Passos << TPassoGrafico{false, xs[de], ys[de]} << TPassoGrafico{true, xs[i], ys[i]};
        } else {
            r.Passos << TPassoGrafico{false, xs[i], ys[i]};
        }
        anterior = i;
    }
    if (d.IndiceLimiar >= 0 && d.IndiceLimiar < xs.size()) {
        r.TemLimiar = true;
        r.XLimiar = xs[d.IndiceLimiar];
    }
    return r;
}

int IndiceDoArrasto(const QVector<float>& tempos, double t, int numUltimoEstagio)
{
    // Example: times 0, 60, 120 and t = 70 give k = 2; with numUltimoEstagio 2 the result is
    // clamped to 1.
    int k = int(tempos.size());
    for (int i = 0; i < tempos.size(); ++i)
        if (!(tempos[i] < t)) {
            k = i;
            break;
        }
    if (k >= numUltimoEstagio)
        k = numUltimoEstagio - 1;
    return k;
}

} // namespace vo2
