#include "RotulosDeBarras.h"
#include "Formats.h"

#include <QBarSeries>
#include <QBrush>
#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
const QString kNome = QStringLiteral("RotulosDeBarras");
constexpr double kMargem = 2; // between the text and its box
}

TRotulosDeBarras::TRotulosDeBarras(QChart* grafico) : QObject(grafico), m_grafico(grafico)
{
    setObjectName(kNome);
    connect(grafico, &QChart::plotAreaChanged, this, &TRotulosDeBarras::posiciona);
}

TRotulosDeBarras* TRotulosDeBarras::Do(QChart* grafico)
{
    // The only child of that name is the one made here.
    QObject* r = grafico->findChild<QObject*>(kNome, Qt::FindDirectChildrenOnly);
    return r ? static_cast<TRotulosDeBarras*>(r) : new TRotulosDeBarras(grafico);
}

QStringList TRotulosDeBarras::Textos(const QChart* grafico)
{
    QStringList t;
    if (QObject* r = grafico->findChild<QObject*>(kNome, Qt::FindDirectChildrenOnly))
        for (const Rotulo& rotulo : static_cast<const TRotulosDeBarras*>(r)->m_rotulos)
            t << rotulo.texto->text();
    return t;
}

void TRotulosDeBarras::limpa()
{
    for (Rotulo& r : m_rotulos)
        delete r.caixa; // its text with it
    m_rotulos.clear();
}

void TRotulosDeBarras::acrescenta(QBarSeries* serie, int conjunto, int conjuntos, int categoria, double valor, const QString& texto)
{
    auto* caixa = new QGraphicsRectItem(m_grafico);
    caixa->setBrush(Qt::white);
    caixa->setPen(QPen(Qt::gray, 0));
    caixa->setZValue(1000); // over the bars
    auto* item = new QGraphicsSimpleTextItem(texto, caixa);
    item->setPos(kMargem, kMargem / 2);
    const QRectF t = item->boundingRect();
    caixa->setRect(0, 0, t.width() + 2 * kMargem, t.height() + kMargem);
    m_rotulos.append({serie, conjunto, conjuntos, categoria, valor, caixa, item});
}

void TRotulosDeBarras::posicionaDepois()
{
    posiciona();
    QTimer::singleShot(0, this, &TRotulosDeBarras::posiciona);
}

void TRotulosDeBarras::posiciona()
{
    for (const Rotulo& r : m_rotulos) {
        const double largura = r.serie->barWidth();
        const double x = r.categoria - largura / 2 + largura * (r.conjunto + 0.5) / r.conjuntos;
        const QPointF p = m_grafico->mapToPosition(QPointF(x, std::max(0.0, r.valor)), r.serie);
        const QRectF caixa = r.caixa->rect();
        r.caixa->setPos(p.x() - caixa.width() / 2, p.y() - caixa.height() - 2);
        // A value the axis cannot place, or that cannot be written as a figure, has no text.
        r.caixa->setVisible(std::isfinite(r.valor) && !IsUnprintableFigure(r.texto->text()) && std::isfinite(p.x()) &&
                            std::isfinite(p.y()) && m_grafico->plotArea().adjusted(0, 0, 0, 1).contains(p));
    }
    // Bars side by side with close values would put their texts over one another: a text that
    // would cover one already placed goes up above it.
    for (qsizetype i = 1; i < m_rotulos.size(); ++i) {
        QGraphicsRectItem* caixa = m_rotulos[i].caixa;
        if (!caixa->isVisible())
            continue;
        for (bool moveu = true; moveu;) {
            moveu = false;
            const QRectF aqui = caixa->mapRectToParent(caixa->rect());
            for (qsizetype j = 0; j < i && !moveu; ++j) {
                const QGraphicsRectItem* outra = m_rotulos[j].caixa;
                const QRectF ali = outra->mapRectToParent(outra->rect());
                if (outra->isVisible() && aqui.intersects(ali)) {
                    caixa->setPos(caixa->pos().x(), caixa->pos().y() - (aqui.bottom() - ali.top()) - 1);
                    moveu = true;
                }
            }
        }
    }
}
