#pragma once
// TSomatocarta: the Heath-Carter somatochart. The curved triangle of three arcs (endomorphy at the
// lower left, mesomorphy at the top, ectomorphy at the lower right), optional X and Y axes with
// their scales and inner lines, a picture or a word at each corner, the plotted points and a
// legend (TLegendaSomatocarta). Drawn on screen at scale 1 in page units (screen pixels), and on
// the program's printer while a job runs, at a given place of the page.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPainter;
class TLegendaSomatocarta;
class TColecaoDePontos;

class TPonto
{
public:
    double X = 0;
    double Y = 0;
    int Forma = 0;   // 0 filled circle, 1 cross; others draw no mark
    int Tamanho = 0; // half the mark's size, in page units
    QColor Cor = QColor(0, 0, 0);
    QString Descricao;
};

class TColecaoDePontos
{
public:
    using Notificacao = std::function<void(TColecaoDePontos*)>;
    // Told after each change: a point added, changed, deleted, all cleared.
    Notificacao OnAdicionado, OnAlterado, OnExcluido, OnLimpo;

    // EditarPonto keeps the colour given as ManterCor, the shape and size given as -1 and an
    // empty description.
    static QColor ManterCor() { return QColor(); }

    int Count() const { return int(m_pontos.size()); }
    const TPonto& PegarPonto(int indice) const { return m_pontos.at(indice); }
    void AcrescentarPonto(double X, double Y, const QColor& Cor, int Forma, int Tamanho, const QString& Descricao);
    void EditarPonto(int indice, double X, double Y, const QColor& Cor, int Forma, int Tamanho, const QString& Descricao);
    void ExcluirPonto(int indice);
    void LimparPontos();

private:
    QList<TPonto> m_pontos;
};

// The corner pictures: built in, or replaced by the user's.
class TFigurasSomatocarta
{
public:
    TFigurasSomatocarta();
    std::function<void()> OnMudou;

    const QImage& FiguraEndo() const { return m_endo; }
    const QImage& FiguraMeso() const { return m_meso; }
    const QImage& FiguraEcto() const { return m_ecto; }
    void AjustarFiguraEndo(const QImage& figura);
    void AjustarFiguraMeso(const QImage& figura);
    void AjustarFiguraEcto(const QImage& figura);
    void RestaurarFiguraEndo();
    void RestaurarFiguraMeso();
    void RestaurarFiguraEcto();

private:
    void mudou();
    QImage m_endo, m_meso, m_ecto;
};

class TSomatocarta : public QWidget
{
    Q_OBJECT
public:
    explicit TSomatocarta(QWidget* parent = nullptr);
    ~TSomatocarta() override;

    // Geometry, in page units of the chart (see the setters for what recomputes it).
    int UnidadeBase() const { return m_u; }
    int Margem() const { return m_m; }
    int EspacoDosEixos() const { return m_e; }
    int Lado() const { return m_L; }
    double Altura() const { return m_H; }
    QPoint VerticeMeso() const;  // T, the top
    QPoint VerticeEndo() const;  // A, lower left
    QPoint VerticeEcto() const;  // B, lower right
    QPoint PosicaoDoPonto(double X, double Y) const; // where a somatotype point is drawn
    // Where the words of the corners are written when no pictures are shown (0 ENDO, 1 MESO,
    // 2 ECTO), and the boxes of the axes' labels (the X scale, then the Y scale), in page units.
    QRect RetanguloDaPalavra(int canto) const;
    QList<QRect> RetangulosDosRotulosDosEixos() const;

