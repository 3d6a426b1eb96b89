#include "core/weapon_uses.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

// Each case: a unit's text, the weapon looked for, and the lines and fields that name it.
struct UsesCase {
    const char* name;
    std::string bytes;
    std::u16string weapon;
    std::vector<std::pair<std::size_t, std::u16string>> expected;
};

const UsesCase kUsesCases[] = {
    {"every weapon-naming field, any letter case",
     "[UNITINFO]\r\n{\r\n\tWeapon1=LASER;\r\n\tweapon2 = laser ;\r\n\tExplodeAs=Laser;\r\n"
     "\tSELFDESTRUCTAS=lAsEr;\r\n\tWeapon3=CANNON;\r\n}\r\n",
     u"Laser",
     {{3, u"Weapon1"}, {4, u"weapon2"}, {5, u"ExplodeAs"}, {6, u"SELFDESTRUCTAS"}}},
    {"commented-out rows and notes are no uses",
     "[UNITINFO]\n{\n//Weapon1=LASER;\n  //weapon2=LASER;\nName=LASER;\nWeapon3=LASER; // LASER\n}\n",
     u"LASER",
     {{6, u"Weapon3"}}},
    {"fields that only look like weapon slots name none",
     "[UNITINFO]\n{\nWeaponMainDir1=LASER;\nWeaponSlaveTo2=LASER;\nWeapons=LASER;\n}\n",
     u"LASER",
     {{5, u"Weapons"}}},
    {"rows of a sub-section and after the unit's brace are not the unit's",
     "[UNITINFO]\n{\nWeapon1=LASER;\n[customParams]\n{\nWeapon2=LASER;\n}\n}\nWeapon3=LASER;\n",
     u"LASER",
     {{3, u"Weapon1"}}},
    {"a longer or shorter name is another weapon",
     "[UNITINFO]\n{\nWeapon1=LASER2;\nWeapon2=LASE;\nWeapon3=LASER;\n}\n",
     u"LASER",
     {{5, u"Weapon3"}}},
    {"a unit without the name", "[UNITINFO]\n{\nName=Tank;\n}\n", u"LASER", {}},
};

TEST(WeaponUses, FindsTheRowsThatNameTheWeapon) {
    for (const UsesCase& c : kUsesCases) {
        SCOPED_TRACE(c.name);
        const std::vector<WeaponUse> uses = findWeaponUsesIn("u.fbi", c.bytes, c.weapon);
        std::vector<std::pair<std::size_t, std::u16string>> found;
        for (const WeaponUse& use : uses) {
            found.emplace_back(use.line, use.field);
            EXPECT_EQ(use.path, "u.fbi");
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST(WeaponUses, KeepsTheValueAsWrittenAndTellsAFieldSetTwice) {
    const std::string bytes = "[UNITINFO]\n{\nWeapon1=Gun;\nWeapon1= GUN ;\nWeapon2=gun;\n}\n";
    const std::vector<WeaponUse> uses = findWeaponUsesIn("u.fbi", bytes, u"GUN");
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].value, u"Gun");
    EXPECT_EQ(uses[1].value, u"GUN");
    EXPECT_EQ(uses[2].value, u"gun");
    EXPECT_TRUE(uses[0].firstOfField);
    EXPECT_FALSE(uses[1].firstOfField);
    EXPECT_TRUE(uses[2].firstOfField);
    EXPECT_EQ(uses[1].row, 1u);
}

TEST(WeaponUses, QuickLookFoldsAccentedCapitalsOfTheCodePage) {
    // "É" (0xC9) and "é" (0xE9) are one letter in two cases.
    EXPECT_TRUE(mayNameWeapon("Weapon1=\xC9TOILE;", u"\u00e9toile"));
    EXPECT_FALSE(mayNameWeapon("Weapon1=ETOILE;", u"\u00e9toile"));
    EXPECT_FALSE(mayNameWeapon("", u"x"));
    EXPECT_FALSE(mayNameWeapon("Weapon1=x;", u""));
}

TEST(WeaponUses, ReadsEachUnitOfTheModAndNamesOneThatCannotBeRead) {
    TempFolder folder;
    ModUnits units;
    units.units.resize(3);
    units.units[0].path = folder.write("units/a.fbi", "[UNITINFO]\n{\nWeapon1=ROCKET;\n}\n");
    units.units[1].path = (folder.path() / "units/gone.fbi").string();
    units.units[2].path =
        folder.write("units/b.fbi", "[UNITINFO]\n{\nExplodeAs=rocket;\nWeapon2=rocket;\n}\n");
    std::vector<UnreadablePath> unreadable;
    const std::vector<WeaponUse> uses = findWeaponUses(units, u"Rocket", &unreadable);
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].path, units.units[0].path);
    EXPECT_EQ(uses[1].path, units.units[2].path);
    EXPECT_EQ(uses[1].field, u"ExplodeAs");
    EXPECT_EQ(uses[2].line, 4u);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].path, units.units[1].path);
}

} // namespace
} // namespace nirb::core
