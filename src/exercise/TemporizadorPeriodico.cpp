/*
 * Wraps a QTimer behind TTemporizadorPeriodico. Each timeout calls OnTick, and the other methods
 * pass straight to the owned timer. The factory returns a lambda that makes a new timer on each
 * call.
 */
#include "TemporizadorPeriodico.h"

#include <QTimer>

TTemporizadorPeriodicoQt::TTemporizadorPeriodicoQt() : FTimer(std::make_unique<QTimer>())
{
    // The metronome's beat is heard: coarse timers would make it uneven.
    FTimer->setTimerType(Qt::PreciseTimer);
    // OnTick is read at every tick, so it may be set or cleared at any time.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
        if (OnTick)
            OnTick();
    });
}

TTemporizadorPeriodicoQt::~TTemporizadorPeriodicoQt() = default;

void TTemporizadorPeriodicoQt::Iniciar(int ms)
{
    FTimer->start(ms);
}

void TTemporizadorPeriodicoQt::Parar()
{
    FTimer->stop();
}

bool TTemporizadorPeriodicoQt::Ativo() const
{
    return FTimer->isActive();
}

int TTemporizadorPeriodicoQt::Intervalo() const
{
    return FTimer->interval();
}

TFabricaDeTemporizadores FabricaDeTemporizadoresQt()
{
    return [] { return std::make_unique<TTemporizadorPeriodicoQt>(); };
}
