#pragma once
// A sound output the tests end by hand: it counts the tones started and keeps the one playing.
#include "TBeep.h"

#include <QList>
#include <memory>

struct TRegistroDeSom
{
    QList<std::pair<int, int>> tons; // frequency, ms of every tone started
    std::function<void()> fim;       // the tone playing, until it ends
    bool semDispositivo = false;     // nothing plays, as without an audio device
    // The tone playing ends.
    void Termina()
    {
        if (auto f = std::exchange(fim, nullptr))
            f();
    }
};

class TSomFalso : public TSaidaDeSom
{
public:
    explicit TSomFalso(std::shared_ptr<TRegistroDeSom> r) : FRegistro(std::move(r)) {}
    bool Tocar(int frequencia, int ms, std::function<void()> fim) override
    {
        if (FRegistro->semDispositivo)
            return false;
        FRegistro->tons << std::make_pair(frequencia, ms);
        FRegistro->fim = std::move(fim);
        return true;
    }
    void Parar() override { FRegistro->fim = nullptr; }

private:
    std::shared_ptr<TRegistroDeSom> FRegistro;
};
