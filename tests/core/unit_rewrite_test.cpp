#include "core/unit_rewrite.h"

#include "core/code_page.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

using Rows = std::vector<UnitRow>;

std::string fixtureBytes(const std::string& name) {
    const FileBytes file = readWholeFile(std::string(NIRB_TEST_DATA_DIR) + "/" + name);
    EXPECT_FALSE(file.error) << name << ": " << file.error.message();
    return file.bytes;
}

// The text written for source and rows, or the empty text with a failure when there is none.
std::string rewritten(const std::string& source, const Rows& rows) {
    const std::optional<WrittenUnit> written = rewriteUnitBytes(source, rows);
    if (!written || !std::holds_alternative<std::string>(*written)) {
        ADD_FAILURE() << "no text written for " << testing::PrintToString(source);
        return {};
    }
    return std::get<std::string>(*written);
}

// The lines of a text with their line ends, so that a changed line end shows as a changed line.
std::vector<std::string> linesWithEnds(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (text[i] == '\n' || text[i] == '\r') {
            const std::size_t end = i + (crlf ? 2 : 1);
            lines.push_back(text.substr(start, end - start));
            start = end;
            i = end - 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

const char* const kFixtures[] = {"tank-crlf.fbi", "scout-lf.fbi", "forge-nested.fbi", "oddities.fbi"};

TEST(UnitRewrite, UnchangedRowsGiveTheSameBytes) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string source = fixtureBytes(name);
        EXPECT_EQ(rewritten(source, readUnitBytes(source).rows), source);
    }
}

TEST(UnitRewrite, EachEditedValueChangesOnlyItsOwnLine) {
    for (const char* name : kFixtures) {
        const std::string source = fixtureBytes(name);
        const Rows rows = readUnitBytes(source).rows;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(std::string(name) + ", row " + std::to_string(k));
            Rows edited = rows;
            edited[k].value = u"N\u00E9w";
            const std::string written = rewritten(source, edited);
            EXPECT_EQ(readUnitBytes(written).rows, edited) << "the new value reads back";
            const std::vector<std::string> before = linesWithEnds(source), after = linesWithEnds(written);
            ASSERT_EQ(after.size(), before.size());
            int changed = 0;
            for (std::size_t i = 0; i < before.size(); ++i)
                changed += before[i] != after[i];
            EXPECT_EQ(changed, 1);
        }
    }
}

TEST(UnitRewrite, ReplacesTheValueWhereItStands) {
    struct Case {
        const char* what;
        std::string source;
        std::size_t row;
        std::u16string value;
        std::string expected;
    };
    const Case cases[] = {
        {"mixed line ends, a note after the value", "[UNITINFO]\r\n{\nA=1;\rB=2; // was 1\r\n}", 1, u"30",
         "[UNITINFO]\r\n{\nA=1;\rB=30; // was 1\r\n}"},
        {"CR only, no last line end", "[UNITINFO]\r{\r  A = 1 ;\r}", 0, u" 2", "[UNITINFO]\r{\r  A = 2;\r}"},
        {"text after the value's second \"=\"", "// x\n\tName=A=B;\n", 0, u"C", "// x\n\tName=C=B;\n"},
        {"an empty value filled", "// x\n\tName=;\n", 0, u"Tank", "// x\n\tName=Tank;\n"},
        {"a value emptied", "// x\n\tName=Tank; // y\n", 0, u"", "// x\n\tName=; // y\n"},
        {"a row line without \"=\"", "// x\n\t// Copyright 2004; all\n", 0, u"v",
         "// x\n\t// Copyright 2004; all=v;\n"},
        {"a value in the code page", "// x\nA=1;\n", 0, u"\u20AC\u00E9", "// x\nA=\x80\xE9;\n"},
        {"a row of a sub-section", "[UNITINFO]\n{\n\t[customParams]\n\t{\n\t\tfireproof=0;\n\t}\n}\n", 0,
         u"1", "[UNITINFO]\n{\n\t[customParams]\n\t{\n\t\tfireproof=1;\n\t}\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows rows = readUnitBytes(c.source).rows;
        rows[c.row].value = c.value;
        const std::string written = rewritten(c.source, rows);
        EXPECT_EQ(written, c.expected);
        EXPECT_EQ(readUnitBytes(written).rows, rows);
    }
}

TEST(UnitRewrite, NothingWhenTheRowsNoLongerMatchTheText) {
    const std::string source = "// x\r\n\tA=1;\r\n\tB=2;\r\n";
    const Rows rows = readUnitBytes(source).rows;
    const Rows cases[] = {
        {rows[0]},
        {rows[0], rows[1], {u"C", u"3"}},
        {rows[0], {u"b", u"2"}},
        {},
    };
    for (const Rows& changed : cases) {
        SCOPED_TRACE(changed.size());
        EXPECT_FALSE(rewriteUnitBytes(source, changed).has_value());
    }
}

TEST(UnitRewrite, RefusesAValueThatWouldNotReadBack) {
    using Reason = UnwritableField::Reason;
    struct Case {
        std::u16string value;
        Reason reason;
        char16_t character;
    };
    const Case cases[] = {
        {u"1;2", Reason::EndsValue, u';'},
        {u"a=b", Reason::EndsValue, u'='},
        {u"a\nb", Reason::EndsValue, u'\n'},
        {u"\u4E2D", Reason::NotInCodePage, u'\u4E2D'},
        {std::u16string(32767, u'x'), Reason::LineTooLong, 0},
    };
    const std::string source = "// x\n\tA=1;\n\tB=2;\n";
    for (const Case& c : cases) {
        Rows rows = readUnitBytes(source).rows;
        rows[1].value = c.value;
        const std::optional<WrittenUnit> written = rewriteUnitBytes(source, rows);
        ASSERT_TRUE(written && std::holds_alternative<UnwritableField>(*written));
        const UnwritableField bad = std::get<UnwritableField>(*written);
        EXPECT_EQ(bad.row, 1u);
        EXPECT_EQ(bad.reason, c.reason);
        EXPECT_EQ(bad.character, c.character);
    }
}

} // namespace
} // namespace nirb::core
