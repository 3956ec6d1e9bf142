#pragma once
// The report's bar charts (the perimetry chart and the small evolution charts): a title, bars
// standing at the places 1 to n of the bottom axis, each in its own colour, value marks over
// the bars and, where asked, a value axis with its lines. Plain values in, drawn on any painter,
// so the printed page and a test's picture come from the same drawing.
#include <QColor>
#include <QList>
#include <QString>

class QPainter;
class QRect;

struct TBarra
{
    double Valor = 0;
    QColor Cor;
};

struct TGraficoDeBarras
{
    QString Titulo;        // none: no title line
    QList<TBarra> Barras;  // at the places 1 to n
    bool MostrarValores = false;     // each bar's value above it, "###.##" (nothing for 0)
    bool MostrarEixoDeValores = false; // the value axis on the left, with its lines
};

// The value axis of a set of bars: from 0 (or the lowest value, when below 0) up to a round
// maximum above the highest, in round steps. Values that are all equal, all 0 included, still
// get a span, so a bar never divides by zero.
struct TEixoDeValores
{
    double Minimo = 0;
    double Maximo = 1;
    double Passo = 1;
};
TEixoDeValores EixoDeValores(const QList<TBarra>& Barras);

// Draws the chart into the rectangle. Unidade is the device's pixels per template unit: the
// texts are sized in template units, as the report's panels are.
void DesenhaGraficoDeBarras(QPainter* Canvas, const QRect& Retangulo, const TGraficoDeBarras& Grafico, double Unidade);
