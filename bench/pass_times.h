#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace nirb::bench {

// Times each pass of the loop on its own and reports the median as median_ms: a single slow pass (the
// machine busy for a moment) then moves nothing, which a mean over a handful of passes would. The median of
// the processor time of the whole process (every thread) goes beside it (cpu_median_ms, or the counter's
// name with "cpu_" before it): on a shared machine the wall time says as much about the others as about us.
class PassTimes {
public:
    explicit PassTimes(benchmark::State& state, QString counter = QStringLiteral("median_ms"))
        : m_state(state), m_counter(std::move(counter)) {}
    ~PassTimes() {
        if (m_times.empty())
            return;
        m_state.counters[m_counter.toStdString()] = median(m_times);
        m_state.counters["cpu_" + m_counter.toStdString()] = median(m_cpuTimes);
    }
    template <class Work> void time(Work&& work) {
        const double cpuStart = processCpuMs();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        m_times.push_back(elapsed.count());
        m_cpuTimes.push_back(processCpuMs() - cpuStart);
    }

private:
    static double median(std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        const std::size_t middle = times.size() / 2;
        return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }
    static double processCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    }

    benchmark::State& m_state;
    QString m_counter;
    std::vector<double> m_times;
    std::vector<double> m_cpuTimes;
};

} // namespace nirb::bench
