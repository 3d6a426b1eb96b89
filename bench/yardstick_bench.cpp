// Yardsticks: the plainest work over the same inputs as the program's benchmarks, measured in the same run.
// A machine that allocates, touches fresh pages or walks memory slowly makes these slower by as much as it
// makes the program slower, so a target stated as a ratio to a yardstick moves only when the program does.
#include "bench_inputs.h"
#include "pass_times.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads the bytes into fresh memory and keeps one text per line, as any reader of the lines must: a copy of
// the bytes, a scan for the line ends and for the '=' of each line, and an allocation a line holding the
// name widened to UTF-16. Returns how many lines held a '='.
std::size_t plainLineReading(std::string_view input, std::vector<std::u16string>& names) {
    const std::unique_ptr<char[]> copy(new char[input.size()]);
    std::memcpy(copy.get(), input.data(), input.size());
    const char* at = copy.get();
    const char* const end = at + input.size();
    std::size_t withEquals = 0;
    while (at < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
        if (lineEnd == nullptr)
            lineEnd = end;
        const char* equals = static_cast<const char*>(std::memchr(at, '=', std::size_t(lineEnd - at)));
        const char* nameEnd = equals != nullptr ? equals : lineEnd;
        names.emplace_back(at, nameEnd); // widened a byte a character
        withEquals += equals != nullptr;
        at = lineEnd + 1;
    }
    return withEquals;
}

void runYardstick(benchmark::State& state, const QByteArray& input) {
    const std::string_view bytes(input.constData(), std::size_t(input.size()));
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        // Made and dropped inside the pass, as the program's own reading makes and drops its rows.
        times.time([&] {
            std::vector<std::u16string> names;
            benchmark::DoNotOptimize(plainLineReading(bytes, names));
            benchmark::DoNotOptimize(names.data());
        });
    }
}

// The largest unit's bytes, as the check and open benchmarks read them.
void BM_YardstickLargestUnit(benchmark::State& state) {
    runYardstick(state, nirb::bench::makeUnitFile(32766, 10));
}
BENCHMARK(BM_YardstickLargestUnit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

// The same at each size the open benchmark takes, for the cost of a further row.
void BM_YardstickUnitSizes(benchmark::State& state) {
    constexpr int kSizes[] = {1000, 2000, 4000, 8000, 16000, 24000, 32766};
    std::vector<QByteArray> inputs;
    std::vector<std::unique_ptr<nirb::bench::PassTimes>> times;
    for (const int rows : kSizes) {
        inputs.push_back(nirb::bench::makeUnitFile(rows, 20));
        times.push_back(
            std::make_unique<nirb::bench::PassTimes>(state, QStringLiteral("median_ms_%1").arg(rows)));
    }
    bool rising = true;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < inputs.size(); ++turn) {
            const std::size_t k = rising ? turn : inputs.size() - 1 - turn;
            const std::string_view bytes(inputs[k].constData(), std::size_t(inputs[k].size()));
            times[k]->time([&] {
                std::vector<std::u16string> names;
                benchmark::DoNotOptimize(plainLineReading(bytes, names));
            });
        }
        rising = !rising;
    }
}
BENCHMARK(BM_YardstickUnitSizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

// The small catalog's bytes, as its parsing benchmark reads them.
void BM_YardstickSmallCatalog(benchmark::State& state) {
    runYardstick(state, nirb::bench::makeCatalog(118, 445));
}
BENCHMARK(BM_YardstickSmallCatalog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2001);

} // namespace
