#include "core/mod_weapon_list.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

TEST(ModWeaponList, ListsEveryWeaponOfTheModsWeaponFilesWithItsProblems) {
    TempFolder mod;
    mod.write("Weapons/b.TDF", "[GUN]\n{\n[DAMAGE]\n{\ndefault=5;\n}\n}\n");
    // LASER is set twice in one weapon and defined again in b's neighbour below; ROCKET has no damage.
    mod.write("Weapons/a.tdf", "[LASER]\n{\nrange=1;\nrange=2;\n[DAMAGE]\n{\ndefault=1;\n}\n}\n"
                               "[ROCKET]\n{\nrange=3;\n}\n");
    mod.write("Weapons/sub/c.tdf", "[laser]\n{\n[DAMAGE]\n{\ndefault=1;\n}\n}\n");
    mod.write("units/tank.fbi", "[UNITINFO]\n{\n}\n");
    mod.write("notweapons/x.tdf", "[OTHER]\n{\n}\n");

    const ModWeaponList list = listModWeapons(mod.path().string(), nullptr);
    EXPECT_TRUE(list.unreadable.empty());
    ASSERT_EQ(list.files.size(), 3u);
    struct Row {
        std::string file;
        std::u16string name;
        std::size_t line;
        std::size_t problems;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const ListedWeapon& weapon : list.weapons)
        rows.push_back({weapon.fileName, weapon.name, weapon.line, weapon.problemCount});
    const std::vector<Row> expected = {{"a.tdf", u"LASER", 1, 1},
                                       {"a.tdf", u"ROCKET", 10, 1},
                                       {"b.TDF", u"GUN", 1, 0},
                                       {"c.tdf", u"laser", 1, 1}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(list.weapons[3].path, (mod.path() / "Weapons/sub/c.tdf").string());
}

TEST(ModWeaponList, AModWithoutAWeaponsFolderHasNoWeapons) {
    TempFolder mod;
    mod.write("units/tank.fbi", "[UNITINFO]\n{\n}\n");
    const ModWeaponList list = listModWeapons(mod.path().string(), nullptr);
    EXPECT_TRUE(list.weapons.empty());
    EXPECT_TRUE(list.files.empty());
    EXPECT_TRUE(weaponFoldersOf(mod.path().string()).empty());
}

} // namespace
} // namespace nirb::core
