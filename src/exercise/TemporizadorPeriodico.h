#pragma once
// A periodic timer on the window thread: the bench test's countdown and metronome and the wait
// for the periodization program tick on it, so their work touches the form directly and a tick
// may stop any timer, its own included. Tests replace it with one they move by hand.
#include <QObject>
#include <functional>
#include <memory>

class QTimer;

class TTemporizadorPeriodico
{
public:
    virtual ~TTemporizadorPeriodico() = default;
    // Starts (or restarts) ticking every ms milliseconds, the first tick ms from now.
    virtual void Iniciar(int ms) = 0;
    virtual void Parar() = 0;
    virtual bool Ativo() const = 0;
    virtual int Intervalo() const = 0;
    std::function<void()> OnTick;
};

using TFabricaDeTemporizadores = std::function<std::unique_ptr<TTemporizadorPeriodico>()>;

// The real one: a precise Qt timer of the window's event loop.
class TTemporizadorPeriodicoQt : public TTemporizadorPeriodico
{
public:
    TTemporizadorPeriodicoQt();
    ~TTemporizadorPeriodicoQt() override;
    void Iniciar(int ms) override;
    void Parar() override;
    bool Ativo() const override;
    int Intervalo() const override;

private:
    std::unique_ptr<QTimer> FTimer;
};

// Makes the real timers.
TFabricaDeTemporizadores FabricaDeTemporizadoresQt();
