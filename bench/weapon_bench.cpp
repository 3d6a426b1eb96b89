// Weapon files: reading one of 1,000 weapons (the window opens it, the check reads it), saving one edit into
// it, and checking it against the shipped weapon catalog.
#include "core/catalog.h"
#include "core/weapon_checker.h"
#include "core/weapon_file.h"
#include "core/weapon_rewrite.h"
#include "core/whole_file.h"
#include "editor_fixture.h"
#include "pass_times.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 1,000 weapons as real files write them: about 20 keys each, a note here and there, [DAMAGE] with default
// and two unit entries; CR LF, one TAB in (about 400 kB).
std::string thousandWeapons() {
    std::string text = "// generated weapons\r\n";
    for (int weapon = 0; weapon < 1000; ++weapon) {
        const std::string n = std::to_string(weapon);
        text += "[WEAPON_" + n + "]\r\n\t{\r\n\tID=" + n + ";\r\n\tname=Weapon " + n + ";\r\n";
        text +=
            "\trendertype=4;\r\n\tballistic=1;\r\n\trange=" + std::to_string(300 + weapon % 700) + ";\r\n";
        text += "\treloadtime=1.8; // slower than the light "
                "one\r\n\tweaponvelocity=260;\r\n\tareaofeffect=48;\r\n";
        text += "\tedgeeffectiveness=0.4;\r\n\tturret=1;\r\n\ttolerance=3000;\r\n\tsoundstart=cannon1;\r\n";
        text += "\tsoundhit=xplomed2;\r\n\texplosiongenerator=custom:shell;\r\n\tfirestarter=10;\r\n";
        text += "\tcollidefriendly=0;\r\n\tavoidfriendly=1;\r\n\timpulsefactor=0.5;\r\n\tcratermult=0.2;\r\n";
        text += "\t[DAMAGE]\r\n\t\t{\r\n\t\tdefault=95;\r\n\t\tlightbot=120;\r\n\t\tcommander=40;\r\n\t\t}"
                "\r\n\t}\r\n";
    }
    return text;
}

void BM_ReadThousandWeapons(benchmark::State& state) {
    const std::string bytes = thousandWeapons();
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        nirb::core::WeaponFile file;
        times.time([&] { file = nirb::core::readWeaponFile(bytes); });
        if (file.weapons.size() != 1000)
            state.SkipWithError("not every weapon was read");
        benchmark::DoNotOptimize(file.rows.data());
    }
    state.counters["input_bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadThousandWeapons)->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_SaveOneEditIntoThousandWeapons(benchmark::State& state) {
    const std::string bytes = thousandWeapons();
    const nirb::core::WeaponFile file = nirb::core::readWeaponFile(bytes);
    std::vector<nirb::core::WeaponRowEdit> rows = nirb::core::weaponRowEdits(file);
    rows[rows.size() / 2].value = u"777";
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        std::optional<nirb::core::WrittenUnit> written;
        times.time([&] { written = nirb::core::rewriteWeaponRows(bytes, file, rows); });
        if (!written || !std::holds_alternative<std::string>(*written))
            state.SkipWithError("the edit was not written");
    }
}
BENCHMARK(BM_SaveOneEditIntoThousandWeapons)->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_CheckThousandWeapons(benchmark::State& state) {
    const std::string bytes = thousandWeapons();
    const nirb::core::FileBytes catalogBytes = nirb::core::readWholeFile(NIRB_SOURCE_DATA_DIR "/weapons.cfg");
    nirb::core::Catalog catalog;
    nirb::core::parseCatalogBytes(catalogBytes.bytes, catalog);
    catalog.loaded = true;
    nirb::core::WeaponCheckCatalog checkCatalog(catalog);
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        std::vector<nirb::core::WeaponProblem> problems;
        times.time([&] {
            const nirb::core::WeaponFile file = nirb::core::readWeaponFile(bytes);
            problems = nirb::core::checkWeaponFile(file, &checkCatalog);
        });
        if (!problems.empty())
            state.SkipWithError("the generated weapons should check clean");
    }
}
BENCHMARK(BM_CheckThousandWeapons)->Unit(benchmark::kMillisecond)->Iterations(21);

// The window opening the same file: its rows made, a heading per weapon, laid out and checked, with the
// shipped weapon catalog beside the field catalog.
void BM_OpenThousandWeaponsInWindow(benchmark::State& state) {
    nirb::bench::EditorFixture& editor = nirb::bench::EditorFixture::instance();
    QFile catalog(QStringLiteral(NIRB_SOURCE_DATA_DIR "/weapons.cfg"));
    if (!catalog.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no weapon catalog");
        return;
    }
    editor.writeFile(QStringLiteral("weapons.cfg"), catalog.readAll());
    const QString path =
        editor.writeFile(QStringLiteral("thousand.tdf"), QByteArray::fromStdString(thousandWeapons()));
    editor.open(path); // warm up
    nirb::bench::PassTimes times(state);
    for (auto _ : state)
        times.time([&] { editor.open(path); });
    if (editor.window().editor().rows().rowCount() < 1000)
        state.SkipWithError("the weapons were not shown");
}
BENCHMARK(BM_OpenThousandWeaponsInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

} // namespace
