// The weapons of a unit's mod: which files count, what a weapon file that cannot be read does, and when
// they are read again.
#include "core/weapons_by_folder.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

namespace fs = std::filesystem;

std::vector<std::u16string> sorted(std::vector<std::u16string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> fileNames(const std::vector<UnreadablePath>& paths) {
    std::vector<std::string> names;
    for (const UnreadablePath& path : paths)
        names.push_back(fs::path(path.path).filename().string());
    return names;
}

TEST(WeaponsByFolder, OneRuleForWhichFilesCountAndForFilesThatCannotBeRead) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // below the mod folder: name, bytes
        std::vector<std::string> pipes;                         // named pipes, which are never read
        std::vector<std::u16string> names;
        std::vector<std::string> unreadable;
        bool checked; // units are checked against the names
    };
    const Case cases[] = {
        {"every weapon file read, sub-folders and any letter case too",
         // Each name once, as the first file listed writes it (the sub-folder's comes first).
         {{"weapons/guns.tdf", "[GUN]{}\n[beam]{}"}, {"weapons/deep/er/beams.TDF", "[Beam]{}"}},
         {},
         {u"Beam", u"GUN"},
         {},
         true},
        {"only *.tdf files count",
         {{"weapons/guns.tdf", "[GUN]{}"},
          {"weapons/notes.txt", "[NOTE]{}"},
          {"weapons/old.tdf.bak", "[OLD]{}"}},
         {},
         {u"GUN"},
         {},
         true},
        {"every weapons folder of the mod, in any letter case",
         {{"weapons/a.tdf", "[A]{}"}, {"WEAPONS/b.tdf", "[B]{}"}, {"other/c.tdf", "[C]{}"}},
         {},
         {u"A", u"B"},
         {},
         true},
        {"a weapon file that cannot be read: its names are offered, nothing is checked against them",
         {{"weapons/guns.tdf", "[GUN]{}"}},
         {"weapons/pipe.tdf"},
         {u"GUN"},
         {"pipe.tdf"},
         false},
        {"a weapons folder without weapon files", {{"weapons/readme.txt", "none"}}, {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder mod;
        const std::string unit = mod.write("units/tank.fbi", "[UNITINFO]{}");
        for (const auto& [name, bytes] : c.files)
            mod.write(name, bytes);
        for (const std::string& pipe : c.pipes)
            ASSERT_EQ(mkfifo((mod.path() / pipe).c_str(), 0600), 0);

        WeaponsByFolder byFolder;
        const ModWeapons* weapons = byFolder.weaponsFor(unit);
        ASSERT_NE(weapons, nullptr);
        EXPECT_EQ(sorted(weapons->names()), c.names);
        EXPECT_EQ(fileNames(weapons->unreadable), c.unreadable);
        EXPECT_EQ(checkableWeapons(weapons) != nullptr, c.checked);
        // The same for every unit of the mod, in any folder of units, and for the mod asked for by itself.
        EXPECT_EQ(byFolder.weaponsFor(mod.write("vehicles/scout.fbi")), weapons);
        EXPECT_EQ(byFolder.weaponsOfMod(*byFolder.modOf(unit)).get(), weapons);

        // The files that could not be read are said once for the mod, however many of its units are read.
        std::vector<UnreadablePath> said;
        byFolder.used(weapons, said);
        byFolder.used(weapons, said);
        EXPECT_EQ(fileNames(said), c.unreadable);
    }
}

TEST(WeaponsByFolder, AUnitOutsideAnyModHasNoWeapons) {
    TempFolder root;
    WeaponsByFolder byFolder;
    for (const char* unit : {"units/tank.fbi", "tank.fbi", "weaponless/units/tank.fbi"}) {
        SCOPED_TRACE(unit);
        const std::string path = root.write(unit);
        EXPECT_FALSE(byFolder.modOf(path));
        EXPECT_EQ(byFolder.weaponsFor(path), nullptr);
    }
    std::vector<UnreadablePath> said;
    byFolder.used(nullptr, said);
    EXPECT_TRUE(said.empty());
    EXPECT_TRUE(byFolder.weaponNames().empty());
}

TEST(WeaponsByFolder, AModIsReadOnceUntilItIsForgotten) {
    TempFolder mod;
    const std::string unit = mod.write("units/tank.fbi");
    mod.write("weapons/guns.tdf", "[GUN]{}");
    WeaponsByFolder byFolder;
    const std::shared_ptr<const ModWeapons> before = byFolder.weaponsOfMod(*byFolder.modOf(unit));
    ASSERT_NE(before, nullptr);

    mod.write("weapons/beams.tdf", "[BEAM]{}");
    EXPECT_EQ(byFolder.weaponsFor(unit), before.get()) << "read once";
    EXPECT_FALSE(before->defines(u"beam"));

    byFolder.forgetMod(byFolder.modOf(unit)->folder);
    const ModWeapons* after = byFolder.weaponsFor(unit);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.get());
    EXPECT_TRUE(after->defines(u"beam"));
    EXPECT_FALSE(before->defines(u"beam")) << "what was handed out stays as it was";

    // A mod whose weapons folder went is no mod once forgotten.
    const std::string modFolder = byFolder.modOf(unit)->folder;
    fs::remove_all(mod.path() / "weapons");
    EXPECT_TRUE(byFolder.modOf(unit)) << "looked up once";
    byFolder.forgetMod(modFolder);
    EXPECT_FALSE(byFolder.modOf(unit));
}

TEST(WeaponsByFolder, TheNamesOfTheModsUsedEachOnceInAnyLetterCase) {
    TempFolder root;
    const std::string tank = root.write("first/units/tank.fbi");
    root.write("first/weapons/a.tdf", "[Gun]{}\n[BEAM]{}");
    const std::string scout = root.write("second/units/scout.fbi");
    root.write("second/weapons/b.tdf", "[GUN]{}\n[Acid]{}");
    root.write("third/units/lab.fbi");
    root.write("third/weapons/c.tdf", "[UNUSED]{}");

    WeaponsByFolder byFolder;
    std::vector<UnreadablePath> said;
    byFolder.weaponsFor(root.write("third/units/lab.fbi")); // asked for, never used
    byFolder.used(byFolder.weaponsFor(tank), said);
    byFolder.used(byFolder.weaponsFor(scout), said);
    EXPECT_EQ(byFolder.weaponNames(), (std::vector<std::u16string>{u"Acid", u"BEAM", u"Gun"}));
}

} // namespace
} // namespace nirb::core
