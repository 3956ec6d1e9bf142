#pragma once
// One picture shown at the size of its view, and zoomed into a rectangle of it step by step,
// down to a source area 5 pixels wide or high. The picture is copied at the view's size, so view
// and picture coordinates agree while the whole picture is shown.
#include <QImage>

#include <functional>

class QPainter;

// Left, top, right and bottom in picture pixels; right and bottom are one past the area.
struct TRetangulo
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRetangulo&) const = default;
};

class TMedidaImagem
{
public:
    enum Estado { Inteira = 2, Ampliada = 3, NoLimite = 4 };
    static constexpr int Limite = 5; // the narrowest source area, in pixels

    // Repinta is called whenever the view must be painted again.
    explicit TMedidaImagem(std::function<void()> Repinta = {});

    // Shows the whole picture stretched to largura x altura; a null picture shows nothing.
    void ExibirImagem(const QImage& Bitmap, int Largura, int Altura);
    // Zooms into the rectangle of the two corners, in view pixels; returns the new state.
    int AmpliarImagem(int x1, int y1, int x2, int y2);
    void RestaurarImagem();
    // Draws the current source rectangle over the whole view (the view's paint event).
    void RedesenharImagem(QPainter& p) const;

    TRetangulo RetanguloZoom() const { return m_fonte; }
    int PegarEstado() const { return m_estado; }
    bool TemImagem() const { return !m_copia.isNull(); }
    int LarguraDaImagem() const { return m_copia.width(); }
    int AlturaDaImagem() const { return m_copia.height(); }

    // The source rectangle that a zoom into (x1, y1)-(x2, y2) gives from the state and source
    // rectangle given, for a picture of largura x altura; *limite tells whether it had to be
    // widened to the limit.
    static TRetangulo RetanguloAmpliado(int x1, int y1, int x2, int y2, int estado, const TRetangulo& fonte, int largura,
                                        int altura, bool* limite);

private:
    void repinta() const;

    QImage m_copia;
    int m_larguraVista = 0;
    int m_alturaVista = 0;
    TRetangulo m_fonte;
    int m_estado = Inteira;
    std::function<void()> m_repinta;
};
