#pragma once
// The stage graphs of the offline exercise test, without widgets: from the stage arrays to what
// each graph draws (axes, moves and lines, the threshold line), and the stage a drag of the
// threshold line points at. The test form draws these on its line graphs; a printed page can
// draw the same.
#include <QVector>

namespace vo2 {

// What the graphs are drawn from: the stage arrays (by stage index, -1 "not entered"), the last
// stage's number (-1 none) and the threshold's index (-1 none).
struct TDadosEstagios
{
    QVector<float> Tempos;
    QVector<int> FCs;
    QVector<float> Potencias;
    QVector<int> VEs;
    int NumUltimoEstagio = -1;
    int IndiceLimiar = -1;
};

enum TGraficoEstagios { grVETempo, grFCTempo, grPotencia, grVEFC };

struct TFaixa
{
    double Min = 0;
    double Max = 0;
};
// The true smallest and largest of the values entered (not -1) among the first n; a range
// narrower than kVaoMinimo of its size is widened around its middle, so that one stage or equal
// values still give an axis. No value at all: 0 to 1.
TFaixa FaixaDosValores(const QVector<double>& valores, int n);

struct TEixoGrafico
{
    double Origem = 0;
    double Escala = 1; // per division
    int Divisoes = 1;
    double Fim() const { return Origem + Divisoes * Escala; }
};
// A margin of 5 % of the range on each side.
TEixoGrafico EixoDaFaixa(const TFaixa& f, int divisoes);

struct TPassoGrafico
{
    bool Linha = false; // a line from the last point, or only a move
    double X = 0;
    double Y = 0;
};
struct TDesenhoGrafico
{
    TEixoGrafico X, Y;
    QVector<TPassoGrafico> Passos;
    bool TemLimiar = false;
    double XLimiar = 0; // the threshold line, from the Y axis's origin to its end
};
// One graph over the stages 1 to the last stage; the rows after it (recovery) get no line.
// An empty result (no steps) without a last stage. On the screen a stage without VE is bridged
// in the VE graphs; the printed graphs (uneLacunasDeVE false) break there as the others do.
TDesenhoGrafico DesenhoDoGrafico(TGraficoEstagios g, const TDadosEstagios& d, int divisoesX = 5, int divisoesY = 4,
                                 bool uneLacunasDeVE = true);

// The stage a drag of the threshold line at the time t points at: the first whose time is not
// below t (the number of stages when none), kept below the last stage's number.
int IndiceDoArrasto(const QVector<float>& tempos, double t, int numUltimoEstagio);

} // namespace vo2
