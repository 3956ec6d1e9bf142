/*
 * Keeps the points of an online test in fixed arrays and grows the scale steps of the graphs as
 * each point is filled. Captura decides from a flowmeter capture whether a new index is taken.
 * RegistraPonto then fills that index and flags in Redesenhar each graph whose steps changed.
 * Escala turns a graph's steps into units per division. Reiniciar must run before a new test,
 * because Indice, PrimeiroPendente and the steps otherwise carry over from the last one.
 */
#include "AmostrasOnLine.h"

namespace online {

namespace {

// The x step of a time axis grows once a point, when the time has passed three divisions of it.
bool CresceTempo(int& passo, double tempo)
{
    // The time axis has 5·passo minutes per division, so at passo 1 the step becomes 2 only after
    // 15 minutes. One call adds at most one step, even when the time is far beyond the limit.
    if (15.0 * passo < tempo) {
        ++passo;
        return true;
    }
    return false;
}

// A y step grows until five divisions hold the value.
bool CresceY(int& passo, double valor)
{
    bool mudou = false;
    // The y axis has 10·passo per division. A value of 120 at passo 1 loops to passo 3 (50 < 120,
    // 100 < 120, then 150 ≥ 120). Values of zero or below never grow the step.
    while (50.0 * passo < valor) {
        ++passo;
        mudou = true;
    }
    return mudou;
}

} // namespace

void TAmostrasOnLine::Reiniciar()
{
    FC.fill(-1);
    Tempo.fill(0);
    Potencia.fill(0);
    // A VE of -1 marks a point without a measured ventilation; PontoAnteriorComVE skips such
    // points.
    VE.fill(-1.0f);
    // Indice -1 together with PrimeiroPendente makes the next accepted capture take point 0.
    Indice = -1;
    PrimeiroPendente = true;
    TempoDecorrido = 0;
    VEAtual = -1;
    PontosCongelados = -1;
    PassoX.fill(1);
    PassoY.fill(1);
    Redesenhar.fill(false);
}

bool TAmostrasOnLine::Captura(double ve, bool podeTomarPonto, bool recuperacao)
{
    if (recuperacao) {
        // In recovery the index keeps advancing past MaxPontos and VEAtual is not updated;
        // RegistraPonto rejects any index out of range.
        ++Indice;
        return false;
    }
    // The ventilation is kept even when no point is taken, so the next point gets the latest
    // value.
    VEAtual = ve;
    if (!podeTomarPonto)
        return false;
    if (PrimeiroPendente) {
        PrimeiroPendente = false;
        Indice = 0;
        return true;
    }
    // Once point MaxPontos-1 is filled, further captures return false and the last point is not
    // overwritten.
    if (Indice < MaxPontos - 1) {
        ++Indice;
        return true;
    }
    return false;
}

bool TAmostrasOnLine::RegistraPonto(int fcExibida, double potencia)
{
    // Works on the index that Captura just chose, so Captura must be called first.
    const int i = Indice;
    if (i < 0 || i >= MaxPontos)
        return false;
    const double t = TempoDecorrido;

    Tempo[i] = float(t);
    if (VEConhecido()) {
        VE[i] = float(VEAtual);
        bool mudou = CresceY(PassoY[grVETempo], VE[i]);
        // CresceTempo stands before the || so it runs even when the y step already changed.
        mudou = CresceTempo(PassoX[grVETempo], t) || mudou;
        Redesenhar[grVETempo] = Redesenhar[grVETempo] || mudou;
    }

    Potencia[i] = float(potencia);
    {
        bool mudou = CresceY(PassoY[grPotenciaTempo], Potencia[i]);
        mudou = CresceTempo(PassoX[grPotenciaTempo], t) || mudou;
        Redesenhar[grPotenciaTempo] = Redesenhar[grPotenciaTempo] || mudou;
    }

    FC[i] = fcExibida;
    {
        bool mudou = CresceY(PassoY[grFCTempo], FC[i]);
        mudou = CresceTempo(PassoX[grFCTempo], t) || mudou;
        Redesenhar[grFCTempo] = Redesenhar[grFCTempo] || mudou;
    }

    if (VEConhecido()) {
        bool mudou = false;
        // The heart-rate axis starts at 30 and spans three divisions of 10·passo. FC 70 at passo 1
        // fails 60 ≥ 70, so the step becomes 2, and 90 ≥ 70 stops the loop.
        while (30.0 * PassoX[grVEFC] + 30 < FC[i]) {
            ++PassoX[grVEFC];
            mudou = true;
        }
        mudou = CresceY(PassoY[grVEFC], VE[i]) || mudou;
        Redesenhar[grVEFC] = Redesenhar[grVEFC] || mudou;
    }
    return true;
}

TEscalaGrafico TAmostrasOnLine::Escala(TGrafico g) const
{
    TEscalaGrafico e;
    // A PassoY of 3 gives 30 units per division.
    e.EscalaY = 10.0 * PassoY[g];
    if (g == grVEFC) {
        e.EscalaX = 10.0 * PassoX[g];
        e.OrigemX = 30;
    } else {
        e.EscalaX = 5.0 * PassoX[g];
    }
    return e;
}

int TAmostrasOnLine::PontoAnteriorComVE(int i) const
{
    // Scans backwards from i-1; an i of 0 or less returns -1 at once.
    for (int j = i - 1; j >= 0; --j)
        if (VE[j] >= 0)
            return j;
    return -1;
}

} // namespace online
