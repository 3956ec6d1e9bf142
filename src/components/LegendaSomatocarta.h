#pragma once
// TLegendaSomatocarta: the legend box of a somatochart. One line per plotted point: the point's
// mark in its colour and shape, then its description, optionally after its coordinates. It draws
// on its chart's canvas (the printer's while printed) and tells the chart when the chart must
// redraw the background it uncovered.
#include <QColor>
#include <QString>
#include <functional>

class QFont;
class QPainter;
class QPaintDevice;
class TColecaoDePontos;
class TSomatocarta;

class TLegendaSomatocarta
{
public:
    explicit TLegendaSomatocarta(TSomatocarta* carta);

    std::function<void(TLegendaSomatocarta*)> OnFundoPrecisaRepaint;

    bool Visivel() const { return m_visivel; }
    void AjustarFbVisivel(bool v);
    bool MostrarCoord() const { return m_mostrarCoord; }
    void AjustarFbMostrarCoord(bool v);
    int CoordIniX() const { return m_x; }
    void AjustarCoordIniX(int v);
    int CoordIniY() const { return m_y; }
    void AjustarCoordIniY(int v);
    int OffsetBorda() const { return m_borda; }
    void AjustarOffsetBorda(int v);
    int LargDaPaginaNaTela() const { return m_largPagina; }
    void AjustarLargDaPaginaNaTela(int v) { m_largPagina = v; }
    QColor CorDaBorda() const { return m_corBorda; }
    void AjustarFcCorDaBorda(const QColor& c);
    QColor CorDeFundo() const { return m_corFundo; }
    void AjustarFcCorDeFundo(const QColor& c);
    QColor CorDaFonte() const { return m_corFonte; }
    void AjustarFcCorDaFonte(const QColor& c);
    int TamDaFonte() const { return m_tamFonte; }
    void AjustarTamDaFonte(int v);
    QString NomeDaFonte() const { return m_nomeFonte; }
    void AjustarNomeDaFonte(const QString& v);

    // The computed size, in device pixels of the canvas it was computed for.
    int Largura() const { return m_largura; }
    int AlturaLegenda() const { return m_altura; }
    // The text of a point's line.
    QString TextoDoPonto(int indice) const;

    void CalcularTamanho();
    void PlotarLegenda(bool recalcular);
    void ApagarLegenda();
    // Prints the legend on the program's printer while a job runs: at (x, y) in millimetres from
    // the sheet's corner with unidade 10, in page units otherwise; -1 keeps that coordinate.
    void ImprimirLegenda(int x, int y, int unidade);

private:
    QFont fonte() const;
    QPaintDevice* dispositivo() const;
    void pedeFundo();

    TSomatocarta* m_carta;
    bool m_visivel = true;
    bool m_mostrarCoord = true;
    int m_x = 250;
    int m_y = 5;
    int m_borda = 5;
    int m_tamFonte = 8;
    int m_largPagina = 504;
    double m_s = 1.0;
    QColor m_corBorda;   // none
    QColor m_corFundo;   // none
    QColor m_corFonte = Qt::black;
    QString m_nomeFonte = QStringLiteral("Times New Roman");
    static constexpr int kVao = 3; // between mark and text, in page units
    int m_largura = 0;
    int m_altura = 0;
};
