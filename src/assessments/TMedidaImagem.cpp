/*
 * Shows a picture scaled to its view, zooms into rectangles selected in view pixels, and paints
 * the chosen part stretched over the whole view. ExibirImagem keeps a scaled copy, and m_fonte
 * holds the part of that copy being shown. AmpliarImagem narrows m_fonte through RetanguloAmpliado
 * and moves between the states Inteira, Ampliada and NoLimite. Once the rectangle had to be
 * widened to the minimum size it stays at NoLimite until restored. Each change calls the Repinta
 * callback.
 */
#include "TMedidaImagem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TMedidaImagem::TMedidaImagem(std::function<void()> Repinta) : m_repinta(std::move(Repinta))
{
}

void TMedidaImagem::ExibirImagem(const QImage& Bitmap, int Largura, int Altura)
{
    if (m_estado != Inteira)
        RestaurarImagem();
    // The copy has the view's size, so in the whole state view and picture pixels coincide; a null
    // picture or a non-positive size leaves an empty copy.
    m_copia = Bitmap.isNull() || Largura <= 0 || Altura <= 0
                  ? QImage()
                  : Bitmap.scaled(Largura, Altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    m_larguraVista = Largura;
    m_alturaVista = Altura;
    m_fonte = {0, 0, m_copia.width(), m_copia.height()};
    m_estado = Inteira;
    repinta();
}

TRetangulo TMedidaImagem::RetanguloAmpliado(int x1, int y1, int x2, int y2, int estado, const TRetangulo& fonte,
                                            int largura, int altura, bool* limite)
{
    TRetangulo r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    // A click, or a rectangle too small to mean one: the middle 80 % of what is shown.
    if (r.Right - r.Left < Limite && r.Bottom - r.Top < Limite) {
        // Example: a view 400 wide gives Left = 200 - 160 = 40 and Right = 360.
        r.Left = int(largura / 2 - 0.4 * largura);
        r.Right = int(largura / 2 + 0.4 * largura);
        r.Top = int(altura / 2 - 0.4 * altura);
        r.Bottom = int(altura / 2 + 0.4 * altura);
    }
    if (estado == Ampliada && largura > 0 && altura > 0) {
        // View pixels over the part already zoomed.
        const auto mapeia = [](int v, int inicio, int fim, int tamanho) {
            // Example: a zoomed part from 100 to 300 in a view 400 wide maps view x = 40 to 100 +
            // floor(40 * 200 / 400) = 120.
            return int(inicio + std::floor(double(v) * (fim - inicio) / tamanho));
        };
        r.Left = mapeia(r.Left, fonte.Left, fonte.Right, largura);
        r.Right = mapeia(r.Right, fonte.Left, fonte.Right, largura);
        r.Top = mapeia(r.Top, fonte.Top, fonte.Bottom, altura);
        r.Bottom = mapeia(r.Bottom, fonte.Top, fonte.Bottom, altura);
    }
    // Widened to the limit when zoomed; on the whole picture only a rectangle without width or
    // height, which has nothing to show and nothing to map the guide lines through. Kept inside
    // the picture.
    *limite = false;
    const bool alargar = estado == Ampliada || r.Right == r.Left || r.Bottom == r.Top;
    const auto alarga = [limite, alargar](int& inicio, int& fim, int tamanho) {
        // Each step grows the end by one and moves the start back while it is above 0; any
        // widening reports the limit, which AmpliarImagem turns into NoLimite.
        while (alargar && fim - inicio < Limite) {
            ++fim;
            if (inicio > 0)
                --inicio;
            *limite = true;
        }
        // A rectangle past the far edge is moved back inside, but only when the picture is at
        // least Limite wide or high.
        if (fim > tamanho && tamanho >= Limite) {
            inicio = std::max(0, inicio - (fim - tamanho));
            fim = tamanho;
        }
    };
    alarga(r.Left, r.Right, largura);
    alarga(r.Top, r.Bottom, altura);
    return r;
}

int TMedidaImagem::AmpliarImagem(int x1, int y1, int x2, int y2)
{
    // At the limit no further zoom is made, and the rectangle shown stays as it is.
    if (m_estado == NoLimite)
        return NoLimite;
    bool limite = false;
    m_fonte = RetanguloAmpliado(x1, y1, x2, y2, m_estado, m_fonte, m_copia.width(), m_copia.height(), &limite);
    m_estado = limite ? NoLimite : Ampliada;
    repinta();
    return m_estado;
}

void TMedidaImagem::RestaurarImagem()
{
    if (m_estado == Inteira)
        return;
    m_fonte = {0, 0, m_copia.width(), m_copia.height()};
    m_estado = Inteira;
    repinta();
}

// Draws only the m_fonte part of the copy, stretched over the whole view with smoothing; the
// painter state is saved and restored, so the caller's settings are unchanged.
void TMedidaImagem::RedesenharImagem(QPainter& p) const
{
    if (m_copia.isNull())
        return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(0, 0, m_larguraVista, m_alturaVista), m_copia,
                QRectF(m_fonte.Left, m_fonte.Top, m_fonte.Right - m_fonte.Left, m_fonte.Bottom - m_fonte.Top));
    p.restore();
}

void TMedidaImagem::repinta() const
{
    if (m_repinta)
        m_repinta();
}
