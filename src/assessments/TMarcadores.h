#pragma once
// Straight guide lines drawn over a picture that they do not own. A line is "drawn" while it is
// in the collection's drawn list; the owner paints the picture and then the drawn lines in that
// list's order (the last on top), so lines that cross show the colour of the one drawn last.
// Erasing a line from the middle of the list restacks the ones above it, as lines that each
// kept the pixels under them would have to be.
#include <QColor>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TColecaoMarcadores;

class TMarcador
{
public:
    enum Tipo { Horizontal = 10, Vertical = 20 };

    TMarcador(TColecaoMarcadores* colecao, int numero);

    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Tipo() const { return m_tipo; }
    int Comprimento() const { return m_comprimento; }
    int Espessura() const { return m_espessura; }
    QColor Cor() const { return m_cor; }
    int Numero() const { return m_numero; }
    bool Desenhado() const { return m_desenhado; }

    void DesenharMarcador();
    // With Reempilhar a line that is not on top is first brought to the top, so that the lines
    // above it are drawn again over what it leaves.
    void ApagarMarcador(bool Reempilhar = true);

    // -1 keeps that coordinate.
    void AjustarPosicao(int x, int y);
    void AjustarComprimento(int comprimento);
    void AjustarEspessura(int espessura);
    void AjustarTipo(int tipo);
    void AjustarCor(const QColor& cor);

    // The line's pixels: thickness rows (or columns) of length pixels from (x, y).
    void Pinta(QPainter& p) const;
    // Whether (x, y) is within the tolerance of the line (see MarcadorNaPosicao).
    bool Atinge(int x, int y, int tolerancia) const;

private:
    friend class TColecaoMarcadores;
    // Erases, applies the change and draws again when it was drawn; nothing when unchanged.
    template<typename T> void ajusta(T& membro, const T& valor);

    TColecaoMarcadores* m_colecao;
    int m_x = 0;
    int m_y = 0;
    int m_tipo = Horizontal;
    int m_comprimento = 50;
    int m_espessura = 1;
    QColor m_cor = QColor(0, 0, 0);
    int m_numero;
    bool m_desenhado = false;
};

class TColecaoMarcadores
{
public:
    static constexpr int Tolerancia = 5;

    // Repinta is called whenever what the lines cover changes.
    explicit TColecaoMarcadores(std::function<void()> Repinta = {});
    ~TColecaoMarcadores();

    TMarcador* AcrescentarMarcador();
    int Quantidade() const { return int(m_itens.size()); }
    TMarcador* Marcador(int numero) const;

    // The topmost drawn line hit at (x, y), or -1.
    int MarcadorNaPosicao(int x, int y) const;
    void TrazerParaFrente(int numero);
    void ApagarMarcadores();
    // Numbers of the drawn lines in drawing order, the last on top.
    const QList<int>& Desenhados() const { return m_desenhados; }

    // Paints every drawn line in drawing order.
    void Pinta(QPainter& p) const;

private:
    friend class TMarcador;
    void repinta() const;

    std::vector<std::unique_ptr<TMarcador>> m_itens;
    QList<int> m_desenhados;
    std::function<void()> m_repinta;
};
