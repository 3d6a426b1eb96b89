#include "bench_inputs.h"
#include "editor_fixture.h"
#include "pass_times.h"

#include <QCoreApplication>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using nirb::bench::EditorFixture;
using nirb::bench::PassTimes;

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

// The typical unit opened while the window holds a catalog of a million fields, among them every field of
// the unit. The run script keeps this benchmark in a process of its own: the catalog takes hundreds of
// megabytes, which would count in the editor's peak memory.
void BM_TypicalUnitOpenWithMillionEntryCatalog(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    nirb::core::Catalog large;
    const QByteArray text = nirb::bench::makeCatalog(1000000, 445);
    nirb::core::parseCatalogBytes(std::string_view(text.constData(), std::size_t(text.size())), large);
    large.CatalogLoaded = true;
    std::swap(editor.window().catalog, large);
    const QString path = editor.writeUnit("typical.fbi", kTypicalRows, kTypicalChoiceEvery);
    editor.open(path); // warm up
    {
        PassTimes times(state);
        for (auto _ : state)
            times.time([&] { editor.open(path); });
    }
    std::swap(editor.window().catalog, large);
}
BENCHMARK(BM_TypicalUnitOpenWithMillionEntryCatalog)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(101);

// The largest units: 1 row in 20 a choice row. The sizes take turns, round after round (in rising order
// and then falling), so that a machine that gets busier or quieter while the benchmark runs moves every
// size alike, and the cost of a further row, taken between sizes, stays a property of the editor. Each
// timed open replaces a unit of the same size, opened just before and not timed.
constexpr int kUnitSizes[] = {1000, 4000, 16000, 32766};

void BM_LargeUnitOpen(benchmark::State& state) {
    EditorFixture& editor = EditorFixture::instance();
    std::vector<QString> paths;
    std::vector<std::unique_ptr<PassTimes>> times;
    for (const int rows : kUnitSizes) {
        paths.push_back(editor.writeUnit(QStringLiteral("large%1.fbi").arg(rows), rows, 20));
        times.push_back(std::make_unique<PassTimes>(state, QStringLiteral("median_ms_%1").arg(rows)));
    }
    bool rising = true;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < paths.size(); ++turn) {
            const std::size_t k = rising ? turn : paths.size() - 1 - turn;
            state.PauseTiming();
            editor.open(paths[k]);
            state.ResumeTiming();
            times[k]->time([&] { editor.open(paths[k]); });
        }
        rising = !rising;
    }
    times.clear(); // the medians go to the counters
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}
BENCHMARK(BM_LargeUnitOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(31);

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