    double OffsetCartaMultiplicador() const { return m_multiplicador; }
    void AjustarFdOffsetCartaMultiplicador(double v); // ignored below 0 or above 5
    int LargDaPaginaNaTela() const { return m_largPagina; }
    void AjustarLargDaPaginaNaTela(int v);
    int TamanhoDaCarta() const { return m_tamanho; }
    void AjustarTamanhoDaCarta(int v);
    int TamanhoDaCartaMM() const { return m_tamanhoMM; }
    void AjustarTamanhoDaCartaMM(int v);
    bool MostrarEixos() const { return m_mostrarEixos; }
    void AjustarFbMostrarEixos(bool v);
    bool MostrarCoord() const { return m_mostrarCoord; }
    void AjustarFbMostrarCoord(bool v);
    bool MostrarLinhasInternas() const { return m_linhasInternas; }
    void AjustarFbMostrarLinhasInternas(bool v);
    bool MostrarFiguras() const { return m_mostrarFiguras; }
    void AjustarFbMostrarFiguras(bool v);
    QColor CorDeFundo() const { return m_corFundo; }
    void AjustarFcCorDeFundo(const QColor& c);
    QColor CorDosEixos() const { return m_corEixos; }
    void AjustarFcCorDosEixos(const QColor& c);
    QColor CorDaFonte() const { return m_corFonte; }
    void AjustarFcCorDaFonte(const QColor& c);
    QColor CorDaCarta() const { return m_corCarta; }
    void AjustarFcCorDaCarta(const QColor& c);
    QColor CorDaBorda() const { return m_corBorda; }
    void AjustarFcCorDaBorda(const QColor& c);

    TColecaoDePontos* Pontos() const { return m_pontos.get(); }
    TLegendaSomatocarta* Legenda() const { return m_legenda.get(); }
    TFigurasSomatocarta* Figuras() const { return m_figuras.get(); }

    // Prints the chart on the program's printer while a job runs (nothing otherwise): x and y in
    // millimetres from the sheet's corner when unidade is 10, in page units otherwise.
    void ImprimirSomatocarta(int x, int y, int unidade);

    // The drawing steps, on the canvas in use (the screen's while painting, the printer's while
    // printing).
    void PlotarSomatocarta();
    void PlotarEixos();
    void PlotarPonto(const TPonto& ponto);
    void PlotarFiguraEndo();
    void PlotarFiguraMeso();
    void PlotarFiguraEcto();

    // Page units and millimetres of the printed page: the width of the current printer's page,
    // or 210 mm without one.
    static double LarguraDaPaginaMM();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TLegendaSomatocarta;
    void DepoisAjusteTamanhoDaCarta();
    void OnPontoAdicionado();
    void OnFPontosAlterado();
    void OnRepaintDevidoLegenda();
    QPoint dev(double x, double y) const; // chart units -> device pixels of the canvas in use
    int devLen(double v) const;
    QFont fonte() const;
    QFont fonteDeAltura(int pixels) const;
    QRect rotuloX(int n) const; // the box of the X scale's label n (0 to 12), page units
    QRect rotuloY(int k) const; // the box of the Y scale's label k (0 to 9), page units
    void plotarFigura(const QImage& figura, double l, double t, double r, double b);

    int m_L = 0;
    double m_H = 0;
    int m_u = 0;
    double m_multiplicador = 2.5;
    QColor m_corFundo = Qt::white;
    QColor m_corEixos = Qt::black;
    QColor m_corFonte = Qt::blue;
    QColor m_corCarta = Qt::red;
    QColor m_corBorda = Qt::red;
    bool m_mostrarEixos = true;
    bool m_mostrarCoord = true;
    bool m_linhasInternas = true;
    int m_m = 0;
    int m_e = 0;
    int m_largPagina = 504;
    int m_tamanho = 300;
    int m_tamanhoMM = 79;
    int m_ox = 0;
    int m_oy = 0;
    double m_s = 1.0;
    std::unique_ptr<TColecaoDePontos> m_pontos;
    std::unique_ptr<TLegendaSomatocarta> m_legenda;
    bool m_mostrarFiguras = true;
    std::unique_ptr<TFigurasSomatocarta> m_figuras;
    QPainter* m_canvas = nullptr;
};
