#include "bench_inputs.h"
#include "editor_fixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using nirb::bench::EditorFixture;

// A typical unit: 128 rows of which 7 are weapon, explode or self-destruct rows, lists of 445 names.
constexpr int kTypicalRows = 128;
constexpr int kTypicalChoiceEvery = 18;

void BM_TypicalUnitWarmOpen(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path = editor.writeUnit("typical.fbi", kTypicalRows, kTypicalChoiceEvery);
    editor.open(path); // warm up
    for (auto _ : state)
        editor.open(path);
}
BENCHMARK(BM_TypicalUnitWarmOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The largest units: 1 row in 20 a choice row.
void BM_LargeUnitOpen(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const int rows = static_cast<int>(state.range(0));
    const QString path = editor.writeUnit(QStringLiteral("large%1.fbi").arg(rows), rows, 20);
    for (auto _ : state)
        editor.open(path);
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}
BENCHMARK(BM_LargeUnitOpen)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(32766)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_ReplaceLargestByNewLand(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    const QString path = editor.writeUnit(QStringLiteral("large32766.fbi"), 32766, 20);
    for (auto _ : state) {
        state.PauseTiming();
        editor.open(path);
        state.ResumeTiming();
        editor.newLand();
    }
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}
BENCHMARK(BM_ReplaceLargestByNewLand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
