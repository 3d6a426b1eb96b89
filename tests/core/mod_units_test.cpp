#include "core/choice_list.h"
#include "core/mod_units.h"
#include "core/unit_checker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

namespace fs = std::filesystem;

const std::string kMod = NIRB_TEST_DATA_DIR "/table-mod";

Catalog tableCatalog() {
    Catalog catalog;
    parseCatalog(u"[UNITINFO]\r\nUnitName=x;;;text\r\nName=x;;;text\r\nDescription=x;;;text\r\n"
                 u"BuildTime=1;;;number\r\nMaxVelocity=1;;;number\r\nWeapon1=x;;;text\r\n"
                 u"[WEAPONS]\r\nARM_LASER;\r\n",
                 catalog);
    catalog.loaded = true;
    return catalog;
}

std::map<std::string, const ModUnit*> byFileName(const ModUnits& units) {
    std::map<std::string, const ModUnit*> found;
    for (const ModUnit& unit : units.units)
        found[unit.fileName] = &unit;
    return found;
}

TEST(ModUnits, ReadsEveryUnitBelowTheFolderInAnyLetterCase) {
    const Catalog catalog = tableCatalog();
    CheckCatalog check(catalog);
    const ModUnits mod = readModUnits(kMod, check);
    EXPECT_TRUE(mod.unreadable.empty());
    EXPECT_FALSE(mod.cancelled);
    const auto units = byFileName(mod);
    ASSERT_EQ(units.size(), 4u);

    struct Expected {
        std::string file;
        std::u16string name;
        std::u16string description;
        std::size_t problems;
    };
    const Expected expected[] = {
        {"armtank.fbi", u"Tank", u"Main battle tank", 0},
        {"CORSCOUT.FBI", u"Scout", u"Fast raider", 0}, // "Name = Scout ;"
        {"nameless.Fbi", u"", u"", 1},                 // its Name is commented out; BuildTme
        {"armlab.fbi", u"Lab", u"Builds tanks", 1},    // MaxVelocity set twice
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(units.contains(e.file));
        const ModUnit& unit = *units.at(e.file);
        EXPECT_EQ(unit.name, e.name);
        EXPECT_EQ(unit.description, e.description);
        EXPECT_EQ(unit.problemCount, e.problems);
        EXPECT_EQ(fs::path(unit.path).filename(), e.file);
    }
    EXPECT_EQ(mod.weaponNames, (std::vector<std::u16string>{u"HEAVY_LASER", u"light_laser", u"Plasma"}));
}

TEST(ModUnits, FieldsAreTheFirstLiveRowsOfTheUnitsOwnLevel) {
    const Catalog catalog = tableCatalog();
    CheckCatalog check(catalog);
    const std::string bytes = "[UNITINFO]\n{\n  //BuildTime=1;\n  buildtime = 2;\n  BuildTime=3;\n"
                              "  [customParams]\n  {\n    Speed=9;\n  }\n  Armor=\t5 ;\n}\nLate=1;\n";
    const ModUnit unit = readModUnit("u.fbi", bytes, check, nullptr);
    EXPECT_EQ(unit.fields.find(u"BUILDTIME"), std::u16string_view(u" 2"));
    EXPECT_EQ(unit.fields.find(u" BuildTime "), std::u16string_view(u" 2"));
    EXPECT_EQ(unit.fields.find(u"armor"), std::u16string_view(u"\t5 "));
    EXPECT_FALSE(unit.fields.find(u"Speed")); // a sub-section's
    EXPECT_FALSE(unit.fields.find(u"Late"));  // after the unit's closing brace
    EXPECT_FALSE(unit.fields.find(u"Missing"));
    EXPECT_EQ(unit.fields.size(), 2u);
    EXPECT_EQ(unit.identity, identityOf(bytes));
    EXPECT_NE(unit.identity, identityOf(bytes + " "));
}

