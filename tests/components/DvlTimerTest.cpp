// TDvlTimer: start and stop rules, interval changes, and the thread hand-shakes: stopping or
// destroying waits for a running handler, and a handler may stop, restart or destroy its own
// timer without a dead-lock. Waits are generous and never assert on timing.
#include "DvlTimer.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Upper bound for every wait in these tests. A wait that reaches it counts as a failure, but a
// passing run returns as soon as its condition holds.
constexpr auto Generoso = 10s;

// Counts handler calls and lets the test wait for a condition on them.
struct Contador
{
    std::mutex m;
    std::condition_variable cv;
    int chamadas = 0;
    std::thread::id thread;
    QObject* sender = nullptr;
    std::atomic<int> simultaneas{0};
    std::atomic<bool> sobreposicao{false};

    // The returned handler counts calls under the mutex and records the thread and the sender.
    // simultaneas counts the calls in progress, so a call that finds it above 0 marks an overlap.
    // extra runs outside the lock with the call's number counted from 1, which lets it stop or
    // reconfigure the timer without holding m.
    TDvlTimer::TNotifyEvent Handler(std::function<void(int)> extra = {})
    {
        return [this, extra](QObject* s) {
            if (simultaneas.fetch_add(1) > 0)
                sobreposicao = true;
            int n;
            {
                std::lock_guard l(m);
                n = ++chamadas;
                thread = std::this_thread::get_id();
                sender = s;
            }
            if (extra)
                extra(n);
            simultaneas.fetch_sub(1);
            cv.notify_all();
        };
    }
    // Returns false if Generoso passes before the call count reaches n.
    bool EsperaChamadas(int n)
    {
        std::unique_lock l(m);
        return cv.wait_for(l, Generoso, [&] { return chamadas >= n; });
    }
    int Chamadas()
    {
        std::lock_guard l(m);
        return chamadas;
    }
};

// A one-shot gate between the handler and the test.
struct Portao
{
    std::mutex m;
    std::condition_variable cv;
    bool aberto = false;
    // Notified under the lock, so the waiter cannot return (and destroy the gate) first.
    void Abre()
    {
        std::lock_guard l(m);
        aberto = true;
        cv.notify_all();
    }
    // Returns false on time-out. Since aberto stays true, a wait made after Abre returns at once.
    bool Espera()
    {
        std::unique_lock l(m);
        return cv.wait_for(l, Generoso, [&] { return aberto; });
    }
};

// Polls pred every millisecond and gives up with false after Generoso.
template <typename Pred>
bool EsperaQue(Pred pred)
{
    const auto fim = std::chrono::steady_clock::now() + Generoso;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > fim)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

// A new timer is off, with interval 1000, no handler and event id 0. Its resolution equals the
// service's minimum period, and the maximum period is at least that minimum. The constructor with
// an owner sets the QObject parent, the interval and the handler but does not start the timer.
TEST(DvlTimer, NewTimerIsOffWithDefaultsAndFinestResolution)
{
    TDvlTimer t;
    EXPECT_FALSE(t.Habilitado());
    EXPECT_EQ(t.Intervalo(), 1000);
    EXPECT_FALSE(t.OnTimer());
    EXPECT_EQ(t.IdEvento(), 0u);
    EXPECT_GE(t.Capacidades().wPeriodMin, 1u);
    EXPECT_GE(t.Capacidades().wPeriodMax, t.Capacidades().wPeriodMin);
    EXPECT_EQ(t.Resolucao(), t.Capacidades().wPeriodMin);

    Contador c;
    QObject dono;
    auto* comHandler = new TDvlTimer(&dono, 25, c.Handler());
    EXPECT_EQ(comHandler->parent(), &dono);
    EXPECT_EQ(comHandler->Intervalo(), 25);
    EXPECT_TRUE(comHandler->OnTimer());
    EXPECT_FALSE(comHandler->Habilitado()) << "neither constructor starts the timer";
    EXPECT_EQ(comHandler->IdEvento(), 0u);
}

TEST(DvlTimer, TicksOnItsOwnThreadWithTheComponentAsSender)
{
    Contador c;
    TDvlTimer t(nullptr, 5, c.Handler());
    t.AjustarFbHabilitado(true);
    ASSERT_TRUE(t.Habilitado());
    ASSERT_TRUE(c.EsperaChamadas(5));
    t.AjustarFbHabilitado(false);
    EXPECT_FALSE(t.Habilitado());
    std::lock_guard l(c.m);
    // The handler ran on a thread other than the test's, received the timer itself as sender, and
    // never overlapped another call.
    EXPECT_NE(c.thread, std::this_thread::get_id());
    EXPECT_EQ(c.sender, &t);
    EXPECT_FALSE(c.sobreposicao);
}

