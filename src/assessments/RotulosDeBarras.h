#pragma once
// The value marks of a bar chart: each value's text on a white box over its bar, kept in place as
// the chart lays out its plot area again (a resize, a page of a report).
#include <QList>
#include <QObject>
#include <QStringList>

class QBarSeries;
class QChart;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

class TRotulosDeBarras : public QObject
{
public:
    // The chart's marks, made on first use and gone with the chart.
    static TRotulosDeBarras* Do(QChart* grafico);
    // The texts of the chart's marks in the order they were added; none when it has no marks.
    static QStringList Textos(const QChart* grafico);

    void limpa();
    // A mark over the bar of set conjunto (of conjuntos side by side) at category categoria.
    void acrescenta(QBarSeries* serie, int conjunto, int conjuntos, int categoria, double valor, const QString& texto);
    // In place now, and again once the chart has laid out what was just drawn.
    void posicionaDepois();
    void posiciona();

private:
    explicit TRotulosDeBarras(QChart* grafico);

    struct Rotulo
    {
        QBarSeries* serie;
        int conjunto, conjuntos, categoria;
        double valor;
        QGraphicsRectItem* caixa;
        QGraphicsSimpleTextItem* texto;
    };
    QChart* m_grafico;
    QList<Rotulo> m_rotulos;
};
