/*
 * Keeps numbered guide lines and a drawing order that decides which line appears on top and which
 * one a click hits. TMarcador holds one line's geometry and colour and records its place in the
 * collection's drawn list, which the collection's Pinta paints from first to last. Every change of
 * a drawn line removes it from the list and appends it again, so the changed line ends on top. The
 * Repinta callback runs after each change so the owner repaints.
 */
#include "TMarcadores.h"

#include <QPainter>

#include <cstdlib>

TMarcador::TMarcador(TColecaoMarcadores* colecao, int numero) : m_colecao(colecao), m_numero(numero)
{
}

// Drawing appends the line's number to the top of the order; drawing a line that is already drawn
// does nothing.
void TMarcador::DesenharMarcador()
{
    if (m_desenhado)
        return;
    m_colecao->m_desenhados.append(m_numero);
    m_desenhado = true;
    m_colecao->repinta();
}

void TMarcador::ApagarMarcador(bool Reempilhar)
{
    if (!m_desenhado)
        return;
    // Bringing the line to the top first restacks the lines above it before it is removed; without
    // Reempilhar it is simply taken out of the list.
    if (Reempilhar && m_colecao->m_desenhados.last() != m_numero)
        m_colecao->TrazerParaFrente(m_numero);
    m_colecao->m_desenhados.removeOne(m_numero);
    m_desenhado = false;
    m_colecao->repinta();
}

// The drawn state is saved before erasing because ApagarMarcador clears it; a drawn line is
// redrawn on top, and Repinta runs twice, once for the erase and once for the draw.
template<typename T> void TMarcador::ajusta(T& membro, const T& valor)
{
    if (membro == valor)
        return;
    const bool desenhado = m_desenhado;
    ApagarMarcador(true);
    membro = valor;
    if (desenhado)
        DesenharMarcador();
}

void TMarcador::AjustarPosicao(int x, int y)
{
    // Because -1 means keep, neither coordinate can be set to -1.
    if (x != -1)
        ajusta(m_x, x);
    if (y != -1)
        ajusta(m_y, y);
}

void TMarcador::AjustarComprimento(int comprimento)
{
    ajusta(m_comprimento, comprimento);
}

void TMarcador::AjustarEspessura(int espessura)
{
    ajusta(m_espessura, espessura);
}

void TMarcador::AjustarTipo(int tipo)
{
    ajusta(m_tipo, tipo);
}

void TMarcador::AjustarCor(const QColor& cor)
{
    ajusta(m_cor, cor);
}

void TMarcador::Pinta(QPainter& p) const
{
    // A line with zero or negative length or thickness paints nothing; any type other than
    // Horizontal paints as vertical.
    if (m_comprimento <= 0 || m_espessura <= 0)
        return;
    if (m_tipo == Horizontal)
        p.fillRect(m_x, m_y, m_comprimento, m_espessura, m_cor);
    else
        p.fillRect(m_x, m_y, m_espessura, m_comprimento, m_cor);
}

bool TMarcador::Atinge(int x, int y, int tolerancia) const
{
    // Within the tolerance of the first and of the last row, all along, and that far beyond
    // each end.
    int d, ao;
    if (m_tipo == Horizontal) {
        d = y - m_y;
        ao = x;
        if (!(m_x - tolerancia <= ao && ao <= m_x + m_comprimento + tolerancia))
            return false;
    } else if (m_tipo == Vertical) {
        d = x - m_x;
        ao = y;
        if (!(m_y - tolerancia <= ao && ao <= m_y + m_comprimento + tolerancia))
            return false;
    } else {
        return false;
    }
    // Example: a horizontal line at y = 100, thickness 3, tolerance 5: y = 107 gives d = 7,
    // reduced to 4, a hit; y = 109 gives 6, a miss; y = 95 gives -5, a hit.
    if (d > tolerancia)
        d -= m_espessura;
    return std::abs(d) <= tolerancia;
}

// ---------------------------------------------------------------------------------------------

TColecaoMarcadores::TColecaoMarcadores(std::function<void()> Repinta) : m_repinta(std::move(Repinta))
{
}

TColecaoMarcadores::~TColecaoMarcadores() = default;

TMarcador* TColecaoMarcadores::AcrescentarMarcador()
{
    // The number is the index in m_itens and the new line starts undrawn; the returned pointer
    // stays valid because the vector holds unique_ptrs.
    m_itens.push_back(std::make_unique<TMarcador>(this, int(m_itens.size())));
    return m_itens.back().get();
}

TMarcador* TColecaoMarcadores::Marcador(int numero) const
{
    return numero >= 0 && numero < Quantidade() ? m_itens[size_t(numero)].get() : nullptr;
}

int TColecaoMarcadores::MarcadorNaPosicao(int x, int y) const
{
    // Searched from the top of the drawing order, so where lines overlap the one painted last
    // wins.
    for (int i = int(m_desenhados.size()) - 1; i >= 0; --i) {
        const TMarcador* m = Marcador(m_desenhados[i]);
        if (m && m->Atinge(x, y, Tolerancia))
            return m->Numero();
    }
    return -1;
}

void TColecaoMarcadores::TrazerParaFrente(int numero)
{
    TMarcador* alvo = Marcador(numero);
    if (!alvo || !alvo->Desenhado())
        return;
    // Erased from the top down to this one, then drawn again in the order they were erased:
    // it ends on top and the ones that were above it come back reversed.
    QList<int> apagados;
    while (!m_desenhados.isEmpty()) {
        const int n = m_desenhados.takeLast();
        Marcador(n)->m_desenhado = false;
        apagados.append(n);
        if (n == numero)
            break;
    }
    for (int n : apagados) {
        m_desenhados.append(n);
        Marcador(n)->m_desenhado = true;
    }
    repinta();
}

void TColecaoMarcadores::ApagarMarcadores()
{
    // Erased from the top without restacking, with one Repinta for each line.
    while (!m_desenhados.isEmpty())
        Marcador(m_desenhados.last())->ApagarMarcador(false);
}

void TColecaoMarcadores::Pinta(QPainter& p) const
{
    for (int n : m_desenhados)
        Marcador(n)->Pinta(p);
}

void TColecaoMarcadores::repinta() const
{
    if (m_repinta)
        m_repinta();
}
