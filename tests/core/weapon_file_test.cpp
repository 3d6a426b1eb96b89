#include "core/weapon_file.h"

#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nirb::core {
namespace {

std::string fixtureBytes(const std::string& name) {
    const FileBytes file = readWholeFile(std::string(NIRB_TEST_DATA_DIR) + "/" + name);
    EXPECT_FALSE(file.error) << name << ": " << file.error.message();
    return file.bytes;
}

// The rows of one weapon's section, as "key=value".
std::vector<std::u16string> sectionRows(const WeaponFile& file, std::size_t weapon, std::size_t section) {
    std::vector<std::u16string> rows;
    for (const WeaponRow& row : file.rows) {
        if (row.weapon == weapon && row.section == section)
            rows.push_back(row.key + u"=" + row.value);
    }
    return rows;
}

TEST(WeaponFile, ReadsEveryWeaponOfAFileKeptWithCrLfAndTabs) {
    const WeaponFile file = readWeaponFile(fixtureBytes("lasers-crlf.tdf"));
    EXPECT_FALSE(file.stop);
    ASSERT_EQ(file.weapons.size(), 2u);

    const Weapon& scout = file.weapons[0];
    EXPECT_EQ(scout.name, u"SCOUT_LASER");
    EXPECT_EQ(scout.line, 2u);
    EXPECT_EQ(scout.nameSpan, (LineSpan{1, 12}));
    EXPECT_EQ(scout.openLine, 3u);
    EXPECT_EQ(scout.closeLine, 26u);
    EXPECT_EQ(scout.firstRow, 0u);
    EXPECT_EQ(scout.rowCount, 17u);
    ASSERT_EQ(scout.sections.size(), 2u);
    EXPECT_EQ(scout.sections[1], (WeaponSection{u"[DAMAGE]", 21}));
    EXPECT_EQ(sectionRows(file, 0, 1), (std::vector<std::u16string>{u"default=18", u"sub_scout=6"}));

    const Weapon& heavy = file.weapons[1];
    EXPECT_EQ(heavy.name, u"HEAVY_LASER");
    EXPECT_EQ(heavy.line, 28u);
    EXPECT_EQ(heavy.closeLine, 46u);
    EXPECT_EQ(heavy.firstRow, 17u);
    EXPECT_EQ(heavy.rowCount, 13u);
    EXPECT_EQ(file.rows.size(), 30u);

    // The note after a value, the commented-out key and the blanks around "=".
    const WeaponRow& reload = file.rows[6];
    EXPECT_EQ(reload.line, 11u);
    EXPECT_EQ(reload.key, u"reloadtime");
    EXPECT_EQ(reload.value, u".85");
    EXPECT_EQ(reload.keySpan, (LineSpan{1, 11}));
    EXPECT_EQ(reload.valueSpan, (LineSpan{12, 15}));
    EXPECT_TRUE(reload.isLive());
    const WeaponRow& commented = file.rows[12];
    EXPECT_EQ(commented.line, 17u);
    EXPECT_TRUE(commented.commentedOut);
    EXPECT_FALSE(commented.isLive());
    const WeaponRow& range = file.rows[17 + 5];
    EXPECT_EQ(range.line, 35u);
    EXPECT_EQ(range.key, u"range");
    EXPECT_EQ(range.value, u"460");
    EXPECT_EQ(range.keySpan, (LineSpan{1, 6}));
    EXPECT_EQ(range.valueSpan, (LineSpan{9, 12}));
}

TEST(WeaponFile, ReadsAFileWithLfBracesAtTheHeadersIndentAndNoLastLineEnd) {
    const WeaponFile file = readWeaponFile(fixtureBytes("CANNONS-LF.TDF"));
    EXPECT_FALSE(file.stop);
    ASSERT_EQ(file.weapons.size(), 2u);
    EXPECT_EQ(file.weapons[0].name, u"LIGHT_SHELL");
    EXPECT_EQ(file.weapons[0].closeLine, 20u);
    EXPECT_EQ(file.weapons[1].name, u"SIEGE_SHELL");
    EXPECT_EQ(file.weapons[1].line, 21u);
    EXPECT_EQ(file.weapons[1].closeLine, 36u);
    EXPECT_EQ(sectionRows(file, 0, 1), (std::vector<std::u16string>{u"default=95", u"lightbot=120"}));
    EXPECT_EQ(sectionRows(file, 1, 1), (std::vector<std::u16string>{u"default=600"}));
    for (const WeaponRow& row : file.rows)
        EXPECT_TRUE(row.isLive()) << row.line;
}

TEST(WeaponFile, SubSectionsNestAndEndWithTheirBracesOrTheNextHeader) {
    const WeaponFile file = readWeaponFile("[W]{\n"
                                           " a=1;\n"
                                           " [customparams]\n"
                                           " {\n"
                                           "  [inner]\n"
                                           "  {\n"
                                           "   x=2;\n"
                                           "  }\n"
                                           "  y=3;\n"
                                           " }\n"
                                           " [DAMAGE]\n"
                                           " default=4;\n"
                                           " [SHIELD]\n"
                                           " power=5;\n"
                                           "}\n"
                                           "[V] { b=6; }\n");
    EXPECT_FALSE(file.stop);
    ASSERT_EQ(file.weapons.size(), 2u);
    const std::vector<WeaponSection>& sections = file.weapons[0].sections;
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_EQ(sections[1].header, u"[customparams][inner]");
    EXPECT_EQ(sections[2].header, u"[customparams]");
    EXPECT_EQ(sections[3].header, u"[DAMAGE]");
    EXPECT_EQ(sections[4].header, u"[SHIELD]");
    std::vector<std::size_t> rowSections;
    for (const WeaponRow& row : file.rows)
        rowSections.push_back(row.section);
    EXPECT_EQ(rowSections, (std::vector<std::size_t>{0, 1, 2, 3, 4, 0}));
    // A row on the line of its braces belongs to the weapon.
    EXPECT_EQ(file.rows.back().weapon, 1u);
    EXPECT_EQ(file.rows.back().key, u"b");
}

TEST(WeaponFile, AFileItCannotFollowIsReadUpToWhereItStops) {
    struct Case {
        const char* bytes;
        WeaponReadStop stop;
        std::size_t weapons; // read before the stop
        std::size_t rows;    // every row line, before and after
    };
    const Case cases[] = {
        {"[A]\n{\nx=1;\n}\n[B]\n{\ny=2;\n", {WeaponReadStop::Reason::UnclosedWeapon, 5}, 2, 2},
        {"[A]\n{\nx=1;\n}\nstray=3;\n[B]\n{\ny=2;\n}\n", {WeaponReadStop::Reason::RowOutsideWeapon, 5}, 1, 3},
        {"[A]\n{\nx=1;\n}\n}\n[B]\n{\ny=2;\n}\n", {WeaponReadStop::Reason::StrayBrace, 5}, 1, 2},
        {"{\nx=1;\n}\n", {WeaponReadStop::Reason::StrayBrace, 1}, 0, 1},
        {"[A] { x; }\n}\n", {WeaponReadStop::Reason::StrayBrace, 2}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const WeaponFile file = readWeaponFile(c.bytes);
        ASSERT_TRUE(file.stop);
        EXPECT_EQ(*file.stop, c.stop);
        EXPECT_EQ(file.weapons.size(), c.weapons);
        EXPECT_EQ(file.rows.size(), c.rows);
        for (const WeaponRow& row : file.rows) {
            if (row.line >= c.stop.line && c.stop.reason != WeaponReadStop::Reason::UnclosedWeapon) {
                EXPECT_EQ(row.weapon, kNoWeapon) << "row on line " << row.line;
            }
        }
    }
}

TEST(WeaponFile, CommentsAndCommentedRowsBetweenWeaponsDoNotStopTheReader) {
    const WeaponFile file = readWeaponFile("// weapons; of the line\n"
                                           "//old=1;\n"
                                           "[A] // the first { of two\n"
                                           "{\n"
                                           "x=1; // }\n"
                                           "}\n");
    EXPECT_FALSE(file.stop);
    ASSERT_EQ(file.weapons.size(), 1u);
    EXPECT_EQ(file.weapons[0].closeLine, 6u);
    ASSERT_EQ(file.rows.size(), 3u);
    EXPECT_EQ(file.rows[0].weapon, kNoWeapon);
    EXPECT_EQ(file.rows[1].weapon, kNoWeapon);
    EXPECT_EQ(file.rows[2].weapon, 0u);

    const WeaponFile behindBrace = readWeaponFile("[B]\n{ //y=2;\n}\n");
    EXPECT_FALSE(behindBrace.stop);
    ASSERT_EQ(behindBrace.rows.size(), 1u);
    EXPECT_EQ(behindBrace.rows[0].weapon, 0u);
    EXPECT_TRUE(behindBrace.rows[0].commentedOut);
    EXPECT_EQ(behindBrace.weapons[0].closeLine, 3u);
}

} // namespace
} // namespace nirb::core
