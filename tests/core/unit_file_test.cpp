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
void PrintTo(const DroppedContent& d, std::ostream* os) {
    *os << "{comments " << d.comments << ", sub-sections " << d.subSections << ", trailing texts "
        << d.trailingTexts << "}";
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
    EXPECT_EQ(fromBytes.dropped, content.dropped) << "read from bytes";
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
        DroppedContent dropped;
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
         {.comments = 0, .subSections = 0, .trailingTexts = 2}},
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
         {.comments = 1, .subSections = 0, .trailingTexts = 0}},
        {"forge-nested.fbi",
         {{u"UnitName", u"forge"},
          {u"Name", u"Forge"},
          {u"MaxDamage", u"5000"},
          {u"ExplodeAs", u"LARGE_BUILDINGEX"},
          {u"SelfDestructAs", u"LARGE_BUILDING"},
          {u"\texplosiongenerator0", u"custom:sparks"},
          {u"\tnotes", u"two levels deep"}},
         {.comments = 0, .subSections = 2, .trailingTexts = 0}},
        {"oddities.fbi",
         {{u"UnitName", u"odd"},
          {u"ShootMe", u"1"},
          {u"MaxDamage", u"100"},
          {u"MaxDamage", u"200"},
          {u"pieceTrailCEGTag ", u" \"RANDOM_FALL\""},
          {u"Note;", u""},
          {u"Category", u"NOTAIR NOTSUB "},
          {u"\tSide", u"ARM"}},
         {.comments = 1, .subSections = 0, .trailingTexts = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixtureBytes(c.file);
        const UnitFileContent content = readUnitBytes(bytes);
        EXPECT_EQ(readUnitText(decodeCodePage(bytes)).rows, content.rows) << "read as decoded text";
        EXPECT_EQ(content.rows, c.rows);
        EXPECT_EQ(content.dropped, c.dropped);
        EXPECT_TRUE(content.dropped.any());
    }
}

TEST(UnitFile, CountsWhatTheFixedLayoutDoesNotKeep) {
    struct Case {
        std::u16string text;
        DroppedContent dropped;
    };
    const Case cases[] = {
        {u"[UNITINFO]\r\n\t{\r\n\tA=1;\r\n\t}\r\n", {}},
        {u"\r\n  \r\n\t\r\n[UNITINFO]\r\n  {  \r\n}", {}},
        {u"[UNITINFO] {\n\tA=1;\n}", {}},
        {u"// made by hand\r\n[UNITINFO]\r\n", {.comments = 1}},
        {u"[UNITINFO]\r\n{\r\n\tCanMove=1\r\n\t// old=2\r\n}\r\n", {.comments = 2}},
        {u"[UNITINFO]\r\n{{\r\n} }\r\n", {.comments = 2}},
        {u"[UNITINFO]\r\n[SFXTypes]\r\n  [customParams] {\r\n", {.subSections = 2}},
        {u"[UNITINFO]\r\n\tA=1;\t \r\n\tB=2;;\r\n\tC=3; //was 2\r\n", {.trailingTexts = 2}},
        {u"\tA=1;B=2;\r\nrest", {.comments = 1, .trailingTexts = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const DroppedContent dropped = readBothWays(c.text).dropped;
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(dropped.any(), !(c.dropped == DroppedContent{}));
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
        EXPECT_EQ(content.dropped, DroppedContent{});
        const auto written = writeUnitBytes(content.rows);
        ASSERT_TRUE(std::holds_alternative<std::string>(written));
        EXPECT_EQ(std::get<std::string>(written), bytes);
    }
}

// What a save writes is read back as the same rows and keeps nothing the layout would drop again, except
// that a name holding ";" (oddities.fbi has "Note;") puts its "=" and value after that ";".
TEST(UnitFile, WrittenFixturesReadBackAsTheSameRows) {
    struct Case {
        std::string file;
        DroppedContent droppedAfterSave;
    };
    const Case cases[] = {
        {"tank-crlf.fbi", {}},
        {"scout-lf.fbi", {}},
        {"forge-nested.fbi", {}},
        {"oddities.fbi", {.trailingTexts = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Rows rows = readUnitBytes(fixtureBytes(c.file)).rows;
        const auto written = writeUnitBytes(rows);
        ASSERT_TRUE(std::holds_alternative<std::string>(written));
        const UnitFileContent reread = readUnitBytes(std::get<std::string>(written));
        EXPECT_EQ(reread.rows, rows);
        EXPECT_EQ(reread.dropped, c.droppedAfterSave);
    }
}

TEST(UnitFile, RefusesTheFirstRowTheCodePageCannotStore) {
    struct Case {
        Rows rows;
        std::size_t row;
        char16_t character;
    };
    const Case cases[] = {
        {{{u"Name", u"Tank"}, {u"Bad\u4E2D", u"x"}, {u"V", u"\u0100"}}, 1, u'\u4E2D'},
        {{{u"Name", u"Tank"}, {u"V", u"ok\u0100"}}, 1, u'\u0100'},
        {{{u"Cost", u"\u20AC"}, {u"Snow", u"\u2603"}}, 1, u'\u2603'},
        {{{u"\u0101", u"\u0102"}}, 0, u'\u0101'},
        {{{u"C1", u"\u0080"}}, 0, u'\u0080'},
    };
    for (const Case& c : cases) {
        const auto written = writeUnitBytes(c.rows);
        ASSERT_TRUE(std::holds_alternative<UnencodableField>(written));
        EXPECT_EQ(std::get<UnencodableField>(written).row, c.row);
        EXPECT_EQ(std::get<UnencodableField>(written).character, c.character);
    }
}

TEST(UnitFile, SaveNameReplacesTheExtensionOfTheFileName) {
    struct Case {
        std::u16string path, saveName;
    };
    const Case cases[] = {
        {u"land unit.cfg", u"land unit.fbi"},
        {u"MyAdvUnit.fbi", u"MyAdvUnit.fbi"},
        {u"/home/me/my.mods/tank.v2.FBI", u"/home/me/my.mods/tank.v2.fbi"},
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

} // namespace
} // namespace nirb::core
