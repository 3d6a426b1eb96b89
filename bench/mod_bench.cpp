// A mod read into the mod panel and the field table: every unit read, checked and summarised (as the
// reading thread does), then given to the panel's list and to the table with a column shown. And the
// table's Save All of a hundred changed units.
#include "bench_inputs.h"
#include "core/catalog.h"
#include "core/mod_units.h"
#include "core/unit_checker.h"
#include "core/whole_file.h"
#include "mod/field_table_model.h"
#include "mod/mod_units_model.h"
#include "pass_times.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A mod of units real-sized units (about 4 kB each, as 1,485 real units hold about 6 MB), in folders of
// 400 as mods keep them, with the catalog's own fields and defaults: units that mostly check clean.
class BenchMod {
public:
    // folder: where the mod's temporary folder is made; the system's temporary folder when empty.
    explicit BenchMod(int units, const QString& folder = QString())
        : m_dir(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/nirb-bench-XXXXXX")
                                 : folder + QStringLiteral("/nirb-bench-XXXXXX")) {
        if (!m_dir.isValid())
            qFatal("no folder for the benchmark's mod");
        const nirb::core::Catalog& catalog = nirb::bench::shippedCatalog();
        std::vector<QByteArray> rows;
        for (std::size_t i = 1; i < catalog.fieldNames.size(); ++i) {
            const QByteArray name = QString::fromStdU16String(catalog.fieldNames[i]).toLatin1();
            if (name.isEmpty() || name.compare("Name", Qt::CaseInsensitive) == 0 ||
                name.compare("Description", Qt::CaseInsensitive) == 0)
                continue;
            rows.push_back("\t" + name + '=' +
                           QString::fromStdU16String(catalog.fieldDefaults[i]).toLatin1() + ";\r\n");
        }
        for (int k = 0; k < units; ++k) {
            const QString folder = m_dir.filePath(QStringLiteral("units%1").arg(k / 400));
            QDir().mkpath(folder);
            QByteArray text = "[UNITINFO]\r\n{\r\n\tName=Unit " + QByteArray::number(k) +
                              ";\r\n\tDescription=A unit of the benchmark;\r\n";
            for (std::size_t r = std::size_t(k) % 50; text.size() < 4000; ++r)
                text += rows[r % rows.size()];
            text += "}\r\n";
            QFile file(folder + QStringLiteral("/unit%1.fbi").arg(k));
            file.open(QIODevice::WriteOnly);
            file.write(text);
        }
    }
    std::string path() const { return QFile::encodeName(m_dir.path()).toStdString(); }

private:
    QTemporaryDir m_dir;
};

void readModIntoPanelAndTable(benchmark::State& state) {
    const BenchMod mod(int(state.range(0)));
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        nirb::mod::ModUnitsModel panel;
        nirb::mod::FieldTableModel table(nirb::bench::shippedCatalog());
        times.time([&] {
            nirb::core::CheckCatalog check(nirb::bench::shippedCatalog());
            auto units = std::make_shared<nirb::core::ModUnits>(nirb::core::readModUnits(mod.path(), check));
            panel.setUnits(units);
            table.setUnits(units);
            table.addField(QStringLiteral("BuildTime"));
            benchmark::DoNotOptimize(table.index(table.rowCount() - 1, 2).data());
        });
    }
    state.counters["peak_MB"] = nirb::bench::peakResidentMegabytes();
}

void BM_ModOf1500Units(benchmark::State& state) {
    readModIntoPanelAndTable(state);
}
BENCHMARK(BM_ModOf1500Units)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_ModOf20000Units(benchmark::State& state) {
    readModIntoPanelAndTable(state);
}
BENCHMARK(BM_ModOf20000Units)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save All of a table in which one field of 100 units was set: each unit written into its own text (the
// field's line changed, or added where the unit lacks it), each file in place whole, on a memory file
// system so that only the program's own work counts. Each pass sets another value, so that every file
// changes at every pass.
void BM_SaveAllHundredUnits(benchmark::State& state) {
    const BenchMod mod(100, QStringLiteral("/dev/shm"));
    nirb::bench::PassTimes times(state);
    bool allWritten = true;
    int pass = 0;
    for (auto _ : state) {
        nirb::core::CheckCatalog check(nirb::bench::shippedCatalog());
        nirb::mod::FieldTableModel table(nirb::bench::shippedCatalog());
        table.setUnits(
            std::make_shared<const nirb::core::ModUnits>(nirb::core::readModUnits(mod.path(), check)));
        table.addField(QStringLiteral("BuildTime"));
        QModelIndexList cells;
        for (int row = 0; row < table.rowCount(); ++row)
            cells.append(table.index(row, nirb::mod::FieldTableModel::FirstFieldColumn));
        table.editCells(cells, QString::number(1000 + ++pass));
        nirb::mod::FieldTableModel::SaveResult saved;
        times.time([&] { saved = table.saveAll(); });
        allWritten = allWritten && saved.written.size() == 100 && saved.failures.isEmpty();
    }
    if (!allWritten)
        state.SkipWithError("Save All did not write the 100 units");
}
BENCHMARK(BM_SaveAllHundredUnits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

} // namespace
