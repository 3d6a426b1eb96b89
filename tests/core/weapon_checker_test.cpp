#include "core/weapon_checker.h"

#include "core/catalog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace nirb::core {

void PrintTo(const WeaponProblem& problem, std::ostream* out) {
    *out << problem.rule << " (level " << int(problem.level) << ") at " << problem.line << ":"
         << problem.column << ": " << problem.message;
}

namespace {

Catalog smallCatalog() {
    Catalog catalog;
    parseCatalog(u"[UNITINFO]\n"
                 u"name=Weapon;Name;Shown to players.;text\n"
                 u"id=1;ID;A number.;number\n"
                 u"range=600;Range;How far.;number\n"
                 u"reloadtime=1;Reload;Seconds.;number\n"
                 u"turret=1;Turret;Aims by itself.;switch\n"
                 u"rgbcolor=1 0 0;Colour;Three numbers.;numbers\n"
                 u"shield.power=0;Power;Of the shield.;number\n",
                 catalog);
    catalog.loaded = true;
    return catalog;
}

std::vector<WeaponProblem> check(const char* bytes, bool withCatalog = true) {
    const Catalog catalog = smallCatalog();
    WeaponCheckCatalog checkCatalog(catalog);
    return checkWeaponFile(readWeaponFile(bytes), withCatalog ? &checkCatalog : nullptr);
}

TEST(WeaponChecker, FindsEachProblemOfOneFileWithItsRuleLevelLineAndColumn) {
    struct Case {
        const char* name;
        const char* bytes;
        std::vector<WeaponProblem> expected;
    };
    const Case cases[] = {
        {"a clean weapon",
         "[A]\n{\n  range=600;\n  [DAMAGE]\n  {\n    default=10;\n    tank=20;\n  }\n}\n",
         {}},
        {"an unknown key close to a known one",
         "[A]\n{\n  rnage=600;\n  [DAMAGE] { default=1; }\n}\n",
         {{"unknown-field", CheckLevel::Warning, 3, 3, "Unknown key 'rnage'; did you mean 'range'?"}}},
        {"a key far from every known one",
         "[A]\n{\n  explosionart=boom;\n  [DAMAGE] { default=1; }\n}\n",
         {{"unknown-field", CheckLevel::Note, 3, 3, "'explosionart' is not in the weapon catalog"}}},
        {"values of the wrong kind",
         "[A]\n{\n\tturret=2;\n\trange = far ;\n\trgbcolor=1 0 "
         "x;\n\t[DAMAGE]\n\t{\n\t\tdefault=lots;\n\t}\n}\n",
         {{"wrong-kind", CheckLevel::Warning, 3, 9, "'turret' is a switch (0 or 1), not '2'"},
          {"wrong-kind", CheckLevel::Warning, 4, 10, "'range' expects a number, not 'far'"},
          {"wrong-kind", CheckLevel::Warning, 5, 11,
           "'rgbcolor' expects numbers separated by blanks, not '1 0 x'"},
          {"wrong-kind", CheckLevel::Warning, 8, 11, "'default' expects a number, not 'lots'"}}},
        {"a key set twice in one section, in any letter case",
         "[A]\n{\nrange=1;\nRANGE=2;\n[DAMAGE]\n{\ndefault=1;\nrange=3;\n}\n}\n",
         {{"set-twice", CheckLevel::Warning, 4, 1, "'RANGE' is set twice in [A] (lines 3 and 4)"}}},
        {"sub-section keys by the section's name",
         "[A]\n{\n[shield]\n{\npower=5;\npwer=1;\n}\n[customparams]\n{\nanything=x;\n}\n[DAMAGE]{default=1;}"
         "\n}\n",
         {{"unknown-field", CheckLevel::Warning, 6, 1,
           "Unknown key 'shield.pwer'; did you mean 'shield.power'?"}}},
        {"no [DAMAGE] default",
         "[A]\n{\nrange=1;\n[DAMAGE]\n{\ntank=5;\n}\n}\n[B]\n{\n}\n",
         {{"missing-damage", CheckLevel::Note, 1, 2, "Weapon 'A' has no [DAMAGE] default"},
          {"missing-damage", CheckLevel::Note, 9, 2, "Weapon 'B' has no [DAMAGE] default"}}},
        {"a file the reader cannot follow",
         "[A]\n{\n[DAMAGE]{default=1;}\n}\nrange=5;\n",
         {{"broken-file", CheckLevel::Error, 5, 1,
           "A key set outside every weapon; the file's weapons are read up to here"}}},
        {"commented-out keys are the user's comments", "[A]\n{\n//rnage=1;\n[DAMAGE]{default=1;}\n}\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.bytes), c.expected);
    }
}

TEST(WeaponChecker, WithoutACatalogChecksEverythingButTheKeys) {
    const std::vector<WeaponProblem> problems = check("[A]\n{\nrnage=x;\nrnage=y;\n}\n", false);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rule, "missing-damage");
    EXPECT_EQ(problems[1].rule, "set-twice");
}

TEST(ModWeaponCheck, NamesBothPlacesOfAWeaponOrAnIdDefinedTwice) {
    ModWeaponCheck mod;
    const std::vector<WeaponProblem> first = mod.addFile(
        "weapons/a.tdf", readWeaponFile("[LASER]\n{\nID=5;\n}\n[GUN]\n{\nID=6;\n}\n[laser]\n{\n}\n"));
    EXPECT_EQ(first,
              (std::vector<WeaponProblem>{{"duplicate-weapon", CheckLevel::Error, 9, 2,
                                           "Weapon 'laser' is defined twice: here and at weapons/a.tdf:1"}}));
    const std::vector<WeaponProblem> second =
        mod.addFile("weapons/b.tdf", readWeaponFile("  [ GUN ]\n{\n}\n[ROCKET]\n{\n  id = 05.0 ;\n}\n"));
    EXPECT_EQ(second,
              (std::vector<WeaponProblem>{{"duplicate-weapon", CheckLevel::Error, 1, 5,
                                           "Weapon 'GUN' is defined twice: here and at weapons/a.tdf:5"},
                                          {"duplicate-weapon-id", CheckLevel::Warning, 6, 8,
                                           "ID 05.0 is also the ID of weapon 'LASER' (weapons/a.tdf:1)"}}));
}

} // namespace
} // namespace nirb::core
