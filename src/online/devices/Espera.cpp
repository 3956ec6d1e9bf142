/*
 * Supplies the steady millisecond clock, a wait that processes Qt events until a condition holds
 * or a deadline passes, a fixed pause tests can replace, and a single-shot QTimer behind
 * TTemporizador. The clock and the pause come from a TRelogio argument or a function-local static,
 * so tests can swap both.
 */
#include "Espera.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

qint64 AgoraMs()
{
    using namespace std::chrono;
    // Steady clock: its epoch is arbitrary, but it never goes back.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TRelogio RelogioDoSistema()
{
    return &AgoraMs;
}

bool EsperaProcessando(const std::function<bool()>& pronto, qint64 limiteMs, const TRelogio& relogio,
                       const std::function<void()>& antesDeCadaRodada, int passoMs)
{
    const TRelogio agora = relogio ? relogio : RelogioDoSistema();
    const qint64 inicio = agora();
    // Wakes the loop at least once a step even when no event comes.
    QTimer passo;
    // The timer makes WaitForMoreEvents return at least once a step. The floor of 1 ms avoids a
    // zero-interval timer, which would fire on every pass.
    passo.start(qMax(1, passoMs));
    for (;;) {
        if (antesDeCadaRodada)
            antesDeCadaRodada();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The condition is checked before the deadline, so one met in the last round still counts.
        // A limit of 0 or less still runs one round.
        if (pronto())
            return true;
        if (agora() - inicio >= limiteMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (pronto())
            return true;
    }
}

namespace {

std::function<void(int)>& pausaAtual()
{
    // Empty until AjustarPausaFixa sets it; empty means the real pause.
    static std::function<void(int)> pausa;
    return pausa;
}

} // namespace

void PausaFixa(int ms)
{
    if (ms <= 0)
        return;
    if (pausaAtual()) {
        pausaAtual()(ms);
        return;
    }
    // A condition that never holds makes the wait last the full ms.
    EsperaProcessando([] { return false; }, ms, RelogioDoSistema());
}

void AjustarPausaFixa(std::function<void(int ms)> pausa)
{
    pausaAtual() = std::move(pausa);
}

TTemporizadorQt::TTemporizadorQt() : FTimer(std::make_unique<QTimer>())
{
    FTimer->setSingleShot(true);
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
        if (OnDisparo)
            OnDisparo();
    });
}

TTemporizadorQt::~TTemporizadorQt() = default;

void TTemporizadorQt::Iniciar(int ms)
{
    FTimer->start(qMax(0, ms));
}

void TTemporizadorQt::Parar()
{
    FTimer->stop();
}

bool TTemporizadorQt::Ativo() const
{
    return FTimer->isActive();
}
