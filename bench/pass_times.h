#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace nirb::bench {

// Times each pass of the loop on its own and reports the median as median_ms: a single slow pass (the
// machine busy for a moment) then moves nothing, which a mean over a handful of passes would.
class PassTimes {
public:
    explicit PassTimes(benchmark::State& state, QString counter = QStringLiteral("median_ms"))
        : m_state(state), m_counter(std::move(counter)) {}
    ~PassTimes() {
        if (m_times.empty())
            return;
        std::sort(m_times.begin(), m_times.end());
        const std::size_t middle = m_times.size() / 2;
        const double median =
            m_times.size() % 2 == 1 ? m_times[middle] : (m_times[middle - 1] + m_times[middle]) / 2;
        m_state.counters[m_counter.toStdString()] = median;
    }
    template <class Work> void time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        m_times.push_back(elapsed.count());
    }

private:
    benchmark::State& m_state;
    QString m_counter;
    std::vector<double> m_times;
};

} // namespace nirb::bench
