#include "bench_inputs.h"
#include "core/field_changes.h"
#include "core/sourced_row.h"
#include "core/unit_file.h"
#include "core/unit_rewrite.h"
#include "pass_times.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

enum class RowEdit { AddOne, RemoveOne };

// Saving a unit into its own text after one field was added or removed, with the rows held elsewhere (as
// the window holds them) and handed out one at a time: the added or removed row only shifts the indices.
void rewriteWithOneRowEdit(benchmark::State& state, const QByteArray& input, RowEdit edit) {
    const std::string_view source(input.constData(), std::size_t(input.size()));
    const std::vector<nirb::core::SourcedRow> rows =
        nirb::core::sourcedRows(nirb::core::readUnitBytes(source).rows);
    const std::size_t at = rows.size() / 2;
    const nirb::core::SourcedRow added{u"CanFly", u"1", std::nullopt};
    const std::size_t rowCount = edit == RowEdit::AddOne ? rows.size() + 1 : rows.size() - 1;
    const auto rowAt = [&](std::size_t row) -> nirb::core::SourcedRowText {
        const nirb::core::SourcedRow& r = row < at                  ? rows[row]
                                          : edit == RowEdit::AddOne ? (row == at ? added : rows[row - 1])
                                                                    : rows[row + 1];
        return {r.name, r.value, r.sourceRow};
    };
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        std::optional<nirb::core::WrittenUnit> written;
        times.time([&] { written = nirb::core::rewriteUnitRows(source, rowCount, rowAt); });
        if (!written || !std::holds_alternative<std::string>(*written)) {
            state.SkipWithError("the unit could not be rewritten");
            return;
        }
        benchmark::DoNotOptimize(std::get<std::string>(*written).data());
    }
    state.counters["input_bytes"] = double(input.size());
}

void BM_RewriteLargestAddOne(benchmark::State& state) {
    rewriteWithOneRowEdit(state, nirb::bench::makeCommentedUnitFile(32766, 20), RowEdit::AddOne);
}
BENCHMARK(BM_RewriteLargestAddOne)->Unit(benchmark::kMillisecond)->Iterations(101);

void BM_RewriteLargestRemoveOne(benchmark::State& state) {
    rewriteWithOneRowEdit(state, nirb::bench::makeCommentedUnitFile(32766, 20), RowEdit::RemoveOne);
}
BENCHMARK(BM_RewriteLargestRemoveOne)->Unit(benchmark::kMillisecond)->Iterations(101);

void BM_RewriteTypicalAddOne(benchmark::State& state) {
    rewriteWithOneRowEdit(state, nirb::bench::makeCommentedUnitFile(66, 20), RowEdit::AddOne);
}
BENCHMARK(BM_RewriteTypicalAddOne)->Unit(benchmark::kMillisecond)->Iterations(2001);

void BM_RewriteTypicalRemoveOne(benchmark::State& state) {
    rewriteWithOneRowEdit(state, nirb::bench::makeCommentedUnitFile(66, 20), RowEdit::RemoveOne);
}
BENCHMARK(BM_RewriteTypicalRemoveOne)->Unit(benchmark::kMillisecond)->Iterations(2001);

// The text work of saving all of a table's changes: one value set and one field added in each of 100
// typical units (writing the files is apart from this).
void BM_FieldChangesHundredUnits(benchmark::State& state) {
    std::vector<QByteArray> units;
    for (int i = 0; i < 100; ++i)
        units.push_back(nirb::bench::makeCommentedUnitFile(66 + i % 7, 20));
    const std::vector<nirb::core::FieldChange> changes = {{u"Field12", u"1280"}, {u"CanFly", u"1"}};
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        std::size_t written = 0;
        times.time([&] {
            for (const QByteArray& unit : units) {
                const auto result = nirb::core::applyFieldChanges(
                    std::string_view(unit.constData(), std::size_t(unit.size())), changes);
                written += result && std::holds_alternative<std::string>(*result);
            }
        });
        if (written != units.size()) {
            state.SkipWithError("a unit could not be changed");
            return;
        }
    }
}
BENCHMARK(BM_FieldChangesHundredUnits)->Unit(benchmark::kMillisecond)->Iterations(101);

} // namespace
