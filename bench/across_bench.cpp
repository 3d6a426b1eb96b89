// Units side by side and Find in Mod: Compare of eight real-sized units (their fields read from their
// files, every cell and mark worked out as the window shows them), and a search of a mod of 20,000 units
// and its weapon files.
#include "bench_inputs.h"
#include "core/catalog.h"
#include "core/mod_search.h"
#include "core/mod_units.h"
#include "core/unit_checker.h"
#include "mod/compare_model.h"
#include "mod/compare_window.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_units_model.h"
#include "pass_times.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A mod of real-sized units (about 4 kB each) with the catalog's own fields, in folders of 400, and a
// weapons folder of 50 files of 20 weapons; on a memory file system, so that the program's own work counts.
class SearchMod {
public:
    explicit SearchMod(int units) : m_dir(QStringLiteral("/dev/shm/nirb-bench-XXXXXX")) {
        if (!m_dir.isValid())
            qFatal("no folder for the benchmark's mod");
        const nirb::core::Catalog& catalog = nirb::bench::shippedCatalog();
        std::vector<QByteArray> rows;
        for (std::size_t i = 1; i < catalog.fieldNames.size(); ++i) {
            const QByteArray name = QString::fromStdU16String(catalog.fieldNames[i]).toLatin1();
            if (name.isEmpty() || name.compare("Name", Qt::CaseInsensitive) == 0)
                continue;
            rows.push_back("\t" + name + '=' +
                           QString::fromStdU16String(catalog.fieldDefaults[i]).toLatin1() + ";\r\n");
        }
        for (int k = 0; k < units; ++k) {
            const QString folder = m_dir.filePath(QStringLiteral("units%1").arg(k / 400));
            QDir().mkpath(folder);
            QByteArray text = "[UNITINFO]\r\n{\r\n\tName=Unit " + QByteArray::number(k) +
                              ";\r\n\tWeapon1=GUN" + QByteArray::number(k % 1000) + ";\r\n";
            for (std::size_t r = std::size_t(k) % 50; text.size() < 4000; ++r)
                text += rows[r % rows.size()];
            text += "}\r\n";
            write(folder + QStringLiteral("/unit%1.fbi").arg(k), text);
        }
        QDir().mkpath(m_dir.filePath(QStringLiteral("weapons")));
        for (int f = 0; f < 50; ++f) {
            QByteArray text;
            for (int w = 0; w < 20; ++w) {
                text += "[GUN" + QByteArray::number(f * 20 + w) +
                        "]\r\n{\r\n\trange=300;\r\n\treloadtime=1.5;\r\n\t[DAMAGE]\r\n\t{\r\n\t\tdefault=" +
                        QByteArray::number(10 + w) + ";\r\n\t}\r\n}\r\n";
            }
            write(m_dir.filePath(QStringLiteral("weapons/guns%1.tdf").arg(f)), text);
        }
    }
    QString root() const { return m_dir.path(); }
    std::string path() const { return QFile::encodeName(m_dir.path()).toStdString(); }

private:
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QTemporaryDir m_dir;
};

std::shared_ptr<const nirb::core::ModUnits> readUnits(const SearchMod& mod) {
    nirb::core::CheckCatalog check(nirb::bench::shippedCatalog());
    return std::make_shared<const nirb::core::ModUnits>(nirb::core::readModUnits(mod.path(), check));
}

// Compare of eight units: the fields read from their files, then every cell, every row's mark and the
// headers as the view asks for them.
void BM_CompareEightUnits(benchmark::State& state) {
    const SearchMod mod(8);
    nirb::mod::FieldTable table(nirb::bench::shippedCatalog());
    table.setUnits(readUnits(mod));
    QStringList paths;
    for (const nirb::core::ModUnit& unit : table.model()->units()->units)
        paths << nirb::mod::unitPath(unit);
    nirb::mod::CompareWindow window(table);
    nirb::bench::PassTimes times(state);
    bool compared = true;
    for (auto _ : state) {
        times.time([&] {
            compared = compared && window.compare(paths).isEmpty();
            const nirb::mod::CompareModel& model = *window.model();
            for (int row = 0; row < model.rowCount(); ++row) {
                benchmark::DoNotOptimize(model.headerData(row, Qt::Vertical));
                for (int column = 0; column < model.columnCount(); ++column) {
                    benchmark::DoNotOptimize(model.index(row, column).data());
                    benchmark::DoNotOptimize(model.index(row, column).data(Qt::BackgroundRole));
                }
            }
        });
    }
    if (!compared || window.model()->columnCount() != 8)
        state.SkipWithError("the eight units were not compared");
}
BENCHMARK(BM_CompareEightUnits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

// Find in Mod over 20,000 units and 50 weapon files: every file read and searched for a field and value.
void BM_FindInModTwentyThousandUnits(benchmark::State& state) {
    const SearchMod mod(20000);
    // Kept in a variable: a range-for over a member of the returned pointer would outlive the pointer.
    const std::shared_ptr<const nirb::core::ModUnits> read = readUnits(mod);
    std::vector<std::string> units;
    for (const nirb::core::ModUnit& unit : read->units)
        units.push_back(unit.path);
    const nirb::core::FileListing weapons = nirb::core::listFilesBelow(mod.path(), ".tdf");
    const nirb::core::ModSearch search = *nirb::core::parseModSearch(u"Weapon1=GUN7");
    nirb::bench::PassTimes times(state);
    std::size_t found = 0;
    for (auto _ : state) {
        times.time([&] { found = nirb::core::searchFiles(units, weapons.files, search).hitCount; });
    }
    // Units 7, 1007, 2007, ... name GUN7: one in a thousand.
    if (found != 20)
        state.SkipWithError("Find in Mod did not find the 20 places");
}
BENCHMARK(BM_FindInModTwentyThousandUnits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
