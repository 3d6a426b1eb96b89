#include "core/mod_search.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

std::string utf8(std::u16string_view text) {
    return std::string(text.begin(), text.end()); // the tests' texts are ASCII
}

const std::string kUnit = "[UNITINFO]\r\n"
                          "{\r\n"
                          "\tName=Laser Tank;\r\n"
                          "\tWeapon1 = LASER ;\r\n"
                          "\t//Weapon2=LASER;\r\n"
                          "\tWeapon1=GUN;\r\n"
                          "\t[customParams]\r\n"
                          "\t{\r\n"
                          "\t\tweapon1=laser;\r\n"
                          "\t}\r\n"
                          "}\r\n"
                          "Weapon1=LASER;\r\n";

const std::string kWeapons = "[LASER]\n"
                             "{\n"
                             "\trange=300;\n"
                             "\t[DAMAGE]\n"
                             "\t{\n"
                             "\t\tdefault=40;\n"
                             "\t}\n"
                             "}\n"
                             "//laser=1;\n"
                             "[GUN]\n"
                             "{\n"
                             "\trange=150;\n"
                             "}\n";

TEST(ModSearch, TakesAFieldAValueOrBoth) {
    using Kind = ModSearch::Kind;
    struct Case {
        std::u16string typed;
        std::optional<ModSearch> expected;
    };
    const Case cases[] = {
        {u"Laser", ModSearch{Kind::Text, u"", u"laser"}},
        {u" Weapon1= ", ModSearch{Kind::Field, u"weapon1", u""}},
        {u"=LASER", ModSearch{Kind::Value, u"", u"laser"}},
        {u"Weapon1 = Laser Gun", ModSearch{Kind::FieldValue, u"weapon1", u"laser gun"}},
        {u"", std::nullopt},
        {u"  ", std::nullopt},
        {u"=", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseModSearch(c.typed), c.expected) << utf8(c.typed);
}

TEST(ModSearch, FindsRowsOfAUnitAndSaysWhereTheyStand) {
    struct Found {
        std::size_t line;
        HitPlace place;
    };
    struct Case {
        std::u16string typed;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {u"laser",
         {{3, HitPlace::UnitField},
          {4, HitPlace::UnitField},
          {5, HitPlace::CommentedOut},
          {9, HitPlace::UnitSection},
          {12, HitPlace::OutsideUnit}}},
        {u"weapon1=",
         {{4, HitPlace::UnitField},
          {6, HitPlace::UnitRepeated},
          {9, HitPlace::UnitSection},
          {12, HitPlace::OutsideUnit}}},
        {u"WEAPON1=gun", {{6, HitPlace::UnitRepeated}}},
        {u"=laser",
         {{4, HitPlace::UnitField},
          {5, HitPlace::CommentedOut},
          {9, HitPlace::UnitSection},
          {12, HitPlace::OutsideUnit}}},
        {u"weapon2=laser", {{5, HitPlace::CommentedOut}}},
        {u"plasma", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.typed));
        const std::vector<SearchHit> hits = searchUnitText(kUnit, *parseModSearch(c.typed));
        ASSERT_EQ(hits.size(), c.expected.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].line, c.expected[i].line) << i;
            EXPECT_EQ(hits[i].place, c.expected[i].place) << i;
        }
    }
    const std::vector<SearchHit> hits = searchUnitText(kUnit, *parseModSearch(u"Weapon1=laser"));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0],
              (SearchHit{4, 1, HitPlace::UnitField, u"Weapon1", u" LASER ", u"\tWeapon1 = LASER ;", {}}));
}

