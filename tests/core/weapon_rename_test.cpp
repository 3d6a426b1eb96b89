#include "core/weapon_rename.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

using Reason = WeaponRenameRefusal::Reason;

const std::string kLasers = "// the mod's lasers\r\n[LASER]\r\n{\r\n\tdamage=10;\r\n\t[DAMAGE]\r\n\t{\r\n"
                            "\t\tdefault=10;\r\n\t}\r\n}\r\n[ Blaster ]\r\n{\r\n\treloadtime=1;\r\n}\r\n";
const std::string kCannons = "[CANNON]\n{\nrange=500;\n}\n";

ModTexts sampleMod() {
    ModTexts mod;
    mod.weaponFiles = {{"weapons/lasers.tdf", kLasers}, {"weapons/cannons.TDF", kCannons}};
    mod.units = {
        {"units/tank.fbi", "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tWeapon1=LASER;\r\n\tweapon2 = laser ;\r\n"
                           "\t//Weapon3=LASER;\r\n\tExplodeAs=Laser; // boom\r\n}\r\n"},
        {"units/ship.fbi", "[UNITINFO]\n{\nWeapon1=CANNON;\n}\n"},
        {"units/bot.fbi", "[UNITINFO]\n{\nSelfDestructAs=lAsEr;\n}"},
    };
    return mod;
}

TEST(WeaponRename, RenamesTheHeaderAndEveryUseOneLineEach) {
    const ModTexts mod = sampleMod();
    const WeaponRenameResult result = planWeaponRename(mod, u"laser", u"BEAM");
    ASSERT_TRUE(result.plan);
    const WeaponRenamePlan& plan = *result.plan;
    EXPECT_EQ(plan.oldName, u"LASER");
    EXPECT_EQ(plan.weaponFile, 0u);
    EXPECT_EQ(plan.headerLine, 2u);
    std::string lasers = kLasers;
    lasers.replace(lasers.find("[LASER]"), 7, "[BEAM]");
    EXPECT_EQ(plan.weaponFileBytes, lasers);

    ASSERT_EQ(plan.units.size(), 2u);
    EXPECT_EQ(plan.units[0].unit, 0u);
    EXPECT_EQ(plan.units[0].bytes,
              "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tWeapon1=BEAM;\r\n\tweapon2 = BEAM ;\r\n"
              "\t//Weapon3=LASER;\r\n\tExplodeAs=BEAM; // boom\r\n}\r\n");
    EXPECT_EQ(plan.units[1].unit, 2u);
    EXPECT_EQ(plan.units[1].bytes, "[UNITINFO]\n{\nSelfDestructAs=BEAM;\n}");

    const std::vector<RenamedLine> expected = {
        {"weapons/lasers.tdf", 2, u"", u"[LASER]", u"[BEAM]"},
        {"units/tank.fbi", 4, u"Weapon1", u"\tWeapon1=LASER;", u"\tWeapon1=BEAM;"},
        {"units/tank.fbi", 5, u"weapon2", u"\tweapon2 = laser ;", u"\tweapon2 = BEAM ;"},
        {"units/tank.fbi", 7, u"ExplodeAs", u"\tExplodeAs=Laser; // boom", u"\tExplodeAs=BEAM; // boom"},
        {"units/bot.fbi", 3, u"SelfDestructAs", u"SelfDestructAs=lAsEr;", u"SelfDestructAs=BEAM;"},
    };
    EXPECT_EQ(plan.lines, expected);
}

TEST(WeaponRename, KeepsTheBlanksAroundAHeadersName) {
    const WeaponRenameResult result = planWeaponRename(sampleMod(), u"BLASTER", u"Zapper");
    ASSERT_TRUE(result.plan);
    EXPECT_NE(result.plan->weaponFileBytes.find("\r\n[ Zapper ]\r\n"), std::string::npos);
    EXPECT_TRUE(result.plan->units.empty());
    EXPECT_EQ(result.plan->lines.size(), 1u);
}

TEST(WeaponRename, ALetterCaseChangeTouchesOnlyRowsWrittenOtherwise) {
    ModTexts mod = sampleMod();
    mod.units[2].bytes = "[UNITINFO]\n{\nSelfDestructAs=Laser;\n}";
    const WeaponRenameResult result = planWeaponRename(mod, u"LASER", u"Laser");
    ASSERT_TRUE(result.plan);
    ASSERT_EQ(result.plan->units.size(), 1u);
    EXPECT_EQ(result.plan->units[0].unit, 0u);
    EXPECT_EQ(result.plan->units[0].changes.size(), 2u); // ExplodeAs is written "Laser" already
}

// Each refused rename: the names, and the reason with its place.
struct RefusalCase {
    const char* name;
    std::u16string from;
    std::u16string to;
    Reason reason;
    std::string path;
    std::size_t line;
};

const RefusalCase kRefusals[] = {
    {"no weapon of that name", u"ROCKET", u"MISSILE", Reason::NoSuchWeapon, "", 0},
    {"an empty name", u"LASER", u"", Reason::EmptyName, "", 0},
    {"only blanks", u"LASER", u"  ", Reason::EmptyName, "", 0},
    {"the same name", u"LASER", u"LASER", Reason::SameName, "weapons/lasers.tdf", 2},
    {"another weapon's name in another file", u"LASER", u"cannon", Reason::NameTaken, "weapons/cannons.TDF",
     1},
    {"another weapon's name in its file", u"LASER", u"BLASTER", Reason::NameTaken, "weapons/lasers.tdf", 10},
    {"a name a header cannot hold", u"LASER", u"A]B", Reason::NameUnwritable, "weapons/lasers.tdf", 2},
    {"blanks around the name", u"LASER", u" BEAM", Reason::NameUnwritable, "weapons/lasers.tdf", 2},
    {"a name a unit's value cannot hold", u"LASER", u"A=B", Reason::NameUnwritable, "units/tank.fbi", 4},
};

TEST(WeaponRename, RefusesWhatCannotBeDoneAndSaysWhere) {
    const ModTexts mod = sampleMod();
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        const WeaponRenameResult result = planWeaponRename(mod, c.from, c.to);
        EXPECT_FALSE(result.plan);
        EXPECT_EQ(result.refusal.reason, c.reason);
        EXPECT_EQ(result.refusal.path, c.path);
        EXPECT_EQ(result.refusal.line, c.line);
    }
}

TEST(WeaponRename, RefusesAWeaponDefinedTwice) {
    ModTexts mod = sampleMod();
    mod.weaponFiles.push_back({"weapons/more.tdf", "[laser]\n{\n}\n"});
    const WeaponRenameResult result = planWeaponRename(mod, u"LASER", u"BEAM");
    EXPECT_FALSE(result.plan);
    EXPECT_EQ(result.refusal.reason, Reason::DefinedTwice);
    EXPECT_EQ(result.refusal.path, "weapons/more.tdf");
}

TEST(WeaponRename, RefusesAUseInAFieldTheUnitSetsTwice) {
    // A change of Weapon1 by name sets the first row alone: the second would keep the old name.
    ModTexts mod = sampleMod();
    mod.units.push_back({"units/odd.fbi", "[UNITINFO]\n{\nWeapon1=CANNON;\nWeapon1=LASER;\n}\n"});
    const WeaponRenameResult result = planWeaponRename(mod, u"LASER", u"BEAM");
    EXPECT_FALSE(result.plan);
    EXPECT_EQ(result.refusal.reason, Reason::FieldSetTwice);
    EXPECT_EQ(result.refusal.path, "units/odd.fbi");
    EXPECT_EQ(result.refusal.line, 4u);
}

} // namespace
} // namespace nirb::core
