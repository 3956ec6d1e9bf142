#pragma once
// Times the two sides of an iteration: the program's side is the iteration's time, the raw one a
// counter ("raw_ms" or "raw_us", by the unit) beside the ratio of the two, under the name given.
#include <benchmark/benchmark.h>

#include <chrono>

class LadoALado
{
public:
    LadoALado(benchmark::State& state, const char* razao, benchmark::TimeUnit unit = benchmark::kMillisecond)
        : m_state(state), m_razao(razao), m_unit(unit)
    {
    }
    ~LadoALado()
    {
        if (m_direto > 0 && m_programa > 0) {
            const bool ms = m_unit == benchmark::kMillisecond;
            m_state.counters[ms ? "raw_ms" : "raw_us"] = benchmark::Counter(m_direto * (ms ? 1e3 : 1e6), benchmark::Counter::kAvgIterations);
            m_state.counters[m_razao] = m_programa / m_direto;
        }
    }
    LadoALado(const LadoALado&) = delete;
    LadoALado& operator=(const LadoALado&) = delete;

    template<typename P, typename D> void run(P programa, D direto)
    {
        const auto t0 = Clock::now();
        programa();
        const auto t1 = Clock::now();
        direto();
        const auto t2 = Clock::now();
        const double p = std::chrono::duration<double>(t1 - t0).count();
        m_state.SetIterationTime(p);
        m_programa += p;
        m_direto += std::chrono::duration<double>(t2 - t1).count();
    }
    // Both sides must have reached the same rows.
    void check(bool same, const char* what)
    {
        if (!same && !m_failed) {
            m_failed = true;
            m_state.SkipWithError(what);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    benchmark::State& m_state;
    const char* m_razao;
    benchmark::TimeUnit m_unit;
    double m_programa = 0;
    double m_direto = 0;
    bool m_failed = false;
};
