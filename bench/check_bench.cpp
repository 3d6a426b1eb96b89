// The checks of the window: a whole check of the largest unit, and a check of the one row a keystroke
// changed.
#include "bench_inputs.h"
#include "core/catalog.h"
#include "core/unit_checker.h"
#include "core/whole_file.h"
#include "pass_times.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The largest unit the editor opens: 32,766 rows, nearly all of them names the catalog does not know, so that
// each one is searched for a likely intended name.
nirb::core::UnitFileContent largestUnit() {
    const QByteArray bytes = nirb::bench::makeUnitFile(32766, 10);
    return nirb::core::readUnitBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void BM_CheckLargestUnit(benchmark::State& state) {
    const nirb::core::UnitFileContent unit = largestUnit();
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        // A new checker and catalog each time: the window checks a unit it has just opened, with no name
        // searched for before.
        nirb::core::CheckCatalog shared(nirb::bench::shippedCatalog());
        auto checker = std::make_unique<nirb::core::UnitChecker>(shared, nullptr);
        times.time([&] { checker->check(unit); });
        benchmark::DoNotOptimize(checker->problemCount());
        state.PauseTiming();
        checker.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckLargestUnit)->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_RecheckAfterKeystroke(benchmark::State& state) {
    const nirb::core::UnitFileContent unit = largestUnit();
    nirb::core::CheckCatalog shared(nirb::bench::shippedCatalog());
    nirb::core::UnitChecker checker(shared, nullptr);
    checker.check(unit);
    const nirb::core::UnitRow& row = unit.rows[16000];
    nirb::bench::PassTimes times(state);
    bool longer = false;
    for (auto _ : state) {
        // One character typed, then taken back: the row's value changes at each pass.
        longer = !longer;
        const std::u16string value = longer ? row.value + u"7" : row.value;
        times.time([&] {
            checker.changeRow(16000, row.name, value);
            benchmark::DoNotOptimize(checker.problemCount());
        });
    }
}
BENCHMARK(BM_RecheckAfterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(201);

} // namespace
