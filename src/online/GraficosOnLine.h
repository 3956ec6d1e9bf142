#pragma once
// The four graphs of the online test drawn from the samples (TAmostrasOnLine) on a TdvlGraph:
// a whole graph, or the segment of the latest point. Whoever shows the samples (the test form,
// a later redraw) draws through these, so the pictures always agree with the model.
#include "AmostrasOnLine.h"

#include <QColor>
#include <QSize>
#include <QString>

class TdvlGraph;

namespace online {

// The pen of a graph.
struct TTraco
{
    QColor Cor;
    int Largura = 1;
};

// The axis scales and origin of the graph's quantity.
void AplicaEscala(TdvlGraph& g, const TAmostrasOnLine& a, TGrafico grafico);
// Empties the control and draws every point up to the last one drawn (points without a
// measured ventilation are passed over on the ventilation graphs).
void DesenhaGrafico(TdvlGraph& g, const TAmostrasOnLine& a, TGrafico grafico, const TTraco& traco);
// The segment that ends at the current point; nothing for a ventilation graph while no
// ventilation is known.
void DesenhaUltimoPonto(TdvlGraph& g, const TAmostrasOnLine& a, TGrafico grafico, const TTraco& traco);

// Sizes a graph's divisions so that the whole control, numbers and margins included, takes the
// space it was given at its present scales (the control sizes itself from its divisions).
void CabeEm(TdvlGraph& g, const QSize& espaco);

// The x value of point i on a graph (time, or heart rate on the ventilation-heart-rate graph)
// and its y value; false when the point is not drawn on that graph.
bool ValorDoPonto(const TAmostrasOnLine& a, TGrafico grafico, int i, double& x, double& y);

// The axis captions of the quantity (Portuguese sources).
QString RotuloY(TGrafico grafico);
QString RotuloX(TGrafico grafico);

} // namespace online
