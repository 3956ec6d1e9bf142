/*
 * Keeps each section's choice in a hash, read as false when never set. It also resolves the
 * preferences in use: the installed object while one is set, otherwise a default instance local to
 * the function.
 */
#include "PreferenciasDoRelatorio.h"

namespace {

TPreferenciasDoRelatorio*& instalada()
{
    static TPreferenciasDoRelatorio* p = nullptr;
    return p;
}

} // namespace

bool TPreferenciasDoRelatorio::Escolha(const QString& Valor) const
{
    return m_escolhas.value(Valor, false);
}

void TPreferenciasDoRelatorio::Escolher(const QString& Valor, bool Sim)
{
    m_escolhas.insert(Valor, Sim);
}

TPreferenciasDoRelatorio& PreferenciasDoRelatorio()
{
    static TPreferenciasDoRelatorio padrao;
    return instalada() ? *instalada() : padrao;
}

void InstalaPreferenciasDoRelatorio(TPreferenciasDoRelatorio* Preferencias)
{
    instalada() = Preferencias;
}
