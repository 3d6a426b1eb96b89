#include "core/unit_checker.h"

#include "core/unit_mod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nirb::core {

void PrintTo(const Problem& p, std::ostream* os) {
    *os << "{line " << p.line << ", kind " << int(p.kind) << ", \"" << p.message << "\"}";
}

namespace {

const std::u16string kCatalogText = u"[UNITINFO]\n"
                                    u"Name=x;t;h;text\n"
                                    u"BuildTime=1;t;h;number\n"
                                    u"CanMove=1;t;h;switch\n"
                                    u"RadarDistance=0;t;h;number\n"
                                    u"WeaponMainDir1=0 0 1;t;h;numbers\n"
                                    u"Weapon1=ARM_LASER;t;h;text\n"
                                    u"MaxAngleDif1=270;t;h;number\n"
                                    u"FlareEfficiency=0.5;t;h;number\n"
                                    u"ExplodeAs=BIG_UNITEX;t;h\n"
                                    u"SelfDestructAs=BIG_UNIT;t;h\n"
                                    u"[WEAPONS]\nARM_LASER;\n"
                                    u"[EXPLODEAS]\nBIG_UNITEX;\n"
                                    u"[SELFDESTRUCTAS]\nBIG_UNIT;\n";

Catalog catalogOf(std::u16string_view text) {
    Catalog catalog;
    parseCatalog(text, catalog);
    catalog.loaded = true;
    return catalog;
}

// The unit's rows stand from line 3 on.
std::u16string unitOf(std::u16string_view body) {
    return u"[UNITINFO]\n{\n" + std::u16string(body) + u"}\n";
}

std::vector<Problem> problemsOf(const Catalog& catalog, std::u16string_view text,
                                const ModWeapons* weapons = nullptr) {
    CheckCatalog shared(catalog);
    UnitChecker checker(shared, weapons);
    checker.check(readUnitText(text));
    return checker.problems();
}

using K = ProblemKind;

struct Case {
    const char* what;
    std::u16string body;
    std::vector<Problem> problems;
};

TEST(UnitChecker, FindsEachKindOfProblemAndOnlyThose) {
    const Catalog catalog = catalogOf(kCatalogText);
    const Case cases[] = {
        {"a clean unit", u"Name=Tank;\nBuildTime=10;\nCanMove=0;\n", {}},
        {"a misspelt name",
         u"FlareEfficieny=0.5;\n",
         {{3, K::UnknownField, "Unknown field 'FlareEfficieny'; did you mean 'FlareEfficiency'?"}}},
        {"two neighbours swapped count one edit",
         u"BiuldTime=5;\n",
         {{3, K::UnknownField, "Unknown field 'BiuldTime'; did you mean 'BuildTime'?"}}},
        {"a short name one edit away",
         u"Nmae=x;\n",
         {{3, K::UnknownField, "Unknown field 'Nmae'; did you mean 'Name'?"}}},
        {"a short name two edits away is far",
         u"Nxxe=x;\n",
         {{3, K::NotInCatalog, "'Nxxe' is not in the field catalog"}}},
        {"a name far from every other",
         u"sortbias=0;\n",
         {{3, K::NotInCatalog, "'sortbias' is not in the field catalog"}}},
        {"numbered families are known",
         u"Weapon14=ARM_LASER;\nMaxAngleDif16=90;\nweaponmaindir3=0 1 0;\n",
         {}},
        {"a family member has the family's kind",
         u"MaxAngleDif16=wide;\n",
         {{3, K::WrongValue, "'MaxAngleDif16' expects a number, not 'wide'"}}},
        {"commented-out rows are not checked",
         u"//BiuldTime=1.5x;\n\t// CanMove=7;\n//Name=a;\nName=b;\n",
         {}},
        {"rows of sub-sections are checked only for duplicates",
         u"[customParams]\n{\nsortbias=1;\nCanMove=7;\ncanmove=1;\n}\nCanMove=1;\n",
         {{7, K::SetTwice, "'canmove' is set twice in [customParams] (lines 6 and 7)"}}},
        {"a sub-section named again in another letter case is the same section",
         u"[customparams]\n{\nsortbias=1;\n}\n[customParams]\n{\nSortBias=2;\n}\n",
         {{9, K::SetTwice, "'SortBias' is set twice in [customparams] (lines 5 and 9)"}}},
        {"a misspelt family member keeps its number",
         u"MaxAngelDif16=90;\nWepon14=ARM_LASER;\n",
         {{3, K::UnknownField, "Unknown field 'MaxAngelDif16'; did you mean 'MaxAngleDif16'?"},
          {4, K::UnknownField, "Unknown field 'Wepon14'; did you mean 'Weapon14'?"}}},
        {"a field set twice",
         u"BuildTime=1;\nName=x;\n buildtime = 2;\nBUILDTIME=3;\n",
         {{5, K::SetTwice, "'buildtime' is set twice in [UNITINFO] (lines 3 and 5)"},
          {6, K::SetTwice, "'BUILDTIME' is set twice in [UNITINFO] (lines 3 and 6)"}}},
        {"values of the wrong kind",
         u"CanMove=1.1;\nRadarDistance=300//2600;\nWeaponMainDir1=0 -1 x;\nBuildTime=;\n",
         {{3, K::WrongValue, "'CanMove' is a switch (0 or 1), not '1.1'"},
          {4, K::WrongValue, "'RadarDistance' expects a number, not '300//2600'"},
          {5, K::WrongValue, "'WeaponMainDir1' expects numbers separated by blanks, not '0 -1 x'"},
          {6, K::WrongValue, "'BuildTime' expects a number, not ''"}}},
        {"values that real files write",
         u"CanMove=true;\nBuildTime=-5;\nRadarDistance=.5;\nFlareEfficiency=1e-3;\n"
         u"WeaponMainDir1=0\t-1 .5;\nMaxAngleDif1=+90.;\nName=;\n",
         {}},
        {"switches in any form of 0 or 1", u"CanMove=1.0;\n", {}},
        {"switches beyond 1",
         u"CanMove=10;\n",
         {{3, K::WrongValue, "'CanMove' is a switch (0 or 1), not '10'"}}},
        {"blanks and case around names and values", u"  cAnMoVe\t=  1 ;\n", {}},
        {"the name as the unit writes it",
         u"\tcAnMoVe = 2;\n",
         {{3, K::WrongValue, "'cAnMoVe' is a switch (0 or 1), not '2'"}}},
        {"a line without = names no field", u"}; closed\nName=x;\n", {}},
        {"weapon names without a mod are not checked", u"Weapon1=HEAVY_LASR;\nExplodeAs=NOPE;\n", {}},
        {"no row", u"", {{1, K::BrokenFile, "The file holds no field"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(problemsOf(catalog, unitOf(c.body)), c.problems);
    }
}

TEST(UnitChecker, FindsBrokenFilesOnTheFirstLine) {
    const Catalog catalog = catalogOf(kCatalogText);
    const Case cases[] = {
        {"no header", u"{\nName=x;\n}\n", {{1, K::BrokenFile, "The file has no [UNITINFO] header"}}},
        {"another header",
         u"[WEAPON]\n{\nName=x;\n}\n",
         {{1, K::BrokenFile, "The file has no [UNITINFO] header"}}},
        {"a brace not closed",
         u"[UNITINFO]\n{\nName=x;\n",
         {{1, K::BrokenFile, "The braces { } of the file do not pair"}}},
        {"a brace too many",
         u"[UNITINFO]\n{\nName=x;\n}\n}\n",
         {{1, K::BrokenFile, "The braces { } of the file do not pair"}}},
        {"a header in any case", u"// unit\n[unitinfo]\n{\nName=x;\n}\n", {}},
        {"only comments",
         u"[UNITINFO]\n{\n// nothing; here\n}\n",
         {{1, K::BrokenFile, "The file holds no field"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(problemsOf(catalog, c.body), c.problems);
    }
}

TEST(UnitChecker, ChecksNoValuesWithACatalogWithoutKinds) {
    const Catalog catalog = catalogOf(u"[UNITINFO]\nCanMove=1;t;h\nBuildTime=1;t;h\n");
    EXPECT_EQ(
        problemsOf(catalog, unitOf(u"CanMove=1.1;\nBuildTime=soon;\nCanMov=1;\n")),
        (std::vector<Problem>{{5, K::UnknownField, "Unknown field 'CanMov'; did you mean 'CanMove'?"}}));
}

TEST(UnitChecker, ChecksWeaponNamesAgainstTheModAndTheCatalog) {
    const Catalog catalog = catalogOf(kCatalogText);
    ModWeapons weapons;
    weapons.add(u"HEAVY_LASER");
    weapons.add(u"Mod_Blast");
    const std::u16string unit = unitOf(u"Weapon1=HEAVY_LASR;\nWeapon2=heavy_laser;\nWeapon3=arm_laser;\n"
                                       u"ExplodeAs=NOPE;\nSelfDestructAs=MOD_BLAST;\nWeapon4=;\n"
                                       u"WeaponMainDir1=0 0 1;\nexplodeas=big_unitex;\nSelfDestructAs=GONE;\n"
                                       u"//Weapon5=GONE;\n");
    EXPECT_EQ(
        problemsOf(catalog, unit, &weapons),
        (std::vector<Problem>{
            {3, K::UndefinedWeapon, "Weapon 'HEAVY_LASR' is not defined in this mod's weapons"},
            {6, K::UndefinedWeapon, "Explosion 'NOPE' is not defined in this mod's weapons"},
            {10, K::SetTwice, "'explodeas' is set twice in [UNITINFO] (lines 6 and 10)"},
            {11, K::SetTwice, "'SelfDestructAs' is set twice in [UNITINFO] (lines 7 and 11)"},
            {11, K::UndefinedWeapon, "Self-destruct explosion 'GONE' is not defined in this mod's weapons"},
        }));
}

// One weapon file of the mod could not be read: its weapons would all look undefined, so no weapon name is
// checked (the file itself is reported by whoever read the weapons).
TEST(UnitChecker, ChecksNoWeaponNameWhenAWeaponFileOfTheModIsUnreadable) {
    const Catalog catalog = catalogOf(kCatalogText);
    ModWeapons weapons;
    weapons.add(u"HEAVY_LASER");
    weapons.unreadable.push_back({"weapons/lost.tdf", std::make_error_code(std::errc::permission_denied)});
    EXPECT_EQ(problemsOf(catalog, unitOf(u"Weapon1=LOST_GUN;\nCanMove=2;\n"), &weapons),
              (std::vector<Problem>{{4, K::WrongValue, "'CanMove' is a switch (0 or 1), not '2'"}}));
}

TEST(UnitChecker, CountsNotesApartFromProblems) {
    const Catalog catalog = catalogOf(kCatalogText);
    CheckCatalog shared(catalog);
    UnitChecker checker(shared, nullptr);
    checker.check(readUnitText(unitOf(u"sortbias=1;\nroad=1;\nBiuldTime=1;\n")));
    EXPECT_EQ(checker.problemCount(), 1u);
    EXPECT_EQ(checker.noteCount(), 2u);
    EXPECT_EQ(checker.rowProblems(2).size(), 1u);
    EXPECT_TRUE(checker.rowProblems(3).empty());
}

// Checking the rows that changed gives what checking the whole edited unit gives.
TEST(UnitChecker, ChecksAChangedRowAsAWholeCheckWould) {
    const Catalog catalog = catalogOf(kCatalogText);
    const std::vector<std::u16string> lines = {u"BuildTime", u"Name",      u"BuildTime",
                                               u"CanMove",   u"BuildTime", u"//Name"};
    struct Edit {
        std::size_t row;
        std::u16string name, value;
    };
    const std::vector<std::vector<Edit>> editRuns = {
        {{0, u"BuildTime", u"x"}},
        {{0, u"Name", u"1"}},
        {{2, u"Nmae", u"1"}},
        {{4, u"CanMove", u"1"}, {3, u"Weapon1", u"1"}},
        {{1, u"BuildTime", u"1"}, {0, u"sortbias", u"1"}, {2, u"Name", u"2"}},
        {{5, u"Name", u"1"}, {1, u"//Name", u"1"}},
        {{3, u"CanMove", u"1.5"}, {3, u"CanMove", u"1"}},
    };
    for (const std::vector<Edit>& edits : editRuns) {
        std::vector<UnitRow> rows;
        for (const std::u16string& name : lines)
            rows.push_back({name, u"1"});
        auto textOf = [](const std::vector<UnitRow>& unitRows) {
            std::u16string body;
            for (const UnitRow& row : unitRows)
                body += row.name + u"=" + row.value + u";\n";
            return unitOf(body);
        };
        CheckCatalog shared(catalog);
        UnitChecker checker(shared, nullptr);
        checker.check(readUnitText(textOf(rows)));
        for (const Edit& edit : edits) {
            SCOPED_TRACE(testing::PrintToString(edit.name) + " in row " + std::to_string(edit.row));
            rows[edit.row] = {edit.name, edit.value};
            checker.changeRow(edit.row, edit.name, edit.value);
            EXPECT_EQ(checker.problems(), problemsOf(catalog, textOf(rows)));
        }
    }
}

// A unit read as views into its bytes, as the command line reads each unit of a mod into the same checker,
// gives what the decoded rows give.
TEST(UnitChecker, ChecksTheBytesOfAUnitAsItsDecodedRows) {
    const Catalog catalog = catalogOf(kCatalogText + u"[UNITINFO]\nR\u00C9sum\u00E9=1;t;h;number\n");
    ModWeapons weapons;
    weapons.add(u"HEAVY_LASER");
    const std::string units[] = {
        "[UNITINFO]\r\n{\r\nName=x;\r\nBuildTime=1;\r\nbuildtime=2;\r\nBiuldTime=3;\r\nsortbias=1;\r\n}\r\n",
        "[UNITINFO]\n{\nWeapon1=HEAVY_LASR;\nWeapon2=heavy_laser;\nExplodeAs=NOPE;\n//Weapon3=GONE;\n"
        "[customParams]\n{\nsortbias=1;\nSortBias=2;\n}\n[customParams]\n{\nSORTBIAS=3;\n}\nCanMove=1.5;\n}"
        "\n",
        // Names and values in the code page beyond ASCII: an accented capital folds to its small letter.
        "[UNITINFO]\n{\n\xC9t\xE9=1;\nR\xC9SUM\xC9=x;\nr\xE9sum\xE9=2;\nName=\x80\x9F;\n}\n",
        "{\nName=x;\n}\n",
        "[UNITINFO]\n{\nName=x;\n",
        // Names of the units above again, answered as they were, with other values.
        "[UNITINFO]\n{\nBuildTime=x;\nBiuldTime=3;\nWeapon1=NOPE;\nR\xC9SUM\xC9=y;\n\xC9t\xE9=2;\nName=1;\n}"
        "\n",
        "",
    };
    CheckCatalog shared(catalog);
    UnitChecker reused(shared, &weapons);
    UnitFileBytes bytesUnit;
    for (const std::string& unit : units) {
        SCOPED_TRACE(unit);
        UnitChecker decoded(shared, &weapons);
        decoded.check(readUnitBytes(unit));
        readUnitRowBytes(unit, bytesUnit);
        reused.check(bytesUnit);
        EXPECT_EQ(reused.problems(), decoded.problems());
        EXPECT_EQ(reused.problemCount(), decoded.problemCount());
        EXPECT_EQ(reused.noteCount(), decoded.noteCount());
    }
}

// Many edits in a row, of names in several letter cases, of names the catalog lacks and of rows in
// sub-sections, keep giving what a whole check of the edited unit gives, counts included.
TEST(UnitChecker, ChecksManyChangedRowsAsAWholeCheckWould) {
    const Catalog catalog = catalogOf(kCatalogText);
    const std::u16string names[] = {u"BuildTime", u"buildtime", u" BUILDTIME ",   u"Name",     u"Nmae",
                                    u"sortbias",  u"SortBias",  u"//Name",        u"Weapon14", u"weapon14",
                                    u"CanMove",   u"",          u"FlareEfficieny"};
    const std::u16string values[] = {u"1", u"x", u"0 1", u""};
    // Rows 0-9 in the unit itself, 10-13 in a sub-section, 14-19 in the unit again.
    std::vector<UnitRow> rows(20, UnitRow{u"Name", u"1"});
    auto textOf = [&] {
        std::u16string text = u"[UNITINFO]\n{\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == 10)
                text += u"[customParams]\n{\n";
            text += rows[i].name + u"=" + rows[i].value + u";\n";
            if (i == 13)
                text += u"}\n";
        }
        return text + u"}\n";
    };
    CheckCatalog shared(catalog);
    UnitChecker checker(shared, nullptr);
    checker.check(readUnitText(textOf()));
    std::uint32_t random = 12345;
    auto next = [&](std::size_t below) {
        random = random * 1103515245u + 12345u;
        return std::size_t(random >> 16) % below;
    };
    for (int edit = 0; edit < 1500; ++edit) {
        const std::size_t row = next(rows.size());
        rows[row] = {names[next(std::size(names))], values[next(std::size(values))]};
        checker.changeRow(row, rows[row].name, rows[row].value);
        UnitChecker whole(shared, nullptr);
        whole.check(readUnitText(textOf()));
        ASSERT_EQ(checker.problems(), whole.problems()) << "after edit " << edit;
        ASSERT_EQ(checker.problemCount(), whole.problemCount()) << "after edit " << edit;
        ASSERT_EQ(checker.noteCount(), whole.noteCount()) << "after edit " << edit;
    }
}

} // namespace
} // namespace nirb::core
