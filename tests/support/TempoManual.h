#pragma once
// Time the tests move by hand: a clock and a one-shot timer that fires when told to.
#include "Espera.h"

class TTemporizadorManual : public TTemporizador
{
public:
    void Iniciar(int ms) override
    {
        FbAtivo = true;
        UltimoMs = ms;
        ++Inicios;
    }
    void Parar() override { FbAtivo = false; }
    bool Ativo() const override { return FbAtivo; }
    // The wait runs out; false when none was running.
    bool Dispara()
    {
        if (!FbAtivo)
            return false;
        FbAtivo = false;
        if (OnDisparo)
            OnDisparo();
        return true;
    }
    int UltimoMs = 0;
    int Inicios = 0;

private:
    bool FbAtivo = false;
};

// A clock that stands still unless moved; Passo, when set, moves it at every reading.
struct TRelogioManual
{
    qint64 agora = 1000000;
    qint64 passo = 0;
    TRelogio Relogio()
    {
        return [this] {
            const qint64 t = agora;
            agora += passo;
            return t;
        };
    }
};
