#include "DvlTimer.h"

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <time.h>

using Clock = std::chrono::steady_clock;

namespace {

// The service's limits: periods from its clock resolution (at least 1 ms) up to 1000 s.
constexpr uint32_t PeriodoMaximoMs = 1000000;

uint32_t ProximoIdEvento()
{
    static std::atomic<uint32_t> ultimo{0};
    uint32_t id;
    do
        id = ultimo.fetch_add(1) + 1;
    while (id == 0); // 0 means "no event"
    return id;
}

} // namespace

// State shared by the component and its timer thread, guarded by m.
struct TDvlTimer::TEstado
{
    std::mutex m;
    std::condition_variable cv;
    QObject* sender = nullptr;
    TNotifyEvent onTimer;
    uint32_t evento = 0; // running periodic event, 0 when stopped
    Clock::duration periodo{};
    Clock::time_point proximo; // next tick on the grid
    bool emHandler = false;
    bool encerrando = false;
    std::thread::id worker;
};

TDvlTimer::TDvlTimer(QObject* AOwner)
    : QObject(AOwner), FEstado(std::make_shared<TEstado>())
{
    FEstado->sender = this;
    LeCapacidades();
}

TDvlTimer::TDvlTimer(QObject* AOwner, int intervalo, TNotifyEvent onTimer) : TDvlTimer(AOwner)
{
    FiIntervalo = intervalo;
    if (onTimer)
        FEstado->onTimer = std::move(onTimer);
}

TDvlTimer::~TDvlTimer()
{
    std::unique_lock lock(FEstado->m);
    FEstado->encerrando = true;
    FEstado->evento = 0;
    FEstado->cv.notify_all();
    if (!FThread.joinable())
        return;
    if (std::this_thread::get_id() == FEstado->worker) {
        // A handler is destroying its own timer: the thread ends by itself once the handler
        // returns, and only touches the shared state from then on.
        FThread.detach();
        return;
    }
    lock.unlock();
    FThread.join();
}

void TDvlTimer::LeCapacidades()
{
    timespec res{};
    if (clock_getres(CLOCK_MONOTONIC, &res) != 0) {
        FCapacidades = {};
        FuResolucao = 0;
        return;
    }
    const int64_t ns = int64_t(res.tv_sec) * 1000000000 + res.tv_nsec;
    FCapacidades.wPeriodMin = uint32_t(qMax<int64_t>(1, (ns + 999999) / 1000000));
    FCapacidades.wPeriodMax = PeriodoMaximoMs;
    FuResolucao = qMin(qMax<uint32_t>(FCapacidades.wPeriodMin, 1), FCapacidades.wPeriodMax);
}

bool TDvlTimer::Habilitar()
{
    std::lock_guard lock(FEstado->m);
    if (FEstado->evento != 0 || FEstado->encerrando)
        return false;
    const int intervalo = FiIntervalo.load();
    if (intervalo < 1 || FuResolucao == 0)
        return false;
    if (uint32_t(intervalo) < FCapacidades.wPeriodMin || uint32_t(intervalo) > FCapacidades.wPeriodMax)
        return false;

    if (!FThread.joinable()) {
        // One thread per component, started on the first use: every call of the handler
        // comes from it, so calls never overlap, even across a restart from the handler.
        FThread = std::thread(&TDvlTimer::Executa, FEstado);
        FEstado->worker = FThread.get_id();
    }
    FEstado->evento = ProximoIdEvento();
    FEstado->periodo = std::chrono::milliseconds(intervalo);
    FEstado->proximo = Clock::now() + FEstado->periodo;
    FEstado->cv.notify_all();
    return true;
}

bool TDvlTimer::Desabilitar()
{
    std::unique_lock lock(FEstado->m);
    if (FEstado->evento == 0)
        return false;
    FEstado->evento = 0;
    FEstado->cv.notify_all();
    // From the handler itself there is nothing to wait for; anywhere else, return only once no
    // call of the handler is in progress.
    if (std::this_thread::get_id() != FEstado->worker)
        FEstado->cv.wait(lock, [this] { return !FEstado->emHandler; });
    return true;
}

void TDvlTimer::AjustarFbHabilitado(bool value)
{
    if (value) {
        if (Habilitar())
            FbHabilitado = true;
    } else if (Desabilitar()) {
        FbHabilitado = false;
    }
}

void TDvlTimer::AjustarFiIntervalo(int value)
{
    if (!FbHabilitado) {
        FiIntervalo = value;
        return;
    }
    if (!Desabilitar())
        return; // keeps the old period
    FbHabilitado = false;
    FiIntervalo = value;
    if (Habilitar())
        FbHabilitado = true;
}

TDvlTimer::TNotifyEvent TDvlTimer::OnTimer() const
{
    std::lock_guard lock(FEstado->m);
    return FEstado->onTimer;
}

void TDvlTimer::AjustarOnTimer(TNotifyEvent handler)
{
    std::lock_guard lock(FEstado->m);
    FEstado->onTimer = std::move(handler);
}

uint32_t TDvlTimer::IdEvento() const
{
    std::lock_guard lock(FEstado->m);
    return FEstado->evento;
}

void TDvlTimer::Executa(std::shared_ptr<TEstado> estado)
{
    pthread_setname_np(pthread_self(), "DvlTimer");
    std::unique_lock lock(estado->m);
    while (!estado->encerrando) {
        if (estado->evento == 0) {
            estado->cv.wait(lock);
            continue;
        }
        const uint32_t id = estado->evento;
        const Clock::time_point prazo = estado->proximo;
        if (estado->cv.wait_until(lock, prazo, [&] { return estado->encerrando || estado->evento != id; }))
            continue; // stopped or restarted meanwhile

        TNotifyEvent handler = estado->onTimer;
        estado->emHandler = true;
        lock.unlock();
        if (handler) {
            try {
                handler(estado->sender);
            } catch (const std::exception& e) {
                // Nothing above this thread could handle it; keep ticking.
                qCritical("TDvlTimer: handler raised: %s", e.what());
            } catch (...) {
                qCritical("TDvlTimer: handler raised an unknown exception");
            }
        }
        lock.lock();
        estado->emHandler = false;
        estado->cv.notify_all();

        if (estado->evento == id) {
            // Next point of the grid that is still ahead: no drift, and no burst after a late
            // tick or a slow handler.
            const Clock::time_point agora = Clock::now();
            Clock::time_point proximo = prazo + estado->periodo;
            if (proximo <= agora)
                proximo += ((agora - proximo) / estado->periodo + 1) * estado->periodo;
            estado->proximo = proximo;
        }
    }
}
