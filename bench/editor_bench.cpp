#include "bench_inputs.h"
#include "editor_fixture.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using nirb::bench::EditorFixture;

// Times each pass of the loop on its own and reports the median as median_ms: a single slow pass (the
// machine busy for a moment) then moves nothing, which a mean over a handful of passes would.
class PassTimes {
public:
    explicit PassTimes(benchmark::State& state) : m_state(state) {}
    ~PassTimes() {
        if (m_times.empty())
            return;
        std::sort(m_times.begin(), m_times.end());
        const std::size_t middle = m_times.size() / 2;
        const double median =
            m_times.size() % 2 == 1 ? m_times[middle] : (m_times[middle - 1] + m_times[middle]) / 2;
        m_state.counters["median_ms"] = median;
    }
    template <class Work> void time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        m_times.push_back(elapsed.count());
    }

private:
    benchmark::State& m_state;
    std::vector<double> m_times;
};

// A typical unit: 128 rows of which 7 are weapon, explode or self-destruct rows, lists of 445 names.
constexpr int kTypicalRows = 128;
constexpr int kTypicalChoiceEvery = 18;

void BM_TypicalUnitWarmOpen(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path = editor.writeUnit("typical.fbi", kTypicalRows, kTypicalChoiceEvery);
    editor.open(path); // warm up
    PassTimes times(state);
    for (auto _ : state)
        times.time([&] { editor.open(path); });
}
BENCHMARK(BM_TypicalUnitWarmOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(401);

// The largest units: 1 row in 20 a choice row. Each open replaces a unit of the same size, as the first,
// untimed one replaces whatever the benchmark before left; smaller units get more passes, as each is
// quicker and its figure is the one the cost of a further row is taken from.
void BM_LargeUnitOpen(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const int rows = static_cast<int>(state.range(0));
    const QString path = editor.writeUnit(QStringLiteral("large%1.fbi").arg(rows), rows, 20);
    editor.open(path);
    {
        PassTimes times(state);
        for (auto _ : state)
            times.time([&] { editor.open(path); });
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}
BENCHMARK(BM_LargeUnitOpen)->Arg(1000)->Iterations(61)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeUnitOpen)->Arg(4000)->Iterations(31)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeUnitOpen)->Arg(16000)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeUnitOpen)->Arg(32766)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplaceLargestByNewLand(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path = editor.writeUnit(QStringLiteral("large32766.fbi"), 32766, 20);
    PassTimes times(state);
    for (auto _ : state) {
        state.PauseTiming();
        editor.open(path);
        state.ResumeTiming();
        times.time([&] { editor.newLand(); });
    }
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}
BENCHMARK(BM_ReplaceLargestByNewLand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace
