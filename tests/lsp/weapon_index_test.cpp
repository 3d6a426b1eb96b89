#include "lsp/weapon_index.h"

#include "../core/temp_folder.h"

#include <gtest/gtest.h>

namespace nirb::lsp {
namespace {

TEST(WeaponHeadings, FindsEachWeaponsLineAndMainValues) {
    const std::u16string text = u"// [OLD_GUN]\n"
                                u"[HEAVY_LASER]\n"
                                u"\t{\n"
                                u"\treloadtime=1.5;\n"
                                u"\t[DAMAGE]\n"
                                u"\t\t{\n"
                                u"\t\tdefault=100;\n"
                                u"\t\t}\n"
                                u"\trange = 300 ;\n"
                                u"\t}\n"
                                u"  [ Light_Laser ] // the small one\n"
                                u"{\n"
                                u"[damage] {\n"
                                u"default=10; default=20;\n"
                                u"}\n"
                                u"}\n";
    const std::vector<WeaponHeading> headings = findWeaponHeadings(text);
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[0].name, u"HEAVY_LASER");
    EXPECT_EQ(headings[0].line, 1u);
    EXPECT_EQ(headings[0].column, 1u);
    EXPECT_EQ(headings[0].lastLine, 9u);
    EXPECT_EQ(headings[0].damage, u"100");
    EXPECT_EQ(headings[0].reloadTime, u"1.5");
    EXPECT_EQ(headings[0].range, u"300");
    EXPECT_EQ(headings[1].name, u"Light_Laser");
    EXPECT_EQ(headings[1].line, 10u);
    EXPECT_EQ(headings[1].column, 4u);
    EXPECT_EQ(headings[1].lastLine, 15u);
    EXPECT_EQ(headings[1].damage, u"10");
    EXPECT_EQ(headings[1].range, std::nullopt);
}

TEST(WeaponHeadings, AHeadingInsideAWeaponIsNoWeapon) {
    const std::vector<WeaponHeading> headings = findWeaponHeadings(u"[A]\n{\n[B]\n{\n}\n}\n[B]\n{\n}\n");
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[1].name, u"B");
    EXPECT_EQ(headings[1].line, 6u);
}

TEST(ModWeaponIndex, FindsAWeaponInAnyLetterCaseInTheFirstFileThatDefinesIt) {
    core::TempFolder mod;
    mod.write("units/a.fbi", "[UNITINFO]\n{\n}\n");
    mod.write("Weapons/a.tdf", "[GUN]\n{\n}\n");
    mod.write("Weapons/sub/b.TDF", "\n[gun]\n{\n}\n[BOMB]\n{\n}\n");
    const std::optional<core::UnitMod> unitMod = core::modOfUnit((mod.path() / "units/a.fbi").string());
    ASSERT_TRUE(unitMod);
    const ModWeaponIndex index = readModWeaponIndex(*unitMod);
    ASSERT_NE(index.find(u"Gun"), nullptr);
    EXPECT_EQ(index.find(u"Gun")->path, (mod.path() / "Weapons/a.tdf").string());
    ASSERT_NE(index.find(u" bomb "), nullptr);
    EXPECT_EQ(index.find(u"bomb")->heading.line, 4u);
    EXPECT_EQ(index.find(u"SHELL"), nullptr);
    EXPECT_EQ(index.weapons.size(), 2u);

    const std::optional<core::UnitMod> ofWeapons =
        modOfWeaponFile((mod.path() / "Weapons/sub/b.TDF").string());
    ASSERT_TRUE(ofWeapons);
    EXPECT_EQ(ofWeapons->folder, mod.path().string());
    EXPECT_EQ(modOfWeaponFile((mod.path() / "units/x.tdf").string()), std::nullopt);
}

} // namespace
} // namespace nirb::lsp
