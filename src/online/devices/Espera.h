#pragma once
// Time as the device drivers see it: a steady millisecond clock, waits that keep the window
// alive until a deadline, and one-shot timers. Each can be replaced, so that tests of the
// drivers run on a clock they move by hand and never sleep.
#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

class QTimer;

// Milliseconds of a steady clock (only differences mean anything).
using TRelogio = std::function<qint64()>;
TRelogio RelogioDoSistema();
qint64 AgoraMs(); // the system's steady clock

// Processes the window's events until pronto() holds or limiteMs have passed on the clock since
// the call; between rounds it sleeps at most passoMs of real time waiting for events. Returns
// whether pronto() held. Code that waits for a device uses this, so no wait is without a deadline.
// antesDeCadaRodada, when given, runs before each round (for example to send a request again).
bool EsperaProcessando(const std::function<bool()>& pronto, qint64 limiteMs, const TRelogio& relogio,
                       const std::function<void()>& antesDeCadaRodada = {}, int passoMs = 10);

// A fixed pause between two device commands, on the user-interface thread. It processes the
// window's events meanwhile; tests make it return at once (AjustarPausaFixa).
void PausaFixa(int ms);
// Test hook: the function that makes the pauses; an empty one restores the real pause.
void AjustarPausaFixa(std::function<void(int ms)> pausa);

// A one-shot timer on the thread of its owner; OnDisparo runs when it expires.
class TTemporizador
{
public:
    virtual ~TTemporizador() = default;
    virtual void Iniciar(int ms) = 0; // restarts a running timer
    virtual void Parar() = 0;
    virtual bool Ativo() const = 0;
    std::function<void()> OnDisparo;
};

// The real one, on the event loop.
class TTemporizadorQt : public TTemporizador
{
public:
    TTemporizadorQt();
    ~TTemporizadorQt() override;
    void Iniciar(int ms) override;
    void Parar() override;
    bool Ativo() const override;

private:
    std::unique_ptr<QTimer> FTimer;
};
