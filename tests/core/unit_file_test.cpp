#include "core/unit_file.h"

#include "core/code_page.h"
#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nirb::core {

// Readable failure messages for the row and count comparisons below.
void PrintTo(const UnitRow& row, std::ostream* os) {
    *os << testing::PrintToString(row.name) << "=" << testing::PrintToString(row.value);
}
void PrintTo(const RowSection& s, std::ostream* os) {
    *os << "{rows " << s.firstRow << " +" << s.rowCount << " " << testing::PrintToString(s.name) << "}";
}

namespace {

using Rows = std::vector<UnitRow>;

// Reads text both as decoded text and as the bytes of a file, which must agree.
UnitFileContent readBothWays(const std::u16string& text) {
    const UnitFileContent content = readUnitText(text);
    const std::optional<std::string> bytes = encodeCodePage(text);
    EXPECT_TRUE(bytes.has_value());
    const UnitFileContent fromBytes = readUnitBytes(bytes.value_or(""));
    EXPECT_EQ(fromBytes.rows, content.rows) << "read from bytes";
    EXPECT_EQ(fromBytes.sections, content.sections) << "read from bytes";
    EXPECT_EQ(fromBytes.fixedLayoutHoldsAll, content.fixedLayoutHoldsAll) << "read from bytes";
    EXPECT_EQ(fromBytes.places, content.places) << "read from bytes";
    EXPECT_EQ(fromBytes.unitHeader, content.unitHeader) << "read from bytes";
    EXPECT_EQ(fromBytes.bracesPair, content.bracesPair) << "read from bytes";
    return content;
}

std::string fixtureBytes(const std::string& name) {
    const FileBytes file = readWholeFile(std::string(NIRB_TEST_DATA_DIR) + "/" + name);
    EXPECT_FALSE(file.error) << name << ": " << file.error.message();
    return file.bytes;
}

TEST(UnitFile, RowLineGivesNameAndValue) {
    struct Case {
        std::u16string line;
        std::u16string name, value;
    };
    const Case cases[] = {
        {u"\tName=Tank;", u"Name", u"Tank"},
        {u"\t\tSide=1;", u"\tSide", u"1"},
        {u"Armor=500; tough one", u"Armor", u"500"},
        {u"Name=A=B;", u"Name", u"A"},
        {u"Name =Tank;", u"Name ", u"Tank"},
        {u"Note;", u"Note;", u""},
        {u"Name=;", u"Name", u""},
        {u" \tName= Tank ;", u" \tName", u" Tank "},
        {u"\t=v;", u"", u"v"},
        {u";", u";", u""},
        {u"A=1;B=2;", u"A", u"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(readBothWays(c.line + u"\r\n").rows, (Rows{{c.name, c.value}}));
        EXPECT_EQ(readBothWays(c.line).rows, (Rows{{c.name, c.value}})) << "without a final line end";
    }
}

TEST(UnitFile, EveryLineWithASemicolonIsARowWhereverItStands) {
    const UnitFileContent content = readBothWays(u"A=0;\n[UNITINFO]\n{\nB=1;\nC=2\n[SUB]\n{\nB=3;\n}\n}\n");
    EXPECT_EQ(content.rows, (Rows{{u"A", u"0"}, {u"B", u"1"}, {u"B", u"3"}}));
}

TEST(UnitFile, ReadsTheFixtures) {
    struct Case {
        std::string file;
        Rows rows;
        std::vector<RowSection> sections;
    };
    const Case cases[] = {
        {"tank-crlf.fbi",
         {{u"UnitName", u"ruthless"},
          {u"Version", u"1.1"},
          {u"Side", u"ARM"},
          {u"ObjectName", u"ruthless"},
          {u"Designation", u"RT-42"},
          {u"Name", u"Ruthless"},
          {u"Description", u"Heavy assault tank, r\u00E9sistant"},
          {u"FootprintX", u"3"},
          {u"FootprintZ", u"3"},
          {u"BuildCostEnergy", u"4200"},
          {u"BuildCostMetal", u"310"},
          {u"MaxDamage", u"2650"},
          {u"//ImmuneToParalyzer", u"1"},
          {u"MaxVelocity", u"1.35"},
          {u"Weapon1", u"ARM_LIGHTLASER"},
          {u"Weapon2", u"ARMTRUCK_MISSILE"},
          {u"ExplodeAs", u"BIG_UNITEX"},
          {u"SelfDestructAs", u"BIG_UNIT"},
          {u"Category", u"ARM MOBILE WEAPON NOTAIR NOTSUB NOTSHIP"}},
         {}},
        {"scout-lf.fbi",
         {{u"  unitname ", u" scout"},
          {u"  Side", u"CORE"},
          {u"  objectname", u"scout"},
          {u"  Name", u"Sp\u00E4her"},
          {u"  footprintx", u"2"},
          {u"  FootPrintZ", u"2"},
          {u"  mass", u"1"},
          {u"  weapon1", u"CORE_LIGHTLASER"},
          {u"  explodeas", u""},
          {u"  selfdestructas", u"SMALL_UNIT"},
          {u"  RadarDistance", u"300//2600"}},
         {}},
        {"forge-nested.fbi",
         {{u"UnitName", u"forge"},
          {u"Name", u"Forge"},
          {u"MaxDamage", u"5000"},
          {u"ExplodeAs", u"LARGE_BUILDINGEX"},
          {u"SelfDestructAs", u"LARGE_BUILDING"},
          {u"\texplosiongenerator0", u"custom:sparks"},
          {u"\tnotes", u"two levels deep"}},
         {{5, 1, u"[SFXTypes]"}, {6, 1, u"[customParams]"}}},
        {"oddities.fbi",
         {{u"UnitName", u"odd"},
          {u"ShootMe", u"1"},
          {u"MaxDamage", u"100"},
          {u"MaxDamage", u"200"},
          {u"pieceTrailCEGTag ", u" \"RANDOM_FALL\""},
          {u"Note;", u""},
          {u"Category", u"NOTAIR NOTSUB "},
          {u"\tSide", u"ARM"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixtureBytes(c.file);
        const UnitFileContent content = readUnitBytes(bytes);
        EXPECT_EQ(readUnitText(decodeCodePage(bytes)).rows, content.rows) << "read as decoded text";
        EXPECT_EQ(content.rows, c.rows);
        EXPECT_EQ(content.sections, c.sections);
        EXPECT_FALSE(content.fixedLayoutHoldsAll) << "every fixture holds what the fixed layout does not";
    }
}

TEST(UnitFile, TellsWhetherTheFixedLayoutHoldsAllOfAFile) {
    struct Case {
        std::u16string text;
        bool holdsAll;
    };
    const Case cases[] = {
        {u"[UNITINFO]\r\n\t{\r\n\tA=1;\r\n\t}\r\n", true},
        {u"\r\n  \r\n\t\r\n[UNITINFO]\r\n  {  \r\n}\n\n", true},
        {u"[UnitInfo]\n{\n  A = 1;\n\t\tB=;\r}", true},
        {u"A=1;\nB=2;", true},
        {u"[UNITINFO]\rA=1;", true},
        {u"// made by hand\r\n[UNITINFO]\r\n", false},
        {u"A=1;\r\n[UNITINFO]\r\n{\r\n}\r\n", false},
        {u"[UNITINFO] // made by hand\r\n{\r\n}\r\n", false},
        {u"[UNITINFO] {\n\tA=1;\n}", false},
        {u"[UNITINFO]\r\n{\r\n\tCanMove=1\r\n}\r\n", false},
        {u"[UNITINFO]\r\n{\r\n\t//Old=2;\r\n}\r\n", false},
        {u"[UNITINFO]\r\n{\r\n\t// Copyright 2004;\r\n}\r\n", false},
        {u"[UNITINFO]\r\n{\r\n{\r\n}\r\n", false},
        {u"[UNITINFO]\r\n{\r\n}\r\n}\r\n", false},
        {u"[UNITINFO]\r\n{\r\n}\r\nA=1;\r\n", false},
        {u"[UNITINFO]\r\n{\r\n}\r\n// the end\r\n", false},
        {u"[UNITINFO]\r\n{\r\n\t[SFXTypes]\r\n}\r\n", false},
        {u"[UNITINFO]\r\n\tA=1;\t \r\n", false},
        {u"[UNITINFO]\r\n\tC=3; //was 2\r\n", false},
        {u"[UNITINFO]\r\n\tA=1;B=2;\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(readBothWays(c.text).fixedLayoutHoldsAll, c.holdsAll);
    }
}

TEST(UnitFile, RowsOfSubSectionsKnowTheirSection) {
    const UnitFileContent content = readBothWays(u"[UNITINFO]\n{\nA=1;\n"
                                                 u"\t[customParams]\n\t{ // {\n\t\tB=2;\n\t\tC=3;\n\t}\n"
                                                 u"D=4;\n"
                                                 u"[weapon1] {\n [damage] {\n  E=5;\n }\n F=6;\n}\n"
                                                 u"[loose]\nG=7;\n[other]\nH=8;\n}\n"
                                                 u"[UNITINFO]\n{\nI=9;\n}\n");
    ASSERT_EQ(content.rows.size(), 9u);
    EXPECT_EQ(content.sections, (std::vector<RowSection>{{1, 2, u"[customParams]"},
                                                         {4, 1, u"[weapon1][damage]"},
                                                         {5, 1, u"[weapon1]"},
                                                         {6, 1, u"[loose]"},
                                                         {7, 1, u"[other]"},
                                                         {8, 1, u"[UNITINFO]"}}));
}

// Each row knows its line (every kind of line end counts one line) and whether it names a field at all.
TEST(UnitFile, RowsKnowTheirLine) {
    const UnitFileContent content =
        readBothWays(u"// note\r\n[unitinfo]\r\n{\rA=1;\n\n  B = 2 ; // two\r\n}; no field\n}\r\n");
    EXPECT_EQ(content.places, (std::vector<RowPlace>{{4, true}, {6, true}, {7, false}}));
    EXPECT_EQ(content.unitHeader, u"[unitinfo]");
}

TEST(UnitFile, TellsWhetherBracesPair) {
    struct Case {
        std::u16string text;
        bool pair;
        std::u16string header;
    };
    const Case cases[] = {
        {u"[UNITINFO]\n{\nA=1;\n}\n", true, u"[UNITINFO]"},
        {u"[UNITINFO] // the unit\n{\n[customParams] {\nA=1;\n}\n}\n", true, u"[UNITINFO]"},
        {u"[UNITINFO]\n{\nA=1;\n", false, u"[UNITINFO]"},
        {u"[UNITINFO]\n{\nA=1;\n}\n}\n", false, u"[UNITINFO]"},
        {u"[UNITINFO]\n}\nA=1;\n{\n", false, u"[UNITINFO]"},
        {u"[UNITINFO]\n{ // }\nA=1;\n}\n", true, u"[UNITINFO]"},
        {u"A=1;\n", true, u""},
        {u"[FOO]x\n{\nA=1;\n}\n", true, u"[FOO]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const UnitFileContent content = readBothWays(c.text);
        EXPECT_EQ(content.bracesPair, c.pair);
        EXPECT_EQ(content.unitHeader, c.header);
    }
}

TEST(UnitFile, WritesTheFixedLayout) {
    EXPECT_EQ(writeUnitText({}), u"[UNITINFO]\r\n\t{\r\n\t}\r\n");
    EXPECT_EQ(writeUnitText({{u"Name", u"Tank"}, {u"\tSide", u""}}),
              u"[UNITINFO]\r\n\t{\r\n\tName=Tank;\r\n\t\tSide=;\r\n\t}\r\n");
    EXPECT_EQ(std::get<std::string>(writeUnitBytes({{u"Cost", u"5\u20AC \u00E9"}})),
              "[UNITINFO]\r\n\t{\r\n\tCost=5\x80 \xE9;\r\n\t}\r\n");
}

TEST(UnitFile, FixedLayoutReadsAndWritesBackTheSameBytes) {
    // A value made of every byte that may stand in a value: all but the line ends, "=" and ";".
    std::string everyValueByte;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        if (byte != '\r' && byte != '\n' && byte != '=' && byte != ';') {
            everyValueByte.push_back(static_cast<char>(byte));
        }
    }
    const std::string files[] = {
        "[UNITINFO]\r\n\t{\r\n\tName=Tank;\r\n\tArmor=500;\r\n\t}\r\n",
        "[UNITINFO]\r\n\t{\r\n\tDescription=R\xE9sistant \x80 5 ;\r\n\tEmpty=;\r\n\t\tTwoTabs= x "
        ";\r\n\t}\r\n",
        "[UNITINFO]\r\n\t{\r\n\tAll=" + everyValueByte + ";\r\n\t}\r\n",
        "[UNITINFO]\r\n\t{\r\n\t}\r\n",
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const UnitFileContent content = readUnitBytes(bytes);
        EXPECT_TRUE(content.fixedLayoutHoldsAll);
        const auto written = writeUnitBytes(content.rows);
        ASSERT_TRUE(std::holds_alternative<std::string>(written));
        EXPECT_EQ(std::get<std::string>(written), bytes);
    }
}

// What the fixed layout writes is read back as the same rows. A name holding ";" (oddities.fbi has "Note;")
// puts its "=" and value after that ";", and a commented-out row (tank-crlf.fbi) stays a comment: the
// layout alone no longer holds those files.
TEST(UnitFile, WrittenFixturesReadBackAsTheSameRows) {
    struct Case {
        std::string file;
        bool holdsAllAfterSave;
    };
    const Case cases[] = {
        {"tank-crlf.fbi", false},
        {"scout-lf.fbi", true},
        {"forge-nested.fbi", true},
        {"oddities.fbi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Rows rows = readUnitBytes(fixtureBytes(c.file)).rows;
        const auto written = writeUnitBytes(rows);
        ASSERT_TRUE(std::holds_alternative<std::string>(written));
        const UnitFileContent reread = readUnitBytes(std::get<std::string>(written));
        EXPECT_EQ(reread.rows, rows);
        EXPECT_EQ(reread.fixedLayoutHoldsAll, c.holdsAllAfterSave);
    }
}

TEST(UnitFile, RefusesTheFirstRowThatWouldNotReadBack) {
    using Reason = UnwritableField::Reason;
    struct Case {
        Rows rows;
        std::size_t row;
        char16_t character;
        Reason reason = Reason::NotInCodePage;
    };
    const Case cases[] = {
        {{{u"Name", u"Tank"}, {u"Bad\u4E2D", u"x"}, {u"V", u"\u0100"}}, 1, u'\u4E2D'},
        {{{u"Name", u"Tank"}, {u"V", u"ok\u0100"}}, 1, u'\u0100'},
        {{{u"Cost", u"\u20AC"}, {u"Snow", u"\u2603"}}, 1, u'\u2603'},
        {{{u"\u0101", u"\u0102"}}, 0, u'\u0101'},
        {{{u"C1", u"\u0080"}}, 0, u'\u0080'},
        {{{u"Name", u"Tank"}, {u"Side", u"ARM;CORE"}}, 1, u';', Reason::EndsValue},
        {{{u"Name", u"A=B"}}, 0, u'=', Reason::EndsValue},
        {{{u"Name", u"two\nlines"}}, 0, u'\n', Reason::EndsValue},
        {{{u"Name", u"\r"}}, 0, u'\r', Reason::EndsValue},
        {{{u"Name", std::u16string(32761, u'x')}}, 0, 0, Reason::LineTooLong},
    };
    for (const Case& c : cases) {
        const auto written = writeUnitBytes(c.rows);
        ASSERT_TRUE(std::holds_alternative<UnwritableField>(written));
        const UnwritableField bad = std::get<UnwritableField>(written);
        EXPECT_EQ(bad.row, c.row);
        EXPECT_EQ(bad.reason, c.reason);
        EXPECT_EQ(bad.character, c.character);
        if (c.reason == Reason::LineTooLong) {
            EXPECT_EQ(bad.lineLength, 32768u);
        }
    }
    EXPECT_TRUE(std::holds_alternative<std::string>(writeUnitBytes({{u"Name", std::u16string(32760, u'x')}})))
        << "a line of exactly the longest length reads back";
}

TEST(UnitFile, SaveNameReplacesTheExtensionOfTheFileName) {
    struct Case {
        std::u16string path, saveName;
    };
    const Case cases[] = {
        {u"land unit.cfg", u"land unit.fbi"},
        {u"MyAdvUnit.fbi", u"MyAdvUnit.fbi"},
        {u"/home/me/my.mods/tank.v2.FBI", u"/home/me/my.mods/tank.v2.FBI"},
        {u"ARMTANK.Fbi", u"ARMTANK.Fbi"},
        {u"tank.fbi.txt", u"tank.fbi.fbi"},
        {u"tank.fbix", u"tank.fbi"},
        {u"/a.b/tank", u"/a.b/tank.fbi"},
        {u"tank", u"tank.fbi"},
        {u"tank.", u"tank.fbi"},
        {u".tank", u".tank.fbi"},
        {u"/x/.tank", u"/x/.tank.fbi"},
        {u"/x/.tank.cfg", u"/x/.tank.fbi"},
        {u"../units/tank.txt", u"../units/tank.fbi"},
        {u"./tank", u"./tank.fbi"},
        {u"/home/me/Unit\u00E9s/char.cfg", u"/home/me/Unit\u00E9s/char.fbi"},
        {u"", u".fbi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saveNameFor(c.path), c.saveName) << testing::PrintToString(c.path);
    }
}

// The rows left in the bytes decode to the rows readUnitBytes gives, and everything else is the same, also
// when the room of an earlier read is used again.
TEST(UnitFile, RowsLeftInTheBytesAreTheDecodedRows) {
    const std::string units[] = {
        "// made by hand\r\n[UNITINFO]\r\n\t{\r\n\tName=Tank;\r\n\tR\xC9sum\xE9=\x80;// note\r\n"
        "\t[SFXTypes]\r\n\t{\r\n\t\texplosion1=a=b;\r\n\t}\r\n\tno equals;\r\n\t}\r\n",
        "[unitinfo]\n{\nA=1;\n}\n}\n",
        "",
    };
    UnitFileBytes reused;
    for (const std::string& unit : units) {
        SCOPED_TRACE(unit);
        readUnitRowBytes(unit, reused);
        const UnitFileContent decoded = readUnitBytes(unit);
        EXPECT_TRUE(reused.content.rows.empty());
        std::vector<UnitRow> rows;
        for (const RowBytes& row : reused.rows)
            rows.push_back({decodeCodePage(row.name), decodeCodePage(row.value)});
        EXPECT_EQ(rows, decoded.rows);
        EXPECT_EQ(reused.content.places, decoded.places);
        EXPECT_EQ(reused.content.sections, decoded.sections);
        EXPECT_EQ(reused.content.unitHeader, decoded.unitHeader);
        EXPECT_EQ(reused.content.bracesPair, decoded.bracesPair);
        EXPECT_EQ(reused.content.fixedLayoutHoldsAll, decoded.fixedLayoutHoldsAll);
    }
}

} // namespace
} // namespace nirb::core
