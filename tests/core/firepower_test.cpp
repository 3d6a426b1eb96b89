#include "core/firepower.h"

#include "core/weapon_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nirb::core {
namespace {

// A mod's weapons: one a case of the damage rule.
constexpr const char* kWeapons = R"([Laser]
{
    range=500;
    reloadtime=0.5;
    [DAMAGE]
    {
        default=20;
        commanders=5;
    }
}
[ROCKETS]
{
    range=800;
    reloadtime=4;
    burst=3;
    projectiles=2;
    [damage]
    {
        DEFAULT = 50 ;
    }
}
[NO_DAMAGE]
{
    range=900;
    reloadtime=1;
}
[NO_RELOAD]
{
    range=300;
    [DAMAGE]
    {
        default=10;
    }
}
[ZERO_RELOAD]
{
    reloadtime=0;
    [DAMAGE]
    {
        default=10;
    }
}
[ODD_BURST]
{
    reloadtime=2;
    burst=three;
    [DAMAGE]
    {
        default=10;
    }
}
[laser]
{
    reloadtime=100;
    [DAMAGE]
    {
        default=1;
    }
}
)";

WeaponStatsTable modWeapons() {
    WeaponStatsTable table;
    table.addFile(readWeaponFile(kWeapons));
    return table;
}

UnitFirepower firepowerOf(const std::vector<UnitRow>& rows) {
    return unitFirepower(UnitRowValues(rows), modWeapons());
}

TEST(WeaponStatsTableTest, FindsWeaponsInAnyLetterCaseAndKeepsTheFirstDefinition) {
    const WeaponStatsTable table = modWeapons();
    EXPECT_EQ(table.size(), 6u); // the second "laser" is the first one's name again
    const WeaponStats* laser = table.find(u" LASER ");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->name, u"Laser");
    EXPECT_EQ(laser->reloadTime, u"0.5");
    EXPECT_EQ(laser->damage, u"20");
    const WeaponStats* rockets = table.find(u"rockets");
    ASSERT_NE(rockets, nullptr);
    EXPECT_EQ(rockets->damage,
              u"50"); // a sub-section and key in any letter case, blanks around the value gone
    EXPECT_EQ(table.find(u"PLASMA"), nullptr);
}

TEST(WeaponStatsTableTest, ReadsEveryWeaponFileOfAMod) {
    const TempFolder mod;
    mod.write("units/tank.fbi", "[UNITINFO]\n{\n\tWeapon1=LASER;\n}\n");
    mod.write("Weapons/lasers.TDF",
              "[LASER]\n{\n\treloadtime=2;\n\t[DAMAGE]\n\t{\n\t\tdefault=30;\n\t}\n}\n");
    mod.write("Weapons/more/cannons.tdf", "[CANNON]\n{\n\trange=700;\n}\n");
    mod.write("Weapons/notes.txt", "[NOT_A_WEAPON]\n{\n}\n");
    const std::optional<UnitMod> unitMod = modOfUnit((mod.path() / "units" / "tank.fbi").string());
    ASSERT_TRUE(unitMod.has_value());
    const ModWeaponStats stats = readModWeaponStats(*unitMod);
    EXPECT_TRUE(stats.unreadable.empty());
    EXPECT_EQ(stats.weapons.size(), 2u);
    ASSERT_NE(stats.weapons.find(u"laser"), nullptr);
    EXPECT_EQ(stats.weapons.find(u"laser")->damage, u"30");
    ASSERT_NE(stats.weapons.find(u"cannon"), nullptr);
    EXPECT_EQ(stats.weapons.find(u"cannon")->range, u"700");
    EXPECT_EQ(stats.weapons.find(u"NOT_A_WEAPON"), nullptr);
}

struct SlotCase {
    const char16_t* weapon;
    SlotReason reason;
    const char16_t* key;
    double damagePerSecond;
};

TEST(UnitFirepowerTest, EachSlotCountsItsWeaponOrSaysWhyNot) {
    const std::vector<SlotCase> cases = {
        {u"laser", SlotReason::Counted, u"", 40},   // 20 / 0.5, burst and projectiles absent
        {u"Rockets", SlotReason::Counted, u"", 75}, // 50 * 3 * 2 / 4
        {u"NONE", SlotReason::NamesNoWeapon, u"", 0},
        {u"none", SlotReason::NamesNoWeapon, u"", 0},
        {u"", SlotReason::NamesNoWeapon, u"", 0},
        {u"PLASMA", SlotReason::UnknownWeapon, u"", 0},
        {u"NO_DAMAGE", SlotReason::MissingKey, u"damage.default", 0},
        {u"NO_RELOAD", SlotReason::MissingKey, u"reloadtime", 0},
        {u"ZERO_RELOAD", SlotReason::ZeroReloadTime, u"reloadtime", 0},
        {u"ODD_BURST", SlotReason::NotANumber, u"burst", 0},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(std::string(c.weapon, c.weapon + std::char_traits<char16_t>::length(c.weapon)));
        const UnitFirepower unit = firepowerOf({{u"Weapon1", c.weapon}});
        ASSERT_EQ(unit.weaponSlots.size(), 1u);
        EXPECT_EQ(unit.weaponSlots[0].slot, 1);
        EXPECT_EQ(unit.weaponSlots[0].reason, c.reason);
        EXPECT_EQ(unit.weaponSlots[0].key, c.key);
        EXPECT_DOUBLE_EQ(unit.weaponSlots[0].damagePerSecond, c.damagePerSecond);
        EXPECT_DOUBLE_EQ(unit.damagePerSecond, c.damagePerSecond);
    }
}

