#include "core/field_changes.h"

#include "core/blanks.h"
#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

using Changes = std::vector<FieldChange>;

std::string fixtureBytes(const std::string& name) {
    const FileBytes file = readWholeFile(std::string(NIRB_TEST_DATA_DIR) + "/" + name);
    EXPECT_FALSE(file.error) << name << ": " << file.error.message();
    return file.bytes;
}

std::string applied(const std::string& source, const Changes& changes) {
    const std::optional<WrittenUnit> written = applyFieldChanges(source, changes);
    if (!written || !std::holds_alternative<std::string>(*written)) {
        ADD_FAILURE() << "no text written for " << testing::PrintToString(source);
        return {};
    }
    return std::get<std::string>(*written);
}

TEST(FieldChanges, SetsTheUnitsOwnRowOrAddsItsLine) {
    struct Case {
        const char* what;
        std::string source;
        Changes changes;
        std::string expected;
    };
    const Case cases[] = {
        {"CR LF, a note after the value",
         "[UNITINFO]\r\n{\r\n\tMaxDamage=640; // was 500\r\n}\r\n",
         {{u"MaxDamage", u"1280"}},
         "[UNITINFO]\r\n{\r\n\tMaxDamage=1280; // was 500\r\n}\r\n"},
        {"LF, another letter case and blanks",
         "[UNITINFO] {\n  maxdamage = 640 ;\n}",
         {{u" MaxDamage ", u" 1280 "}},
         "[UNITINFO] {\n  maxdamage = 1280 ;\n}"},
        {"a blank after \"=\", the value set as \"=0 -12 0\" sets it",
         "[UNITINFO]\r\n{\r\n\tField= 0 -10 0;\r\n}\r\n",
         {{u"Field", u"0 -12 0"}},
         "[UNITINFO]\r\n{\r\n\tField= 0 -12 0;\r\n}\r\n"},
        {"CR, no final line end",
         "[UNITINFO]\r{\r\tA=1;\r\tB=2;\r}",
         {{u"B", u"3"}},
         "[UNITINFO]\r{\r\tA=1;\r\tB=3;\r}"},
        {"a commented-out row is not the field",
         "[UNITINFO]\r\n{\r\n//\tCanFly=1;\r\n\tA=1;\r\n}\r\n",
         {{u"CanFly", u"0"}},
         "[UNITINFO]\r\n{\r\n//\tCanFly=1;\r\n\tA=1;\r\n\tCanFly=0;\r\n}\r\n"},
        {"the first of two rows of the name",
         "[UNITINFO]\n{\n\tA=1;\n\tA=2;\n}\n",
         {{u"a", u"9"}},
         "[UNITINFO]\n{\n\tA=9;\n\tA=2;\n}\n"},
        {"a sub-section's row is not the unit's",
         "[UNITINFO]\n{\n\tA=1;\n\t[customParams]\n\t{\n\t\tB=2;\n\t}\n}\n",
         {{u"B", u"5"}},
         "[UNITINFO]\n{\n\tA=1;\n\tB=5;\n\t[customParams]\n\t{\n\t\tB=2;\n\t}\n}\n"},
        {"a row after the unit's closing brace is not the unit's",
         "[UNITINFO]\n{\n\tA=1;\n}\n// B=2; note\n",
         {{u"// B", u"3"}},
         "[UNITINFO]\n{\n\tA=1;\n\t// B=3;\n}\n// B=2; note\n"},
        {"new lines after the last row of the unit's own level",
         "[UNITINFO]\r\n{\r\n  A=1;\r\n\t[SFXTypes]\r\n\t{\r\n\t\tx=1;\r\n\t}\r\n}",
         {{u"B", u"2"}, {u"C", u"3"}},
         "[UNITINFO]\r\n{\r\n  A=1;\r\n  B=2;\r\n  C=3;\r\n\t[SFXTypes]\r\n\t{\r\n\t\tx=1;\r\n\t}\r\n}"},
        {"after a last row without a line end", "A=1;", {{u"B", u"2"}}, "A=1;\r\nB=2;"},
        {"the later of two changes of one name",
         "[UNITINFO]\n{\n\tA=1;\n}\n",
         {{u"A", u"2"}, {u"B", u"x"}, {u"a", u"3"}, {u"b", u"y"}},
         "[UNITINFO]\n{\n\tA=3;\n\tb=y;\n}\n"},
        {"a unit without rows", "[UNITINFO]\n{\n}\n", {{u"A", u"1"}}, "[UNITINFO]\n{\n\tA=1;\n}\n"},
        {"`Name=A=B;` keeps its `=B;`",
         "[X]\n{\n\tName=A=B;\n}\n",
         {{u"Name", u"C"}},
         "[X]\n{\n\tName=C=B;\n}\n"},
        {"nothing to change", "[X]\n{\n\tA=1;\n}\n", {}, "[X]\n{\n\tA=1;\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applied(c.source, c.changes), c.expected);
    }
}

// Over every fixture: a field the unit has changes its one line, a field it lacks adds one line.
TEST(FieldChanges, OneChangedLinePerChangedValue) {
    const char* const fixtures[] = {"tank-crlf.fbi",   "scout-lf.fbi",     "forge-nested.fbi",
                                    "oddities.fbi",    "rows-only-lf.fbi", "rows-only-header.fbi",
                                    "rows-only-cr.fbi"};
    const auto lineCount = [](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            count += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        return count;
    };
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const std::string source = fixtureBytes(name);
        EXPECT_EQ(applied(source, {}), source);

        const std::string set = applied(source, {{u"UnitName", u"renamed"}});
        // The value between its blanks is replaced; the blanks stay.
        EXPECT_EQ(set.size(),
                  source.size() + 7 -
                      trimBlanks(std::u16string_view(readUnitBytes(source).rows[0].value)).size());
        EXPECT_EQ(lineCount(set), lineCount(source));
        const std::size_t from = set.find("renamed");
        ASSERT_NE(from, std::string::npos);
        EXPECT_EQ(set.substr(0, from), source.substr(0, from)) << "nothing changes before the value";

        const std::string added = applied(source, {{u"NoSuchField", u"1"}});
        const std::size_t at = added.find("NoSuchField=1;");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(readUnitBytes(added).rows.size(), readUnitBytes(source).rows.size() + 1);
        std::string without = added;
        // The new line and one line end: the new line's own, or the one before it after a last line.
        const std::size_t lineEnd = added.find_first_of("\r\n", at);
        const std::size_t lineBegin = added.find_last_of("\r\n", at) + 1;
        if (lineEnd == std::string::npos) {
            const std::size_t endBefore =
                lineBegin >= 2 && added.compare(lineBegin - 2, 2, "\r\n") == 0 ? 2 : 1;
            without.erase(lineBegin - endBefore);
        } else {
            const std::size_t endSize = added.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1;
            without.erase(lineBegin, lineEnd + endSize - lineBegin);
        }
        EXPECT_EQ(without, source);
    }
}

