#include "bench_inputs.h"
#include "core/catalog.h"
#include "core/unit_file.h"
#include "pass_times.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

constexpr qsizetype kInputSize = 16 * 1024 * 1024;

// The parsers are measured in a steady state: the memory a pass frees stays with the process for the next
// pass. Otherwise every pass would mostly measure the kernel handing out fresh pages, which on the virtual
// machines we measure on costs more than the parsing (about 5 ms per megabyte). The run script keeps these
// benchmarks in a process of their own, so the editor's memory figures are not touched by this.
void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

void BM_ParseUnitFile(benchmark::State& state) {
    keepFreedMemory();
    const QByteArray input = nirb::bench::makeLargeUnitText(kInputSize);
    const std::string_view bytes(input.constData(), std::size_t(input.size()));
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        std::unique_ptr<nirb::core::UnitFileContent> content;
        times.time([&] {
            content = std::make_unique<nirb::core::UnitFileContent>(nirb::core::readUnitBytes(bytes));
        });
        benchmark::DoNotOptimize(content->rows.data());
        // Only the reading is measured; the rows go to the window and live on there.
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * input.size());
    state.counters["input_bytes"] = double(input.size());
}
BENCHMARK(BM_ParseUnitFile)->Unit(benchmark::kMillisecond)->Iterations(41);

void BM_ParseCatalog(benchmark::State& state) {
    keepFreedMemory();
    const QByteArray input = nirb::bench::makeLargeCatalogText(kInputSize);
    const std::string_view bytes(input.constData(), std::size_t(input.size()));
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        auto catalog = std::make_unique<nirb::core::Catalog>();
        times.time([&] { nirb::core::parseCatalogBytes(bytes, *catalog); });
        benchmark::DoNotOptimize(catalog->fieldNames.data());
        // Only the parsing is measured; the program keeps its one catalog until it ends.
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * input.size());
    state.counters["input_bytes"] = double(input.size());
}
BENCHMARK(BM_ParseCatalog)->Unit(benchmark::kMillisecond)->Iterations(41);

// A catalog of the shipped size, as the editor benchmarks use it: 118 fields and lists of 445 names.
void BM_ParseSmallCatalog(benchmark::State& state) {
    keepFreedMemory();
    const QByteArray input = nirb::bench::makeCatalog(118, 445);
    const std::string_view bytes(input.constData(), std::size_t(input.size()));
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        nirb::core::Catalog catalog;
        times.time([&] { nirb::core::parseCatalogBytes(bytes, catalog); });
        benchmark::DoNotOptimize(catalog.fieldNames.data());
    }
}
BENCHMARK(BM_ParseSmallCatalog)->Unit(benchmark::kMillisecond)->Iterations(2001);

} // namespace
