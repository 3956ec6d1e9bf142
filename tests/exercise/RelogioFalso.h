#pragma once
// Time the exercise tests move by hand: periodic timers made here tick only when the test
// advances the clock, in the order their ticks fall due.
#include "TemporizadorPeriodico.h"

#include <QList>
#include <algorithm>
#include <memory>

class TRelogioFalso
{
    struct Estado;

public:
    class Temporizador : public TTemporizadorPeriodico
    {
    public:
        explicit Temporizador(std::shared_ptr<Estado> e) : FEstado(std::move(e)) { FEstado->todos << this; }
        ~Temporizador() override { FEstado->todos.removeAll(this); }
        void Iniciar(int ms) override
        {
            FIntervalo = ms;
            FProximo = FEstado->agora + ms;
            FAtivo = true;
            ++Inicios;
        }
        void Parar() override { FAtivo = false; }
        bool Ativo() const override { return FAtivo; }
        int Intervalo() const override { return FIntervalo; }
        int Inicios = 0;

    private:
        friend class TRelogioFalso;
        std::shared_ptr<Estado> FEstado;
        bool FAtivo = false;
        int FIntervalo = 0;
        qint64 FProximo = 0;
    };

    TFabricaDeTemporizadores Fabrica()
    {
        auto e = FEstado;
        return [e] { return std::make_unique<Temporizador>(e); };
    }

    // Moves the clock on by ms, running every tick that falls due meanwhile.
    void Avanca(qint64 ms)
    {
        const qint64 alvo = FEstado->agora + ms;
        for (;;) {
            Temporizador* proximo = nullptr;
            for (Temporizador* t : FEstado->todos)
                if (t->FAtivo && t->FProximo <= alvo && (!proximo || t->FProximo < proximo->FProximo))
                    proximo = t;
            if (!proximo)
                break;
            FEstado->agora = proximo->FProximo;
            proximo->FProximo += std::max(1, proximo->FIntervalo);
            if (proximo->OnTick)
                proximo->OnTick();
        }
        FEstado->agora = alvo;
    }
    qint64 Agora() const { return FEstado->agora; }
    // The intervals of the timers that run.
    QList<int> Ativos() const
    {
        QList<int> r;
        for (Temporizador* t : FEstado->todos)
            if (t->FAtivo)
                r << t->FIntervalo;
        return r;
    }

private:
    struct Estado
    {
        qint64 agora = 0;
        QList<Temporizador*> todos;
    };
    std::shared_ptr<Estado> FEstado = std::make_shared<Estado>();
};
