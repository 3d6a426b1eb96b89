// The field table's balance figures for a mod of 20,000 units: every computed column (damage per second,
// range, the figures per 100 metal and a formula of the user's) made again after an edit that touches every
// unit, and the table written as CSV and read back with a change in every row.
#include "balance/formula.h"
#include "core/csv_import.h"
#include "core/firepower.h"
#include "core/weapon_file.h"
#include "pass_times.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int kUnits = 20000;
constexpr int kWeapons = 60;

// 60 weapons in one file, some with burst and projectiles.
nirb::core::WeaponStatsTable modWeapons() {
    std::string text;
    for (int weapon = 0; weapon < kWeapons; ++weapon) {
        const std::string n = std::to_string(weapon);
        text += "[WEAPON_" + n + "]\r\n{\r\n\trange=" + std::to_string(300 + weapon * 10) +
                ";\r\n\treloadtime=1." + n + ";\r\n";
        if (weapon % 3 == 0)
            text += "\tburst=3;\r\n\tprojectiles=2;\r\n";
        text += "\t[DAMAGE]\r\n\t{\r\n\t\tdefault=" + std::to_string(20 + weapon) + ";\r\n\t}\r\n}\r\n";
    }
    nirb::core::WeaponStatsTable table;
    table.addFile(nirb::core::readWeaponFile(text));
    return table;
}

// The units as the field table holds them: about 60 fields each, the table's own summary of each unit.
struct Mod {
    std::vector<nirb::core::UnitFields> fields;
    std::vector<std::unique_ptr<nirb::core::UnitFieldsValues>> values;
    std::vector<nirb::core::TableUnit> units;
};

std::unique_ptr<Mod> twentyThousandUnits(int maxDamageBonus) {
    auto mod = std::make_unique<Mod>();
    mod->fields.resize(kUnits);
    std::vector<std::string> texts;
    std::vector<nirb::core::RowBytes> rows;
    for (int unit = 0; unit < kUnits; ++unit) {
        const std::string n = std::to_string(unit);
        texts = {"Name",
                 "Unit " + n,
                 "Description",
                 "A unit, number " + n,
                 "MaxDamage",
                 std::to_string(500 + unit % 1000 + maxDamageBonus),
                 "BuildCostMetal",
                 std::to_string(100 + unit % 300),
                 "BuildCostEnergy",
                 std::to_string(1000 + unit % 3000),
                 "BuildTime",
                 std::to_string(2000 + unit % 5000),
                 "MaxVelocity",
                 "1." + std::to_string(unit % 10),
                 "Weapon1",
                 "WEAPON_" + std::to_string(unit % kWeapons),
                 "Weapon2",
                 "WEAPON_" + std::to_string((unit * 7) % kWeapons),
                 "Weapon3",
                 unit % 4 == 0 ? "NONE" : "weapon_" + std::to_string((unit * 13) % kWeapons)};
        for (int extra = 0; extra < 50; ++extra) {
            texts.push_back("Field" + std::to_string(extra));
            texts.push_back(std::to_string(extra * unit % 977));
        }
        rows.clear();
        for (std::size_t i = 0; i < texts.size(); i += 2)
            rows.push_back({texts[i], texts[i + 1]});
        mod->fields[unit].assign(rows);
        mod->values.push_back(std::make_unique<nirb::core::UnitFieldsValues>(mod->fields[unit]));
        mod->units.push_back({"units/unit" + n + ".fbi", mod->values.back().get()});
    }
    return mod;
}

const std::vector<std::u16string> kColumns = {u"Name",           u"Description", u"MaxDamage",
                                              u"BuildCostMetal", u"BuildTime",   u"BuildCostEnergy",
                                              u"MaxVelocity",    u"Weapon1",     u"Weapon2"};

void BM_ComputedColumnsTwentyThousandUnits(benchmark::State& state) {
    const nirb::core::WeaponStatsTable weapons = modWeapons();
    const std::unique_ptr<Mod> mod = twentyThousandUnits(0);
    auto compiled = nirb::balance::Formula::compile(u"min(MaxDamage / BuildCostMetal * 100, 1000)");
    auto& formula = std::get<nirb::balance::Formula>(compiled);
    std::vector<nirb::core::UnitFirepower> firepower(kUnits);
    std::vector<nirb::balance::FormulaValue> formulaValues(kUnits);
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        times.time([&] {
            for (int unit = 0; unit < kUnits; ++unit) {
                firepower[unit] = nirb::core::unitFirepower(*mod->units[unit].values, weapons);
                formulaValues[unit] = formula.evaluate(*mod->units[unit].values);
            }
        });
        if (firepower.back().damagePerSecond <= 0 || !formulaValues.back().value)
            state.SkipWithError("the figures were not computed");
    }
}
BENCHMARK(BM_ComputedColumnsTwentyThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_ExportCsvTwentyThousandUnits(benchmark::State& state) {
    const std::unique_ptr<Mod> mod = twentyThousandUnits(0);
    nirb::bench::PassTimes times(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string csv;
        times.time([&] { csv = nirb::core::exportCsv(u"File", kColumns, mod->units); });
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_ExportCsvTwentyThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_ImportCsvTwentyThousandUnits(benchmark::State& state) {
    // The file as a spreadsheet gives it back with MaxDamage raised in every row.
    const std::string csv = nirb::core::exportCsv(u"File", kColumns, twentyThousandUnits(1)->units);
    const std::unique_ptr<Mod> mod = twentyThousandUnits(0);
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        std::variant<nirb::core::ImportPlan, nirb::core::ImportRefusal> plan;
        times.time([&] {
            auto read = nirb::core::readCsv(csv);
            plan = nirb::core::planCsvImport(std::get<nirb::core::CsvRecords>(read), u"File", mod->units);
        });
        const auto* accepted = std::get_if<nirb::core::ImportPlan>(&plan);
        if (!accepted || accepted->changedUnits != kUnits)
            state.SkipWithError("the change of every row was not planned");
    }
    state.counters["input_bytes"] = double(csv.size());
}
BENCHMARK(BM_ImportCsvTwentyThousandUnits)->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace
