/*
 * Draws the body composition charts and the exercise test's stage graph into rectangles of a
 * painter, stretching chart objects built at screen size onto the target. Qt charts go through
 * Renderiza: a QChart held by a scene is sized in screen pixels, filled by a callback, laid out
 * and rendered into the rectangle. Before rendering, PintaBarras or the pie code replaces its
 * brushes with those that Pincel builds from the fill settings. The stage graph instead configures
 * a hidden TdvlGraph widget, fits its division widths to the wanted size and paints it through a
 * scaled painter.
 */
#include "GraficosDoRelatorio.h"

#include "dvlGraph.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>

#include <cmath>
#include <functional>

namespace relatorio {

namespace {

// A template unit is 210/504 mm; a screen pixel 25.4/96 mm.
constexpr double kPixelsPorUnidade = 96.0 * 210.0 / (504.0 * 25.4);

// The chart laid out at screen scale, then drawn into the rectangle: texts stay texts.
void Renderiza(QPainter* Canvas, const QRect& Retangulo, const QSize& Tamanho, const std::function<void(QChart*)>& Desenha)
{
    if (!Canvas || Retangulo.isEmpty() || Tamanho.isEmpty())
        return;
    // The scene owns the chart once it is added and deletes it when the function returns.
    QGraphicsScene cena;
    auto* grafico = new QChart;
    cena.addItem(grafico);
    grafico->setBackgroundRoundness(0);
    grafico->setMargins(QMargins(2, 2, 2, 2));
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->setGeometry(QRectF(QPointF(0, 0), QSizeF(Tamanho)));
    Desenha(grafico);
    // Laid out now, and the texts on the bars placed on the laid-out plot.
    if (grafico->layout())
        grafico->layout()->activate();
    grafico->setGeometry(QRectF(QPointF(0, 0), QSizeF(Tamanho)));
    Canvas->save();
    Canvas->setRenderHint(QPainter::Antialiasing);
    // The scene's area of size Tamanho is stretched onto the rectangle without keeping the aspect
    // ratio. Save and restore keep the antialiasing hint off the caller's painter.
    cena.render(Canvas, QRectF(Retangulo), QRectF(QPointF(0, 0), QSizeF(Tamanho)), Qt::IgnoreAspectRatio);
    Canvas->restore();
}

void PintaBarras(QChart* grafico, const TPreenchimento& p)
{
    for (QAbstractSeries* s : grafico->series())
        if (auto* barras = qobject_cast<QBarSeries*>(s)) {
            int i = 0;
            for (QBarSet* set : barras->barSets()) {
                // A gradient from Pincel ends in the base colour, so its last stop gives that
                // colour back, and a flat brush carries it directly. The count restarts at 0 for
                // each bar series.
                const QColor cor = set->brush().gradient() && !set->brush().gradient()->stops().isEmpty()
                                       ? set->brush().gradient()->stops().last().second
                                       : set->brush().color();
                set->setBrush(Pincel(cor, i++, p));
            }
        }
}

} // namespace

QSize TamanhoNaTela(const QSize& TamanhoNoModelo)
{
    return QSize(int(std::lround(TamanhoNoModelo.width() * kPixelsPorUnidade)), int(std::lround(TamanhoNoModelo.height() * kPixelsPorUnidade)));
}

QBrush Pincel(const QColor& Cor, int i, const TPreenchimento& p)
{
    if (p.Hachurado)
        return QBrush(Cor, i >= 0 && i < p.Padroes.size() ? p.Padroes[i] : Qt::SolidPattern);
    if (!p.Gradiente)
        return QBrush(Cor);
    // In object mode the gradient spans each filled shape's own box: lighter(150) at the left
    // edge, the colour itself at the right.
    QLinearGradient g(0, 0, 1, 0);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, Cor.lighter(150));
    g.setColorAt(1, Cor);
    return QBrush(g);
}

void ImprimeComposicao(QPainter* Canvas, const QRect& Retangulo, const QSize& Tamanho, const std::array<Composicao::TSerie, 5>& Series,
                       int TipoGrafico, const TPreenchimento& Preenchimento)
{
    Renderiza(Canvas, Retangulo, Tamanho, [&](QChart* g) {
        Composicao::DesenhaComposicao(g, Series, TipoGrafico);
        // Any type other than 1 only has its bar sets repainted. For type 1, the first pie series
        // found is restyled and the loop stops there.
        if (TipoGrafico != 1) {
            PintaBarras(g, Preenchimento);
            return;
        }
        for (QAbstractSeries* s : g->series())
            if (auto* pizza = qobject_cast<QPieSeries*>(s)) {
                const QList<QPieSlice*> fatias = pizza->slices();
                for (int i = 0; i < fatias.size(); ++i) {
                    // The slices take flat colours or patterns: a gradient has no direction on a pie.
                    TPreenchimento plano = Preenchimento;
                    plano.Gradiente = false;
                    fatias[i]->setBrush(Pincel(fatias[i]->brush().color(), i, plano));
                    fatias[i]->setLabelColor(Qt::black);
                }
                // A patterned pie stands on a silver shadow: a disc of its size below and to the
                // right, drawn first.
                if (Preenchimento.Hachurado && !fatias.isEmpty()) {
                    auto* sombra = new QPieSeries;
                    QPieSlice* disco = sombra->append(QString(), 1);
                    disco->setBrush(QColor(192, 192, 192));
                    disco->setPen(Qt::NoPen);
                    sombra->setPieSize(pizza->pieSize());
                    sombra->setHorizontalPosition(pizza->horizontalPosition() + 0.025);
                    sombra->setVerticalPosition(pizza->verticalPosition() + 0.035);
                    // Removing and re-adding the pie puts it after the shadow, so the shadow is
                    // painted first, underneath. The shadow is a single slice of value 1, which
                    // makes a full disc.
                    g->removeSeries(pizza);
                    g->addSeries(sombra);
                    g->addSeries(pizza);
                }
                break;
            }
    });
}

void ImprimeEvolucao(QPainter* Canvas, const QRect& Retangulo, const QSize& Tamanho, const std::array<Composicao::TSerie, 3>& Series,
                     const TPreenchimento& Preenchimento)
{
    Renderiza(Canvas, Retangulo, Tamanho, [&](QChart* g) {
        Composicao::DesenhaEvolucao(g, Series);
        PintaBarras(g, Preenchimento);
    });
}

void ImprimeProjecao(QPainter* Canvas, const QRect& Retangulo, const QSize& Tamanho, const std::array<Composicao::TSerie, 3>& Series,
                     const QStringList& Categorias, const TPreenchimento& Preenchimento)
{
    Renderiza(Canvas, Retangulo, Tamanho, [&](QChart* g) {
        Composicao::DesenhaProjecao(g, Series, Categorias);
        // The legend is the panel's own.
        g->legend()->hide();
        PintaBarras(g, Preenchimento);
    });
}

void ImprimeGraficoEstagios(QPainter* Canvas, const QRect& Retangulo, const QSize& Tamanho, const vo2::TDesenhoGrafico& d,
                            const TEixoImpresso& X, const TEixoImpresso& Y)
{
    if (!Canvas || Retangulo.isEmpty() || Tamanho.isEmpty())
        return;
    TdvlGraph g;
    // The graph widget is never shown and is painted straight onto the canvas.
    g.setAttribute(Qt::WA_DontShowOnScreen);
    g.SetBorder(false);
    g.SetColor(Qt::white);
    g.SetPlotAreaColor(Qt::white);
    g.SetTitle(QString());
    g.SetMajorGrid(true);
    g.SetMajorGridColor(QColor(192, 192, 192));
    g.SetMinorGrid(true);
    g.SetMinorGridColor(QColor(228, 228, 228));
    g.SetMinorXGridDivisions(5);
    g.SetMinorYGridDivisions(5);
    g.SetSecondYaxis(false);
    QFont numeros(QStringLiteral("Arial"));
    numeros.setPixelSize(10);
    QFont rotulos(QStringLiteral("Arial"));
    rotulos.setPixelSize(11);
    rotulos.setBold(true);
    // Both axes get the same setup: divisions, origin and scale from the drawing's ranges, label
    // and decimals from the printed axis, and a 40-pixel division width that is used to measure
    // the margins.
    const std::pair<TAxis*, const TEixoImpresso*> eixos[] = {{g.XAxis(), &X}, {g.YAxis(), &Y}};
    const vo2::TEixoGrafico* faixas[] = {&d.X, &d.Y};
    for (int i = 0; i < 2; ++i) {
        TAxis* e = eixos[i].first;
        e->SetNumberOfDivisions(faixas[i]->Divisoes);
        e->SetOriginValue(faixas[i]->Origem);
        e->SetScalePerDivision(faixas[i]->Escala);
        e->SetNumberOfDecimals(eixos[i].second->Decimais);
        e->SetFont(numeros);
        e->SetFontColor(QColor(0, 128, 128));
        e->SetLabelFont(rotulos);
        e->SetAxisLabel(eixos[i].second->Rotulo);
        e->SetDivisionWidth(40);
    }
    g.YAxis()->SetLabelFontColor(QColor(0, 0, 128));
    // The plot fills the rectangle: the division widths take what the margins leave.
    const QSize margens(g.width() - g.XAxis()->NumberOfDivisions() * 40, g.height() - g.YAxis()->NumberOfDivisions() * 40);
    g.XAxis()->SetDivisionWidth(std::max(1, (Tamanho.width() - margens.width()) / g.XAxis()->NumberOfDivisions()));
    g.YAxis()->SetDivisionWidth(std::max(1, (Tamanho.height() - margens.height()) / g.YAxis()->NumberOfDivisions()));

    g.Clear();
    g.SetPlotColor(QColor(0, 128, 0));
    g.SetPenWidth(2);
    g.SetPenStyle(TdvlGraph::psSolid);
    // Steps are drawn in order. A step with Linha draws from the previous point; the others only
    // move the pen, so separate stretches stay apart.
    for (const vo2::TPassoGrafico& passo : d.Passos) {
        if (passo.Linha)
            g.LineScaledTo(passo.X, passo.Y);
        else
            g.MoveScaledTo(passo.X, passo.Y);
    }
    if (d.TemLimiar) {
        g.SetPenWidth(3);
        g.SetPenStyle(TdvlGraph::psDash);
        g.SetPlotColor(Qt::blue);
        g.MoveScaledTo(d.XLimiar, d.Y.Origem);
        g.LineScaledTo(d.XLimiar, d.Y.Fim());
    }
    const QSize tamanho = g.size();
    Canvas->save();
    Canvas->translate(Retangulo.topLeft());
    // The widget's final size, after integer division widths, is stretched exactly onto the
    // rectangle. Restore undoes the translation and the scaling.
    Canvas->scale(double(Retangulo.width()) / tamanho.width(), double(Retangulo.height()) / tamanho.height());
    g.PaintTo(*Canvas);
    Canvas->restore();
}

} // namespace relatorio
