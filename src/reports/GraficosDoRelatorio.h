#pragma once
// The report's charts, drawn into a rectangle of the printer's canvas from the same models the
// screen draws from: the body composition charts (a Qt chart laid out at screen scale and
// rendered into the rectangle, in the print colours, patterns or gradients of the
// configuration) and the exercise test's stage graphs (the line graph of the test form).
#include "GraficosComposicao.h"
#include "GraficosVO2.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <array>

class QChart;
class QPainter;

namespace relatorio {

// How the bars and slices are filled: with Hachurado each series (or slice) in turn takes the
// next of the patterns, in its colour; otherwise the colour, in a gradient with Gradiente.
struct TPreenchimento
{
    bool Hachurado = false;
    bool Gradiente = true;
    QList<Qt::BrushStyle> Padroes;
};

// A place marker of the template (template units) as the screen would show it: the size a chart
// is laid out in before it is drawn, scaled, into the printed rectangle.
QSize TamanhoNaTela(const QSize& TamanhoNoModelo);

// Copies of the model's series in the colours given (one per series; every point takes it).
template<size_t N>
std::array<Composicao::TSerie, N> ComCores(std::array<Composicao::TSerie, N> Series, const std::array<QColor, N>& Cores)
{
    for (size_t i = 0; i < N; ++i)
        for (Composicao::TPonto& p : Series[i].Pontos)
            p.Cor = Cores[i];
    return Series;
}

// The composition chart (pie or bars).
void ImprimeComposicao(QPainter* Canvas, const QRect& Retangulo, const QSize& TamanhoNaTela,
                       const std::array<Composicao::TSerie, 5>& Series, int TipoGrafico, const TPreenchimento& Preenchimento);
void ImprimeEvolucao(QPainter* Canvas, const QRect& Retangulo, const QSize& TamanhoNaTela, const std::array<Composicao::TSerie, 3>& Series,
                     const TPreenchimento& Preenchimento);
void ImprimeProjecao(QPainter* Canvas, const QRect& Retangulo, const QSize& TamanhoNaTela, const std::array<Composicao::TSerie, 3>& Series,
                     const QStringList& Categorias, const TPreenchimento& Preenchimento);

// The brush of the i-th bar series or slice.
QBrush Pincel(const QColor& Cor, int i, const TPreenchimento& Preenchimento);

// A stage graph: axes with their labels and decimals, the steps in green, the threshold as a
// blue dashed line from the Y axis's origin to its end.
struct TEixoImpresso
{
    QString Rotulo;
    int Decimais = 1;
};
void ImprimeGraficoEstagios(QPainter* Canvas, const QRect& Retangulo, const QSize& TamanhoNaTela, const vo2::TDesenhoGrafico& Desenho,
                            const TEixoImpresso& X, const TEixoImpresso& Y);

} // namespace relatorio
