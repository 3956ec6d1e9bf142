#pragma once
// TDvlTimer: a periodic timer with millisecond precision whose handler runs on a timer thread
// of its own, not on the user-interface thread. Ticks follow a fixed grid on the steady clock
// (start + k x period), so the period does not drift; a tick that comes late is not made up
// for: the timer goes on with the next point of the grid that is still ahead.
//
// The handler must hand any work on forms, controls or datasets to the user-interface thread
// (a queued call); it must not block waiting for that thread, because stopping or destroying
// the timer from the user-interface thread waits for a running handler to return.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class TDvlTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Habilitado READ Habilitado WRITE AjustarFbHabilitado)
    Q_PROPERTY(int Intervalo READ Intervalo WRITE AjustarFiIntervalo)

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // Periods the timer service accepts, in milliseconds.
    struct TTimeCaps
    {
        uint32_t wPeriodMin = 0;
        uint32_t wPeriodMax = 0;
    };

    explicit TDvlTimer(QObject* AOwner = nullptr);
    // Neither constructor starts the timer.
    TDvlTimer(QObject* AOwner, int intervalo, TNotifyEvent onTimer);
    // Stops a running timer and waits for a handler in progress (unless called from that
    // handler), so no call reaches a destroyed component.
    ~TDvlTimer() override;

    // Starts the periodic event; false when it already runs, when Intervalo < 1 or when the
    // period is outside the service's range. Does not change Habilitado.
    bool Habilitar();
    // Stops the periodic event; false when it is not running. Waits for a running handler
    // unless called from the handler itself. Does not change Habilitado.
    bool Desabilitar();

    bool Habilitado() const { return FbHabilitado.load(); }
    void AjustarFbHabilitado(bool value);
    int Intervalo() const { return FiIntervalo.load(); }
    void AjustarFiIntervalo(int value);
    TNotifyEvent OnTimer() const;
    void AjustarOnTimer(TNotifyEvent handler);

    const TTimeCaps& Capacidades() const { return FCapacidades; }
    uint32_t Resolucao() const { return FuResolucao; }
    // Identifier of the running periodic event, 0 when none runs.
    uint32_t IdEvento() const;

private:
    struct TEstado;
    static void Executa(std::shared_ptr<TEstado> estado);
    void LeCapacidades();

    TTimeCaps FCapacidades;
    uint32_t FuResolucao = 0;
    std::atomic<bool> FbHabilitado{false};
    std::atomic<int> FiIntervalo{1000};
    // Shared with the timer thread, which may outlive the component when a handler destroys
    // its own timer.
    std::shared_ptr<TEstado> FEstado;
    std::thread FThread;
};