TEST(DvlTimer, RefusesToStartWithAnIntervalOutsideTheServiceRange)
{
    // A temporary timer supplies the service's maximum period, so the last case is one above the
    // range. For each case both Habilitar and the property refuse to start, and the event id stays
    // 0.
    for (int intervalo : {0, -1, -1000, int(TDvlTimer().Capacidades().wPeriodMax) + 1}) {
        SCOPED_TRACE(intervalo);
        TDvlTimer t;
        t.AjustarFiIntervalo(intervalo);
        EXPECT_FALSE(t.Habilitar());
        t.AjustarFbHabilitado(true);
        EXPECT_FALSE(t.Habilitado());
        EXPECT_EQ(t.IdEvento(), 0u);
    }
}

TEST(DvlTimer, StartAndStopAreRefusedInTheWrongState)
{
    TDvlTimer t(nullptr, 50, {});
    EXPECT_FALSE(t.Desabilitar()) << "not running";
    t.AjustarFbHabilitado(false);
    EXPECT_FALSE(t.Habilitado());

    t.AjustarFbHabilitado(true);
    const uint32_t id = t.IdEvento();
    ASSERT_NE(id, 0u);
    // A second Habilitar on a running timer fails and keeps the same event. Habilitar and
    // Desabilitar start and stop the event only: after Desabilitar, Habilitado() still reports
    // true while IdEvento() is 0.
    EXPECT_FALSE(t.Habilitar()) << "one periodic event only";
    t.AjustarFbHabilitado(true);
    EXPECT_TRUE(t.Habilitado());
    EXPECT_EQ(t.IdEvento(), id);

    // Habilitar and Desabilitar leave the property alone.
    EXPECT_TRUE(t.Desabilitar());
    EXPECT_TRUE(t.Habilitado());
    EXPECT_EQ(t.IdEvento(), 0u);
    EXPECT_TRUE(t.Habilitar());
    t.AjustarFbHabilitado(false);
    EXPECT_FALSE(t.Habilitado());
}

TEST(DvlTimer, NoHandlerCallStartsAfterStopReturns)
{
    Contador c;
    std::atomic<bool> parado{false};
    std::atomic<bool> chamadoDepois{false};
    // With a 1 ms period, any call that sees parado set must have started after the stop returned.
    // The 50 ms pause leaves room for such a call to appear.
    TDvlTimer t(nullptr, 1, c.Handler([&](int) {
                    if (parado)
                        chamadoDepois = true;
                }));
    t.AjustarFbHabilitado(true);
    ASSERT_TRUE(c.EsperaChamadas(3));
    t.AjustarFbHabilitado(false);
    parado = true;
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(chamadoDepois);
}

TEST(DvlTimer, StopWaitsForTheRunningHandler)
{
    Portao entrou, libera;
    std::atomic<bool> terminou{false};
    // The first call blocks until liberador opens the gate 30 ms later. The stop issued meanwhile
    // may return only after that call has set terminou, and later calls return at once.
    TDvlTimer t(nullptr, 1, [&](QObject*) {
        if (terminou)
            return;
        entrou.Abre();
        libera.Espera();
        terminou = true;
    });
    t.AjustarFbHabilitado(true);
    ASSERT_TRUE(entrou.Espera());
    std::thread liberador([&] {
        std::this_thread::sleep_for(30ms);
        libera.Abre();
    });
    t.AjustarFbHabilitado(false);
    EXPECT_TRUE(terminou) << "Desabilitar returned while the handler was still running";
    liberador.join();
}

TEST(DvlTimer, ChangingTheIntervalRestartsARunningTimer)
{
    Contador c;
    // With a period of 100000 ms the timer would not tick during the test. Switching to 2 ms while
    // it runs replaces the event with a new id, and calls then arrive.
    TDvlTimer t(nullptr, 100000, c.Handler());
    t.AjustarFbHabilitado(true);
    const uint32_t id = t.IdEvento();
    t.AjustarFiIntervalo(2);
    EXPECT_TRUE(t.Habilitado());
    EXPECT_EQ(t.Intervalo(), 2);
    EXPECT_NE(t.IdEvento(), id);
    EXPECT_TRUE(c.EsperaChamadas(5)) << "the new period was not taken";
}

TEST(DvlTimer, IntervalBelowOneStopsAndStaysStopped)
{
    Contador c;
    TDvlTimer t(nullptr, 2, c.Handler());
    t.AjustarFbHabilitado(true);
    ASSERT_TRUE(c.EsperaChamadas(1));
    // An interval of 0 stops the timer and turns the property off, with id 0, while the value 0 is
    // kept. A later positive interval does not restart it; setting the property does, and three
    // more calls follow.
    t.AjustarFiIntervalo(0);
    EXPECT_FALSE(t.Habilitado());
    EXPECT_EQ(t.IdEvento(), 0u);
    EXPECT_EQ(t.Intervalo(), 0);

    t.AjustarFiIntervalo(2);
    EXPECT_FALSE(t.Habilitado()) << "a positive interval alone does not restart it";
    EXPECT_EQ(t.IdEvento(), 0u);

    const int antes = c.Chamadas();
    t.AjustarFbHabilitado(true);
    EXPECT_TRUE(t.Habilitado());
    EXPECT_TRUE(c.EsperaChamadas(antes + 3));
}