TEST(ModSearch, FindsRowsOfAWeaponFileWithTheirWeapon) {
    const std::vector<SearchHit> hits = searchWeaponText(kWeapons, *parseModSearch(u"range="));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], (SearchHit{3, 0, HitPlace::WeaponRow, u"range", u"300", u"\trange=300;", u"LASER"}));
    EXPECT_EQ(hits[1].line, 12u);
    EXPECT_EQ(hits[1].weapon, u"GUN");
    const std::vector<SearchHit> damage = searchWeaponText(kWeapons, *parseModSearch(u"default=40"));
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].weapon, u"LASER [DAMAGE]");
    EXPECT_EQ(damage[0].line, 6u);
    const std::vector<SearchHit> outside = searchWeaponText(kWeapons, *parseModSearch(u"laser"));
    ASSERT_EQ(outside.size(), 1u); // the header names no row; the commented-out line is one
    EXPECT_EQ(outside[0].place, HitPlace::CommentedOut);
}

TEST(ModSearch, ReplacesTheTextOrTheWholeValue) {
    struct Case {
        std::u16string typed;
        std::u16string value;
        std::u16string replacement;
        std::optional<std::u16string> expected;
    };
    const Case cases[] = {
        {u"laser", u"HEAVY_LASER", u"BEAM", u"HEAVY_BEAM"},
        {u"laser", u"laser_LASER", u"x", u"x_x"},
        {u"laser", u"GUN", u"x", std::nullopt}, // the name held it, not the value
        {u"Weapon1=", u" LASER ", u"GUN", u" GUN "},
        {u"=laser", u"LASER", u" GUN ", u"GUN"},
        {u"Weapon1=laser", u"LASER", u"LASER", std::nullopt},
        {u"Weapon1=laser", u"", u"GUN", u"GUN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replacedValue(*parseModSearch(c.typed), c.value, c.replacement), c.expected)
            << utf8(c.typed) << " in " << utf8(c.value);
}

TEST(ModSearch, SearchesTheFilesGivenAndNamesThoseItCannotRead) {
    TempFolder folder;
    const std::string tank = folder.write("units/tank.fbi", kUnit);
    const std::string plain = folder.write("units/plain.fbi", "[UNITINFO]\n{\n\tName=Plain;\n}\n");
    const std::string weapons = folder.write("weapons/w.tdf", kWeapons);
    const std::string missing = (folder.path() / "units/gone.fbi").string();
    const ModSearchResult result = searchFiles({plain, tank, missing}, {weapons}, *parseModSearch(u"laser"));
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.files[0].path, tank);
    EXPECT_FALSE(result.files[0].weaponFile);
    EXPECT_EQ(result.files[1].path, weapons);
    EXPECT_TRUE(result.files[1].weaponFile);
    EXPECT_EQ(result.hitCount, 6u);
    ASSERT_EQ(result.unreadable.size(), 1u);
    EXPECT_EQ(result.unreadable[0].path, missing);
}

TEST(ModSearch, FindsRowsInEveryFileInTheOrderGivenWhicheverLetterCaseTheFilesWrite) {
    TempFolder folder;
    std::vector<std::string> units;
    std::vector<std::string> expected;
    for (int k = 0; k < 60; ++k) {
        // Every fifth unit fires the gun, written in a letter case of its own; every seventh only mentions
        // it.
        std::string text = "[UNITINFO]\n{\n\tName=Unit" + std::to_string(k) + ";\n";
        if (k % 5 == 0)
            text += k % 10 == 0 ? "\tWeapon1 = gUn7 ;\n" : "\tWEAPON1=GUN7;\n";
        if (k % 7 == 0)
            text += "\tDescription=Gun7 killer;\n";
        text += "}\n";
        units.push_back(folder.write("units/u" + std::to_string(k) + ".fbi", text));
        if (k % 5 == 0)
            expected.push_back(units.back());
    }
    const ModSearchResult result = searchFiles(units, {}, *parseModSearch(u"weapon1=Gun7"));
    std::vector<std::string> found;
    for (const FileHits& file : result.files)
        found.push_back(file.path);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(result.hitCount, expected.size());
    EXPECT_EQ(searchFiles(units, {}, *parseModSearch(u"killer")).hitCount, 9u);
}

} // namespace
} // namespace nirb::core