TEST(ModUnits, NamesWhatCannotBeReadAndReadsTheRest) {
    const fs::path folder = fs::temp_directory_path() / ("nirb-mod-units-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "units" / "loop");
    std::ofstream(folder / "units" / "good.fbi") << "[UNITINFO]\n{\nName=Good;\n}\n";
    ASSERT_EQ(::mkfifo((folder / "units" / "pipe.fbi").c_str(), 0600), 0);
    fs::create_directory_symlink(folder / "units", folder / "units" / "loop" / "back");
    fs::create_symlink(folder / "nowhere.fbi", folder / "units" / "dangling.fbi");

    const Catalog catalog = tableCatalog();
    CheckCatalog check(catalog);
    const ModUnits mod = readModUnits(folder.string(), check);
    ASSERT_EQ(mod.units.size(), 1u);
    EXPECT_EQ(mod.units[0].name, u"Good");
    std::vector<std::string> unreadable;
    for (const UnreadablePath& failure : mod.unreadable) {
        unreadable.push_back(fs::path(failure.path).filename().string());
        EXPECT_TRUE(failure.error) << failure.path;
    }
    std::sort(unreadable.begin(), unreadable.end());
    EXPECT_EQ(unreadable, (std::vector<std::string>{"dangling.fbi", "pipe.fbi"}));
    fs::remove_all(folder);
}

TEST(ModUnits, StopsWhenCancelledAndReportsProgress) {
    const Catalog catalog = tableCatalog();
    CheckCatalog check(catalog);
    std::atomic<bool> cancel = false;
    std::vector<std::size_t> done;
    ModReadControl control;
    control.cancel = &cancel;
    control.progress = [&](std::size_t count, std::size_t total) {
        EXPECT_EQ(total, 4u);
        done.push_back(count);
        if (count == 2)
            cancel = true;
    };
    const ModUnits mod = readModUnits(kMod, check, control);
    EXPECT_TRUE(mod.cancelled);
    EXPECT_EQ(mod.units.size(), 2u);
    EXPECT_EQ(done, (std::vector<std::size_t>{1, 2}));
}

// Threads read the files of a mod at once; what comes back is what one reader gives, in the same order:
// units, their problems, the files that cannot be read and the weapon files of each mod named once.
TEST(ModUnits, ThreadsGiveWhatOneReaderGives) {
    const fs::path folder = fs::temp_directory_path() / ("nirb-mod-threads-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    for (const char* mod : {"first", "second"}) {
        fs::create_directories(folder / mod / "units");
        fs::create_directories(folder / mod / "weapons");
        std::ofstream(folder / mod / "weapons" / "guns.tdf") << "[GUN_" << mod << "]\n{\n[DAMAGE]\n{\n}\n}\n";
        fs::create_symlink(folder / "nowhere.tdf", folder / mod / "weapons" / "lost.tdf");
        for (int k = 0; k < 40; ++k) {
            std::ofstream unit(folder / mod / "units" / ("u" + std::to_string(k) + ".fbi"));
            unit << "[UNITINFO]\n{\nName=U" << k << ";\nBuildTme=" << k
                 << ";\nWeapon1=" << (k % 3 == 0 ? "GUN_first" : "ARM_LASER") << ";\n";
            if (k % 5 == 0)
                unit << "BuildTime=1;\nBuildTime=2;\n";
            unit << "}\n";
        }
        fs::create_symlink(folder / "nowhere.fbi", folder / mod / "units" / "u7x.fbi");
    }
    const Catalog catalog = tableCatalog();
    const auto readWith = [&](std::size_t threads) {
        CheckCatalog check(catalog);
        ModReadControl control;
        control.threads = threads;
        std::vector<std::size_t> done;
        control.progress = [&](std::size_t count, std::size_t) { done.push_back(count); };
        ModUnits mod = readModUnits(folder.string(), check, control);
        for (std::size_t i = 0; i < done.size(); ++i)
            EXPECT_EQ(done[i], i + 1);
        return mod;
    };
    const ModUnits one = readWith(1);
    ASSERT_EQ(one.units.size(), 80u);
    EXPECT_EQ(one.unreadable.size(), 4u); // a unit and a weapon file in each mod
    EXPECT_EQ(one.weaponNames, (std::vector<std::u16string>{u"GUN_first", u"GUN_second"}));
    std::size_t problems = 0;
    for (const ModUnit& unit : one.units)
        problems += unit.problemCount;
    EXPECT_GT(problems, 80u);
    for (const std::size_t threads : {2u, 4u}) {
        SCOPED_TRACE(threads);
        const ModUnits many = readWith(threads);
        ASSERT_EQ(many.units.size(), one.units.size());
        for (std::size_t i = 0; i < one.units.size(); ++i) {
            EXPECT_EQ(many.units[i].path, one.units[i].path);
            EXPECT_EQ(many.units[i].name, one.units[i].name);
            EXPECT_EQ(many.units[i].problemCount, one.units[i].problemCount) << one.units[i].path;
            EXPECT_EQ(many.units[i].identity, one.units[i].identity);
        }
        ASSERT_EQ(many.unreadable.size(), one.unreadable.size());
        for (std::size_t i = 0; i < one.unreadable.size(); ++i)
            EXPECT_EQ(many.unreadable[i].path, one.unreadable[i].path);
        EXPECT_EQ(many.weaponNames, one.weaponNames);
        EXPECT_FALSE(many.cancelled);
    }
    fs::remove_all(folder);
}

TEST(ChoiceList, CatalogListThenTheModsOwnNamesSortedWithoutCaseDuplicates) {
    struct Case {
        const char* what;
        std::vector<std::u16string> catalog;
        std::vector<std::u16string> mod;
        std::vector<std::u16string> choices;
    };
    const Case cases[] = {
        {"the catalog's order kept, the mod's sorted",
         {u"", u"ZAP", u"ARM_LASER"},
         {u"rocket", u"Beam", u"CANNON"},
         {u"", u"ZAP", u"ARM_LASER", u"Beam", u"CANNON", u"rocket"}},
        {"a name of the catalog in another case is left out",
         {u"", u"ARM_LASER"},
         {u"arm_laser", u"Arm_Laser", u"GUN"},
         {u"", u"ARM_LASER", u"GUN"}},
        {"the mod's own duplicates once, first spelling", {u""}, {u"gun", u"GUN", u"gun"}, {u"", u"gun"}},
        {"no mod names", {u"", u"A"}, {}, {u"", u"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(choicesWithModNames(c.catalog, c.mod), c.choices);
    }
}

} // namespace
} // namespace nirb::core

namespace nirb::core {
namespace {

// The panel's reading of a mod follows the rule of the command-line check: with one weapon file of the mod
// unreadable, no unit's weapon is called undefined, and the file is named once.
TEST(ModUnits, AnUnreadableWeaponFileLeavesWeaponNamesUnchecked) {
    const fs::path folder = fs::temp_directory_path() / ("nirb-mod-weapons-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "units");
    fs::create_directories(folder / "weapons");
    std::ofstream(folder / "weapons" / "guns.tdf") << "[GUN]\n{\n}\n";
    ASSERT_EQ(::mkfifo((folder / "weapons" / "pipe.tdf").c_str(), 0600), 0);
    std::ofstream(folder / "units" / "tank.fbi")
        << "[UNITINFO]\n{\nName=Tank;\nWeapon1=GUN;\nWeapon2=LASER;\n}\n";
    Catalog catalog;
    parseCatalog(u"[UNITINFO]\r\nName=x;;;text\r\nWeapon1=x;;;text\r\n", catalog);
    catalog.loaded = true;
    CheckCatalog check(catalog);
    const ModUnits mod = readModUnits(folder.string(), check);
    ASSERT_EQ(mod.units.size(), 1u);
    EXPECT_EQ(mod.units[0].problemCount, 0u) << "LASER may stand in the file that could not be read";
    ASSERT_EQ(mod.unreadable.size(), 1u);
    EXPECT_EQ(fs::path(mod.unreadable[0].path).filename(), "pipe.tdf");
    fs::remove_all(folder);
}

} // namespace
} // namespace nirb::core
