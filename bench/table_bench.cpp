// The field table of a mod of 20,000 units as the window holds it: its computed columns worked out again
// after a set box step that touches every unit, and the table written as CSV and a file with a change in
// every row planned for import, through the table's own model and its view's sorted rows.
#include "bench_inputs.h"
#include "core/mod_units.h"
#include "core/weapon_file.h"
#include "mod/computed_column.h"
#include "mod/field_table_model.h"
#include "mod/table_csv.h"
#include "mod/unit_filter_proxy.h"
#include "pass_times.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kUnits = 20000;
constexpr int kWeapons = 60;

std::shared_ptr<const nirb::core::WeaponStatsTable> modWeapons() {
    std::string text;
    for (int weapon = 0; weapon < kWeapons; ++weapon) {
        const std::string n = std::to_string(weapon);
        text += "[WEAPON_" + n + "]\r\n{\r\n\trange=" + std::to_string(300 + weapon * 10) +
                ";\r\n\treloadtime=1." + n +
                ";\r\n\t[DAMAGE]\r\n\t{\r\n\t\tdefault=" + std::to_string(20 + weapon) + ";\r\n\t}\r\n}\r\n";
    }
    auto table = std::make_shared<nirb::core::WeaponStatsTable>();
    table->addFile(nirb::core::readWeaponFile(text));
    return table;
}

// The units as the reading thread summarises them: about 60 fields each.
std::shared_ptr<const nirb::core::ModUnits> twentyThousandUnits() {
    auto mod = std::make_shared<nirb::core::ModUnits>();
    mod->units.resize(kUnits);
    std::vector<std::string> texts;
    std::vector<nirb::core::RowBytes> rows;
    for (int unit = 0; unit < kUnits; ++unit) {
        const std::string n = std::to_string(unit);
        texts = {
            "Name",           "Unit " + n,
            "MaxDamage",      std::to_string(500 + unit % 1000),
            "BuildCostMetal", std::to_string(100 + unit % 300),
            "BuildTime",      std::to_string(2000 + unit % 5000),
            "MaxVelocity",    "1." + std::to_string(unit % 10),
            "Weapon1",        "WEAPON_" + std::to_string(unit % kWeapons),
            "Weapon2",        unit % 4 == 0 ? "NONE" : "weapon_" + std::to_string((unit * 13) % kWeapons)};
        for (int extra = 0; extra < 50; ++extra) {
            texts.push_back("Field" + std::to_string(extra));
            texts.push_back(std::to_string(extra * unit % 977));
        }
        rows.clear();
        for (std::size_t i = 0; i < texts.size(); i += 2)
            rows.push_back({texts[i], texts[i + 1]});
        nirb::core::ModUnit& modUnit = mod->units[std::size_t(unit)];
        modUnit.path = "/mod/units" + std::to_string(unit / 400) + "/unit" + n + ".fbi";
        modUnit.fileName = "unit" + n + ".fbi";
        modUnit.fields.assign(rows);
    }
    return mod;
}

// The table with nine fields and the computed columns a balance pass looks at.
struct Table {
    nirb::mod::FieldTableModel model{nirb::bench::shippedCatalog()};
    nirb::mod::UnitFilterProxy rows{nirb::mod::FieldTableModel::FileColumn,
                                    nirb::mod::FieldTableModel::NameColumn};

    Table() {
        model.setUnits(twentyThousandUnits());
        model.setWeapons(modWeapons());
        for (const char* field : {"Name", "MaxDamage", "BuildCostMetal", "BuildTime", "MaxVelocity",
                                  "Weapon1", "Weapon2", "Field1", "Field2"})
            model.addField(QString::fromLatin1(field));
        for (const char* computed : {"Total DPS", "HP per 100 Metal", "DPS per 100 Metal"})
            model.addComputed(*nirb::mod::ComputedColumn::named(QString::fromLatin1(computed)));
        model.addComputed(std::get<nirb::mod::ComputedColumn>(nirb::mod::ComputedColumn::ofFormula(
            QStringLiteral("min(MaxDamage / BuildCostMetal * 100, 1000)"))));
        rows.setSourceModel(&model);
    }
    // Reads every computed cell, as sorting by them or the chart does.
    double readComputed() {
        double sum = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = model.firstComputedColumn(); column < model.columnCount(); ++column)
                sum += model.index(row, column).data().toString().toDouble();
        }
        return sum;
    }
};

void BM_TableComputedColumnsAfterEditTwentyThousandUnits(benchmark::State& state) {
    Table table;
    QModelIndexList cells;
    const int maxDamage = table.model.columnOf(QStringLiteral("MaxDamage"));
    for (int row = 0; row < table.model.rowCount(); ++row)
        cells.append(table.model.index(row, maxDamage));
    table.readComputed();
    nirb::bench::PassTimes edits(state, QStringLiteral("edit_median_ms"));
    nirb::bench::PassTimes times(state);
    double before = table.readComputed();
    for (auto _ : state) {
        edits.time([&] { table.model.editCells(cells, QStringLiteral("+1")); });
        double after = 0;
        times.time([&] { after = table.readComputed(); });
        if (after <= before)
            state.SkipWithError("the computed cells did not follow the edit");
        before = after;
    }
}
BENCHMARK(BM_TableComputedColumnsAfterEditTwentyThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_TableCsvExportTwentyThousandUnits(benchmark::State& state) {
    Table table;
    nirb::bench::PassTimes times(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string csv;
        times.time([&] { csv = nirb::mod::exportTableCsv(table.model, table.rows, QStringLiteral("/mod")); });
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_TableCsvExportTwentyThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_TableCsvImportTwentyThousandUnits(benchmark::State& state) {
    Table table;
    // The file as a spreadsheet gives it back: a value changed in every row.
    QByteArray csv = QByteArray::fromStdString(nirb::mod::exportTableCsv(table.model, table.rows, "/mod"));
    csv.replace(",Unit ", ",Renamed unit ");
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        nirb::mod::TableImport planned;
        times.time([&] { planned = nirb::mod::planTableImport(table.model, csv, QStringLiteral("/mod")); });
        if (!planned.refusal.isEmpty() || planned.unitCount != kUnits)
            state.SkipWithError("the change of every row was not planned");
    }
    state.counters["input_bytes"] = double(csv.size());
}
BENCHMARK(BM_TableCsvImportTwentyThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace
