#include "bench_inputs.h"
#include "core/catalog.h"
#include "core/unit_file.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kInputSize = 16 * 1024 * 1024;

void BM_ParseUnitFile(benchmark::State& state) {
    const QByteArray input = nirb::bench::makeLargeUnitText(kInputSize);
    const std::string_view bytes(input.constData(), std::size_t(input.size()));
    for (auto _ : state) {
        nirb::core::UnitFileContent content = nirb::core::readUnitBytes(bytes);
        benchmark::DoNotOptimize(content.rows.data());
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_ParseUnitFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ParseCatalog(benchmark::State& state) {
    const QByteArray input = nirb::bench::makeLargeCatalogText(kInputSize);
    const std::string_view bytes(input.constData(), std::size_t(input.size()));
    for (auto _ : state) {
        nirb::core::Catalog catalog;
        nirb::core::parseCatalogBytes(bytes, catalog);
        benchmark::DoNotOptimize(catalog.FieldNames.data());
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_ParseCatalog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
