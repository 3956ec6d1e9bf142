// Tick lateness of TDvlTimer: how long after its point on the period grid each handler call
// starts. The grid is taken from the moment just before the timer is started, so the figures
// include the few microseconds the start itself takes. Reported as counters, in microseconds.
#include "DvlTimer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void BM_DvlTimerTickLateness(benchmark::State& state)
{
    const int intervalo = int(state.range(0));
    const int ticks = int(state.range(1));
    std::vector<double> atrasos;

    for (auto _ : state) {
        std::vector<Clock::time_point> momentos(static_cast<size_t>(ticks));
        std::atomic<int> n{0};
        std::mutex m;
        std::condition_variable cv;

        TDvlTimer timer(nullptr, intervalo, [&](QObject*) {
            const auto agora = Clock::now();
            const int i = n.load();
            if (i >= ticks)
                return;
            momentos[size_t(i)] = agora;
            {
                std::lock_guard l(m);
                n = i + 1;
            }
            cv.notify_one();
        });
        const Clock::time_point inicio = Clock::now();
        timer.AjustarFbHabilitado(true);
        {
            std::unique_lock l(m);
            cv.wait_for(l, std::chrono::milliseconds(intervalo) * (ticks + 5), [&] { return n.load() >= ticks; });
        }
        timer.AjustarFbHabilitado(false);

        // Lateness against the grid point each call was due at: the one after the previous
        // call's point, or, when the previous call ran past that (periods are not made up),
        // the first one after the previous call. Rounding each call down to the nearest grid
        // point instead would report a call late by more than a period as barely late.
        const auto periodo = std::chrono::duration<double, std::micro>(std::chrono::milliseconds(intervalo)).count();
        double kAnterior = 0;
        double desdeAnterior = 0;
        for (int i = 0; i < n.load(); ++i) {
            const double desde = std::chrono::duration<double, std::micro>(momentos[size_t(i)] - inicio).count();
            const double k = std::max(kAnterior + 1, std::floor(desdeAnterior / periodo) + 1);
            atrasos.push_back(desde - k * periodo);
            kAnterior = k;
            desdeAnterior = desde;
        }
        state.counters["missed"] = ticks - n.load();
    }

    std::sort(atrasos.begin(), atrasos.end());
    auto quantil = [&](double q) {
        return atrasos.empty() ? 0.0 : atrasos[std::min(atrasos.size() - 1, size_t(q * double(atrasos.size())))];
    };
    state.counters["ticks"] = double(atrasos.size());
    state.counters["late_median_us"] = quantil(0.5);
    state.counters["late_p99_us"] = quantil(0.99);
    state.counters["late_max_us"] = atrasos.empty() ? 0.0 : atrasos.back();
}

// 10 ms: 1000 ticks (10 s); 1000 ms: 12 ticks (12 s).
BENCHMARK(BM_DvlTimerTickLateness)
    ->Args({10, 1000})
    ->Args({1000, 12})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