TEST(FieldChanges, RefusesWhatWouldNotReadBack) {
    const std::string source = "[UNITINFO]\n{\n\tA=1;\n}\n";
    struct Case {
        Changes changes;
        std::size_t change;
        UnwritableField::Reason reason;
        bool inName;
    };
    const Case cases[] = {
        {{{u"A", u"2"}, {u"B", u"x;y"}}, 1, UnwritableField::Reason::EndsValue, false},
        {{{u"A", u"\u4E2D"}}, 0, UnwritableField::Reason::NotInCodePage, false},
        {{{u"B", u"1"}, {u"C=D", u"1"}}, 1, UnwritableField::Reason::EndsValue, true},
    };
    for (const Case& c : cases) {
        const std::optional<WrittenUnit> written = applyFieldChanges(source, c.changes);
        ASSERT_TRUE(written && std::holds_alternative<UnwritableField>(*written));
        const UnwritableField bad = std::get<UnwritableField>(*written);
        EXPECT_EQ(bad.row, c.change);
        EXPECT_EQ(bad.reason, c.reason);
        EXPECT_EQ(bad.inName, c.inName);
    }
    // Rows, but none of the unit's own: a new field would land in a sub-section or outside the unit.
    EXPECT_FALSE(
        applyFieldChanges("[UNITINFO]\n{\n\t[customParams]\n\t{\n\t\tb=1;\n\t}\n}\n", {{u"A", u"1"}}));
}

} // namespace
} // namespace nirb::core