TEST(UnitFirepowerTest, TotalsItsSlotsInAnyLetterCaseAndFindsTheLongestRange) {
    const UnitFirepower unit = firepowerOf({
        {u"MaxDamage", u"3000"},
        {u"BuildCostMetal", u"150"},
        {u"weapon1", u" LASER "},
        {u"WEAPON3", u"rockets"},      // slot 2 skipped: slot 3 still counts
        {u"Weapon4", u"NO_DAMAGE"},    // counts nothing, but its range is the unit's longest
        {u"//Weapon5", u"ROCKETS"},    // commented out: not the unit's
        {u"WeaponMainDir1", u"0 1 0"}, // no slot
    });
    ASSERT_EQ(unit.weaponSlots.size(), 3u);
    EXPECT_EQ(unit.weaponSlots[0].slot, 1);
    EXPECT_EQ(unit.weaponSlots[0].weapon, u"LASER");
    EXPECT_EQ(unit.weaponSlots[1].slot, 3);
    EXPECT_EQ(unit.weaponSlots[2].slot, 4);
    EXPECT_DOUBLE_EQ(unit.damagePerSecond, 115);
    EXPECT_EQ(unit.longestRange, 900);
    EXPECT_EQ(unit.hitPointsPer100Metal, (UnitFigure{2000, NoValueReason::None, {}}));
    ASSERT_TRUE(unit.damagePerSecondPer100Metal.value.has_value());
    EXPECT_DOUBLE_EQ(*unit.damagePerSecondPer100Metal.value, 115.0 / 150.0 * 100.0);
}

TEST(UnitFirepowerTest, FiguresPer100MetalSayWhyTheyHaveNoValue) {
    struct Case {
        std::vector<UnitRow> rows;
        UnitFigure hitPoints;
        UnitFigure damage;
    };
    const std::vector<Case> cases = {
        {{{u"MaxDamage", u"500"}},
         {std::nullopt, NoValueReason::MissingField, u"BuildCostMetal"},
         {std::nullopt, NoValueReason::MissingField, u"BuildCostMetal"}},
        {{{u"BuildCostMetal", u"100"}},
         {std::nullopt, NoValueReason::MissingField, u"MaxDamage"},
         {0, {}, {}}},
        {{{u"MaxDamage", u"lots"}, {u"BuildCostMetal", u"100"}},
         {std::nullopt, NoValueReason::NotANumber, u"MaxDamage"},
         {0, {}, {}}},
        {{{u"MaxDamage", u"500"}, {u"BuildCostMetal", u"0"}},
         {std::nullopt, NoValueReason::ZeroCost, u"BuildCostMetal"},
         {std::nullopt, NoValueReason::ZeroCost, u"BuildCostMetal"}},
        {{{u"MaxDamage", u"500"}, {u"BuildCostMetal", u"1 2"}},
         {std::nullopt, NoValueReason::NotANumber, u"BuildCostMetal"},
         {std::nullopt, NoValueReason::NotANumber, u"BuildCostMetal"}},
        // Numbers in every form the checker takes.
        {{{u"maxdamage", u" +1e3 "}, {u"BUILDCOSTMETAL", u"\t.5"}}, {200000, {}, {}}, {0, {}, {}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const UnitFirepower unit = firepowerOf(cases[i].rows);
        EXPECT_EQ(unit.hitPointsPer100Metal, cases[i].hitPoints);
        EXPECT_EQ(unit.damagePerSecondPer100Metal, cases[i].damage);
        EXPECT_FALSE(unit.longestRange.has_value());
    }
}

TEST(UnitFirepowerTest, ReadsOnlyTheUnitsOwnRowsOfAFile) {
    const UnitFileContent content = readUnitBytes("[UNITINFO]\n{\n\tWeapon1=LASER;\n\tWeapon1=ROCKETS;\n"
                                                  "\t[CUSTOMPARAMS]\n\t{\n\t\tWeapon2=ROCKETS;\n\t}\n}\n"
                                                  "Weapon3=ROCKETS;\n");
    const UnitFirepower unit = unitFirepower(UnitRowValues(content), modWeapons());
    ASSERT_EQ(unit.weaponSlots.size(),
              1u); // the sub-section's and the row after the unit's brace are not its slots
    EXPECT_EQ(unit.weaponSlots[0].weapon, u"LASER"); // the first row of a name is the one the unit means
    EXPECT_DOUBLE_EQ(unit.damagePerSecond, 40);
}

} // namespace
} // namespace nirb::core
