// Weapon files: reading one of 1,000 weapons (the window opens it, the check reads it), saving one edit into
// it, and checking it against the shipped weapon catalog.
#include "core/catalog.h"
#include "core/weapon_checker.h"
#include "core/weapon_definition.h"
#include "core/weapon_file.h"
#include "core/weapon_rename.h"
#include "core/weapon_rewrite.h"
#include "core/whole_file.h"
#include "editor_fixture.h"
#include "pass_times.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// A mod as large as the biggest real ones: 1,500 units of about 60 rows, each with three weapon slots, an
// explosion and a self-destruct drawn from 450 weapons in 45 files; the weapon renamed is used by one unit in
// ten.
nirb::core::ModTexts modOf1500Units() {
    nirb::core::ModTexts mod;
    for (int file = 0; file < 45; ++file) {
        std::string text = "// weapons of the mod\r\n";
        for (int k = 0; k < 10; ++k) {
            const std::string n = std::to_string(file * 10 + k);
            text +=
                "[WEAPON_" + n + "]\r\n\t{\r\n\tname=Weapon " + n +
                ";\r\n\trange=600;\r\n"
                "\treloadtime=1.8; // slower\r\n\t[DAMAGE]\r\n\t\t{\r\n\t\tdefault=95;\r\n\t\t}\r\n\t}\r\n";
        }
        mod.weaponFiles.push_back({"weapons/weapons" + std::to_string(file) + ".tdf", std::move(text)});
    }
    for (int unit = 0; unit < 1500; ++unit) {
        const std::string n = std::to_string(unit);
        std::string text = "[UNITINFO]\r\n\t{\r\n\tUnitName=unit" + n + ";\r\n\tName=Unit " + n + ";\r\n";
        for (int row = 0; row < 55; ++row)
            text += "\tField" + std::to_string(row) + "=" + std::to_string(row * 7 + unit) + ";\r\n";
        const std::string used = unit % 10 == 0 ? "WEAPON_7" : "WEAPON_" + std::to_string(10 + unit % 440);
        text += "\tWeapon1=" + used + ";\r\n\tWeapon2=WEAPON_" + std::to_string(unit % 450) + ";\r\n";
        text += "\tWeapon3=;\r\n\tExplodeAs=WEAPON_" + std::to_string(unit % 400) +
                ";\r\n\tSelfDestructAs=WEAPON_" + std::to_string(unit % 300) + ";\r\n\t}\r\n";
        mod.units.push_back({"units/unit" + n + ".fbi", std::move(text)});
    }
    return mod;
}

void BM_RenameWeaponPlanAcross1500Units(benchmark::State& state) {
    const nirb::core::ModTexts mod = modOf1500Units();
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        nirb::core::WeaponRenameResult result;
        times.time([&] { result = nirb::core::planWeaponRename(mod, u"weapon_7", u"WEAPON_SEVEN"); });
        // One unit in ten names it in Weapon1, and units 7, 457, ... once more in Weapon2 or ExplodeAs.
        if (!result.plan || result.plan->units.size() < 150)
            state.SkipWithError("the rename was not planned across the mod");
        else
            state.counters["places"] = double(result.plan->lines.size());
    }
}
BENCHMARK(BM_RenameWeaponPlanAcross1500Units)->Unit(benchmark::kMillisecond)->Iterations(21);

// Go to Definition in a mod of 250 weapon files of two weapons each: the weapon asked for stands in the last
// file, so that every file is looked through.
void BM_GoToDefinitionAcross250WeaponFiles(benchmark::State& state) {
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("mod/weapons")) ||
        !QDir(folder.path()).mkpath(QStringLiteral("mod/units"))) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (int file = 0; file < 250; ++file) {
        std::string text;
        for (int k = 0; k < 2; ++k) {
            const std::string n = std::to_string(file * 2 + k);
            text += "[WEAPON_" + n +
                    "]\r\n\t{\r\n\trange=600;\r\n\treloadtime=1.8;\r\n\t[DAMAGE]\r\n\t\t{\r\n"
                    "\t\tdefault=95;\r\n\t\t}\r\n\t}\r\n";
        }
        QFile out(
            folder.filePath(QStringLiteral("mod/weapons/weapons%1.tdf").arg(file, 3, 10, QLatin1Char('0'))));
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            state.SkipWithError("the weapon files were not written");
            return;
        }
    }
    const std::optional<nirb::core::UnitMod> mod = nirb::core::modOfUnit(
        QFile::encodeName(folder.filePath(QStringLiteral("mod/units/tank.fbi"))).toStdString());
    if (!mod) {
        state.SkipWithError("the mod was not found");
        return;
    }
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        std::optional<nirb::core::WeaponDefinition> found;
        times.time([&] { found = nirb::core::findWeaponDefinition(*mod, u"weapon_499"); });
        if (!found)
            state.SkipWithError("the weapon was not found");
    }
}
BENCHMARK(BM_GoToDefinitionAcross250WeaponFiles)->Unit(benchmark::kMillisecond)->Iterations(21);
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