TEST(DvlTimer, HandlerMayStopItsOwnTimer)
{
    Contador c;
    TDvlTimer t;
    t.AjustarFiIntervalo(1);
    // On its third call the handler stops the timer from the timer's own thread without
    // dead-locking. No fourth call comes within 30 ms. The count carries on from 3, so the restart
    // waits for 6.
    t.AjustarOnTimer(c.Handler([&](int n) {
        if (n == 3)
            t.AjustarFbHabilitado(false);
    }));
    t.AjustarFbHabilitado(true);
    ASSERT_TRUE(EsperaQue([&] { return !t.Habilitado(); }));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(c.Chamadas(), 3);
    EXPECT_EQ(t.IdEvento(), 0u);

    // And it can be started again afterwards.
    t.AjustarOnTimer(c.Handler());
    t.AjustarFbHabilitado(true);
    EXPECT_TRUE(c.EsperaChamadas(6));
}

TEST(DvlTimer, HandlerMayChangeItsOwnIntervalWithoutOverlappingCalls)
{
    Contador c;
    TDvlTimer t;
    t.AjustarFiIntervalo(30);
    // The first call cuts the period from 30 ms to 1 ms, and every call then sleeps 2 ms, longer
    // than the new period. Calls must still follow one another without overlapping.
    t.AjustarOnTimer(c.Handler([&](int n) {
        if (n == 1)
            t.AjustarFiIntervalo(1);
        std::this_thread::sleep_for(2ms); // longer than the new period
    }));
    t.AjustarFbHabilitado(true);
    ASSERT_TRUE(c.EsperaChamadas(10));
    EXPECT_TRUE(t.Habilitado());
    EXPECT_EQ(t.Intervalo(), 1);
    t.AjustarFbHabilitado(false);
    EXPECT_FALSE(c.sobreposicao);
}

TEST(DvlTimer, DestructionWaitsForTheRunningHandlerAndEndsTheCalls)
{
    Portao entrou, libera;
    std::atomic<bool> terminou{false};
    std::atomic<int> chamadas{0};
    // Only the first call blocks; later ones just count. delete must wait for the blocked call to
    // finish, and after it the count stays still for 30 ms.
    auto* t = new TDvlTimer(nullptr, 1, [&](QObject*) {
        if (chamadas.fetch_add(1) > 0)
            return;
        entrou.Abre();
        libera.Espera();
        terminou = true;
    });
    t->AjustarFbHabilitado(true);
    ASSERT_TRUE(entrou.Espera());
    std::thread liberador([&] {
        std::this_thread::sleep_for(30ms);
        libera.Abre();
    });
    delete t;
    EXPECT_TRUE(terminou) << "the destructor returned while the handler was still running";
    const int depois = chamadas;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(chamadas, depois);
    liberador.join();
}

TEST(DvlTimer, DestroyingTheOwnerStopsTheTimer)
{
    Contador c;
    // The timer is a QObject child of dono, so deleting dono destroys the timer. Calls stop as
    // they do when the timer is deleted directly.
    auto* dono = new QObject;
    auto* t = new TDvlTimer(dono, 1, c.Handler());
    t->AjustarFbHabilitado(true);
    ASSERT_TRUE(c.EsperaChamadas(2));
    delete dono;
    const int depois = c.Chamadas();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(c.Chamadas(), depois);
}

TEST(DvlTimer, HandlerMayDestroyItsOwnTimer)
{
    std::atomic<int> chamadas{0};
    Portao iniciado, destruido;
    auto* t = new TDvlTimer;
    t->AjustarFiIntervalo(1);
    // The handler deletes its own timer through the sender. It waits first until iniciado opens,
    // which happens only after the test's last use of t. Exactly one call happens.
    t->AjustarOnTimer([&](QObject* sender) {
        chamadas.fetch_add(1);
        iniciado.Espera(); // the test no longer touches the timer
        delete static_cast<TDvlTimer*>(sender);
        destruido.Abre();
    });
    t->AjustarFbHabilitado(true);
    iniciado.Abre();
    ASSERT_TRUE(destruido.Espera());
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(chamadas, 1);
}

TEST(DvlTimer, AnExceptionInTheHandlerDoesNotStopTheTimer)
{
    Contador c;
    // The first call throws, and calls 2 and 3 still arrive.
    TDvlTimer t(nullptr, 1, c.Handler([](int n) {
                    if (n == 1)
                        throw std::runtime_error("handler failure");
                }));
    t.AjustarFbHabilitado(true);
    EXPECT_TRUE(c.EsperaChamadas(3));
    t.AjustarFbHabilitado(false);
}
