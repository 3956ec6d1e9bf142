/*
 * Turns the online samples into lines on a TdvlGraph. ValorDoPonto is the one place that maps a
 * sample index to the x and y of each of the four graphs and decides whether that sample is drawn.
 * The whole-graph drawer and the latest-segment drawer both go through it, so a full redraw traces
 * the same line as the live updates. AplicaEscala sets the axes before drawing, while CabeEm
 * resizes the divisions without looking at the data.
 */
#include "GraficosOnLine.h"

#include "dvlGraph.h"

namespace online {

bool ValorDoPonto(const TAmostrasOnLine& a, TGrafico grafico, int i, double& x, double& y)
{
    // An index outside 0 to MaxPontos-1 gives no point instead of reading past the arrays. A
    // negative VE marks a sample without measured ventilation and is skipped on the two VE graphs,
    // while power and heart rate are always drawn.
    if (i < 0 || i >= MaxPontos)
        return false;
    switch (grafico) {
    case grVETempo:
        x = a.Tempo[i];
        y = a.VE[i];
        return a.VE[i] >= 0;
    case grPotenciaTempo:
        x = a.Tempo[i];
        y = a.Potencia[i];
        return true;
    case grFCTempo:
        x = a.Tempo[i];
        y = a.FC[i];
        return true;
    case grVEFC:
        x = a.FC[i];
        y = a.VE[i];
        return a.VE[i] >= 0;
    }
    return false;
}

void AplicaEscala(TdvlGraph& g, const TAmostrasOnLine& a, TGrafico grafico)
{
    const TEscalaGrafico e = a.Escala(grafico);
    g.XAxis()->SetOriginValue(e.OrigemX);
    g.XAxis()->SetScalePerDivision(e.EscalaX);
    g.YAxis()->SetOriginValue(0);
    g.YAxis()->SetScalePerDivision(e.EscalaY);
}

void CabeEm(TdvlGraph& g, const QSize& espaco)
{
    TAxis* x = g.XAxis();
    TAxis* y = g.YAxis();
    // Counting at least one division per axis keeps the divisions below from dividing by zero.
    const int nx = qMax(1, x->NumberOfDivisions());
    const int ny = qMax(1, y->NumberOfDivisions());
    // What the control takes besides its plot area, with the numbers of the present scales.
    const int margemX = g.width() - nx * x->DivisionWidth();
    const int margemY = g.height() - ny * y->DivisionWidth();
    x->SetDivisionWidth(qMax(1, (espaco.width() - margemX) / nx));
    y->SetDivisionWidth(qMax(1, (espaco.height() - margemY) / ny));
}

void DesenhaGrafico(TdvlGraph& g, const TAmostrasOnLine& a, TGrafico grafico, const TTraco& traco)
{
    // The control is emptied first. The first drawable point then only moves the pen, so the line
    // does not start from wherever the pen was left.
    g.Refresh();
    AplicaEscala(g, a, grafico);
    g.SetPlotColor(traco.Cor);
    g.SetPenWidth(traco.Largura);
    const int ultimo = a.UltimoPontoDesenhado();
    bool primeiro = true;
    for (int i = 0; i <= ultimo && i < MaxPontos; ++i) {
        double x = 0, y = 0;
        if (!ValorDoPonto(a, grafico, i, x, y))
            continue;
        if (primeiro) {
            g.MoveScaledTo(x, y);
            primeiro = false;
        }
        g.LineScaledTo(x, y);
    }
}

void DesenhaUltimoPonto(TdvlGraph& g, const TAmostrasOnLine& a, TGrafico grafico, const TTraco& traco)
{
    const int i = a.Indice;
    double x = 0, y = 0;
    if (!ValorDoPonto(a, grafico, i, x, y))
        return;
    // The pen starts at the previous point drawn on this graph, or at the point itself.
    double x0 = x, y0 = y;
    // The VE graphs skip samples without ventilation, so their segment starts at the previous
    // sample that has one; the other graphs start at i-1. With no earlier point (-1), x0 and y0
    // stay on the point itself, giving a zero-length segment.
    const int anterior = grafico == grVETempo || grafico == grVEFC ? a.PontoAnteriorComVE(i) : i - 1;
    if (anterior >= 0)
        ValorDoPonto(a, grafico, anterior, x0, y0);
    g.SetPlotColor(traco.Cor);
    g.SetPenWidth(traco.Largura);
    g.MoveScaledTo(x0, y0);
    g.LineScaledTo(x, y);
}

QString RotuloY(TGrafico grafico)
{
    switch (grafico) {
    case grVETempo:
    case grVEFC:
        // QT_TRANSLATE_NOOP only marks the caption for extraction, so the returned text stays the
        // source string.
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VE (l/min)"));
    case grFCTempo:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "FC (bpm)"));
    case grPotenciaTempo:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Potência (w)"));
    }
    return {};
}

QString RotuloX(TGrafico grafico)
{
    return grafico == grVEFC ? QStringLiteral("FC") : QStringLiteral("t");
}

} // namespace online
