#include "core/unit_rewrite.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/text_lines.h"
#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The rows read back from written are rows: the names as they stand, the values between their blanks, which
// belong to the line.
void expectReadsBack(const std::string& written, const Rows& rows) {
    const Rows readBack = readUnitBytes(written).rows;
    ASSERT_EQ(readBack.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(readBack[k].name, rows[k].name);
        EXPECT_EQ(trimBlanks(std::u16string_view(readBack[k].value)),
                  trimBlanks(std::u16string_view(rows[k].value)))
            << "row " << k;
    }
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

const char* const kFixtures[] = {"tank-crlf.fbi",   "scout-lf.fbi",     "forge-nested.fbi",
                                 "oddities.fbi",    "rows-only-lf.fbi", "rows-only-header.fbi",
                                 "rows-only-cr.fbi"};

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
            expectReadsBack(written, edited);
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
        {"CR only, no last line end", "[UNITINFO]\r{\r  A = 1 ;\r}", 0, u" 2", "[UNITINFO]\r{\r  A = 2 ;\r}"},
        // The blanks around a value stay where they stand, whatever blanks the new value has.
        {"a blank after \"=\"", "// x\n\tField= 0 -10 0;\n", 0, u"0 -12 0", "// x\n\tField= 0 -12 0;\n"},
        {"the same, typed with its blank", "// x\n\tField= 0 -10 0;\n", 0, u" 0 -12 0",
         "// x\n\tField= 0 -12 0;\n"},
        {"blanks on both sides", "// x\nA =\t 5 \t; // y\n", 0, u"6", "// x\nA =\t 6 \t; // y\n"},
        {"no blanks, the new value with some", "// x\nA=5;\n", 0, u"  6 ", "// x\nA=6;\n"},
        {"only blanks, filled after them", "// x\nA=  ;\n", 0, u"7", "// x\nA=  7;\n"},
        {"a value emptied between its blanks", "// x\nA= 5 ;\n", 0, u"", "// x\nA=  ;\n"},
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
        expectReadsBack(written, rows);
    }
}

TEST(UnitRewrite, AValueThatDiffersOnlyInItsBlanksLeavesTheFileAsItIs) {
    const std::string source = "[UNITINFO]\n{\n\tField= 0 -10 0;\n\tB=1 ;\n}\n";
    Rows rows = readUnitBytes(source).rows;
    rows[0].value = u"0 -10 0";
    rows[1].value = u" 1";
    EXPECT_EQ(rewritten(source, rows), source);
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

// ---- Rows added and removed ----

using Sourced = std::vector<SourcedRow>;

std::string rewrittenRows(const std::string& source, const Sourced& rows) {
    const std::optional<WrittenUnit> written = rewriteUnitRows(source, rows);
    if (!written || !std::holds_alternative<std::string>(*written)) {
        ADD_FAILURE() << "no text written for " << testing::PrintToString(source);
        return {};
    }
    return std::get<std::string>(*written);
}

// The rows as they read back from written text: an added row's name with the indentation of its line in
// front, less the one TAB the reader takes away.
Rows plainRows(const Sourced& rows) {
    Rows plain;
    for (const SourcedRow& row : rows)
        plain.push_back({row.name, row.value});
    return plain;
}

Sourced sourcedFixture(const std::string& source) {
    return sourcedRows(readUnitBytes(source).rows);
}

TEST(UnitRewriteRows, UnchangedRowsGiveTheSameBytes) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string source = fixtureBytes(name);
        EXPECT_EQ(rewrittenRows(source, sourcedFixture(source)), source);
    }
}

// Removing any one row of any fixture takes away exactly that row's line with its line end.
TEST(UnitRewriteRows, ARemovedRowTakesExactlyItsOwnLine) {
    for (const char* name : kFixtures) {
        const std::string source = fixtureBytes(name);
        const Sourced rows = sourcedFixture(source);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(std::string(name) + ", row " + std::to_string(k));
            Sourced edited = rows;
            edited.erase(edited.begin() + std::ptrdiff_t(k));
            const std::string written = rewrittenRows(source, edited);
            EXPECT_EQ(readUnitBytes(written).rows, plainRows(edited));
            std::vector<std::string> expected = linesWithEnds(source);
            std::size_t rowLine = 0;
            for (std::size_t seen = 0; rowLine < expected.size(); ++rowLine) {
                if (expected[rowLine].find(';') != std::string::npos && seen++ == k)
                    break;
            }
            expected.erase(expected.begin() + std::ptrdiff_t(rowLine));
            EXPECT_EQ(linesWithEnds(written), expected);
        }
    }
}

// Adding a row after any one row of any fixture adds exactly one line after that row's line, with its
// indentation and line end; the rows read back in the order asked for.
TEST(UnitRewriteRows, AnAddedRowIsOneNewLineAfterTheRowBefore) {
    for (const char* name : kFixtures) {
        const std::string source = fixtureBytes(name);
        const Sourced rows = sourcedFixture(source);
        for (std::size_t k = 0; k <= rows.size(); ++k) {
            SCOPED_TRACE(std::string(name) + ", after row " + std::to_string(k) + " of the rows before");
            Sourced edited = rows;
            edited.insert(edited.begin() + std::ptrdiff_t(k), SourcedRow{u"CanFly", u"1", std::nullopt});
            const std::string written = rewrittenRows(source, edited);

            const std::vector<std::string> before = linesWithEnds(source), after = linesWithEnds(written);
            ASSERT_EQ(after.size(), before.size() + 1);
            // The line of the row before (or of the first row, for a row added in front of them all).
            std::size_t rowLine = 0;
            for (std::size_t seen = 0; rowLine < before.size(); ++rowLine) {
                if (before[rowLine].find(';') != std::string::npos && seen++ == (k == 0 ? 0 : k - 1))
                    break;
            }
            const std::size_t at = k == 0 ? rowLine : rowLine + 1;
            const std::string& neighbour = before[rowLine];
            const std::string indentation = neighbour.substr(0, neighbour.find_first_not_of(" \t"));
            const std::string neighbourEnd = neighbour.substr(neighbour.find_last_not_of("\r\n") + 1);
            std::vector<std::string> expected = before;
            if (neighbourEnd.empty() && k > 0) {
                // After a last line without a line end: that line gets the file's, and the new one none.
                const std::string firstEnd = linesWithEnds(source).front();
                expected[rowLine] += firstEnd.substr(firstEnd.find_last_not_of("\r\n") + 1);
                expected.insert(expected.begin() + std::ptrdiff_t(at), indentation + "CanFly=1;");
            } else {
                const std::string end = neighbourEnd.empty()
                                            ? linesWithEnds(source).front().substr(
                                                  linesWithEnds(source).front().find_last_not_of("\r\n") + 1)
                                            : neighbourEnd;
                expected.insert(expected.begin() + std::ptrdiff_t(at), indentation + "CanFly=1;" + end);
            }
            EXPECT_EQ(after, expected);

            Rows readBack = plainRows(edited);
            // Only a single leading TAB is not part of a name as the reader sees it.
            readBack[k].name = std::u16string(indentation.begin() + (indentation.starts_with('\t') ? 1 : 0),
                                              indentation.end()) +
                               readBack[k].name;
            EXPECT_EQ(readUnitBytes(written).rows, readBack);
        }
    }
}

TEST(UnitRewriteRows, AddsAndRemovesWhereTheRowsStand) {
    // Each case: the rows of the source, with those named in `drop` removed and (name, value, after row
    // index of the rows read, or -1 for in front) added, in that order.
    struct Added {
        std::u16string name;
        int after;
    };
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::size_t> drop;
        std::vector<Added> added;
        std::string expected;
    };
    const Case cases[] = {
        {"a note after the \";\" goes with its line",
         "[U]\r\n{\r\n\tA=1; // note\r\n\tB=2;\r\n}\r\n",
         {0},
         {},
         "[U]\r\n{\r\n\tB=2;\r\n}\r\n"},
        {"CR line ends", "[U]\r{\r\tA=1;\r\tB=2;\r}", {1}, {{u"C", 0}}, "[U]\r{\r\tA=1;\r\tC=;\r}"},
        {"several added in a row follow one another",
         "[U]\n{\n  A=1;\n}\n",
         {},
         {{u"B", 0}, {u"C", 0}},
         "[U]\n{\n  A=1;\n  B=;\n  C=;\n}\n"},
        {"in front of every row, with the first row line's indentation",
         "[U]\n{\n\t\tA=1;\n\tB=2;\n}\n",
         {},
         {{u"Z", -1}},
         "[U]\n{\n\t\tZ=;\n\t\tA=1;\n\tB=2;\n}\n"},
        {"in front of a first row that is removed",
         "[U]\n{\n\tA=1;\n\tB=2;\n}\n",
         {0},
         {{u"Z", -1}},
         "[U]\n{\n\tZ=;\n\tB=2;\n}\n"},
        {"after the last line without a line end",
         "// x\r\nA=1;",
         {},
         {{u"B", 0}, {u"C", 0}},
         "// x\r\nA=1;\r\nB=;\r\nC=;"},
        {"in front of a last line without a line end", "// x\nA=1;", {}, {{u"B", -1}}, "// x\nB=;\nA=1;"},
        {"a file of one line", "A=1;", {}, {{u"B", 0}}, "A=1;\r\nB=;"},
        {"removing the last line without a line end", "// x\nA=1;\nB=2;", {1}, {}, "// x\nA=1;\n"},
        {"the line ends of each line kept",
         "[U]\r\n{\nA=1;\rB=2;\r\n}",
         {},
         {{u"X", 0}, {u"Y", 1}},
         "[U]\r\n{\nA=1;\rX=;\rB=2;\r\nY=;\r\n}"},
        {"in a sub-section after a row of it",
         "[U]\n{\n\tA=1;\n\t[customParams]\n\t{\n\t\tb=2;\n\t}\n}\n",
         {},
         {{u"c", 1}},
         "[U]\n{\n\tA=1;\n\t[customParams]\n\t{\n\t\tb=2;\n\t\tc=;\n\t}\n}\n"},
        {"every row removed", "[U]\n{\n\tA=1;\n\tB=2; // n\n}\n", {0, 1}, {}, "[U]\n{\n}\n"},
        {"into a unit without rows",
         "[U]\r\n  {\r\n  }\r\n",
         {},
         {{u"A", -1}},
         "[U]\r\n  {\r\n  \tA=;\r\n  }\r\n"},
        {"into a file without braces or rows", "// only\n", {}, {{u"A", -1}}, "// only\nA=;\n"},
        {"into an empty file", "", {}, {{u"A", -1}, {u"B", -1}}, "A=;\r\nB=;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sourced read = sourcedFixture(c.source);
        Sourced rows;
        auto addAfter = [&](int after) {
            for (const Added& a : c.added)
                if (a.after == after)
                    rows.push_back({a.name, u"", std::nullopt});
        };
        addAfter(-1);
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (std::find(c.drop.begin(), c.drop.end(), i) == c.drop.end())
                rows.push_back(read[i]);
            addAfter(int(i));
        }
        const std::string written = rewrittenRows(c.source, rows);
        EXPECT_EQ(written, c.expected);
    }
}

TEST(UnitRewriteRows, ChangedValuesAndAddedRowsTogether) {
    const std::string source = "[U]\r\n{\r\n\tA=1;\r\n\tName=X=Y; // n\r\n\tB=2;\r\n}";
    Sourced rows = sourcedFixture(source);
    rows[1].value = u"Tank";
    rows.erase(rows.begin() + 2);
    rows.push_back({u"CanFly", u"1", std::nullopt});
    EXPECT_EQ(rewrittenRows(source, rows), "[U]\r\n{\r\n\tA=1;\r\n\tName=Tank=Y; // n\r\n\tCanFly=1;\r\n}");
}

TEST(UnitRewriteRows, NothingWhenTheKeptRowsAreNotTheFilesInItsOrder) {
    const std::string source = "// x\r\n\tA=1;\r\n\tB=2;\r\n\tC=3;\r\n";
    const Sourced rows = sourcedFixture(source);
    const SourcedRow added{u"N", u"", std::nullopt};
    const Sourced cases[] = {
        {rows[1], rows[0], rows[2]},        {rows[0], rows[2], rows[1]}, {rows[0], rows[0], rows[1], rows[2]},
        {rows[0], added, rows[2], rows[1]}, {rows[0], {u"B", u"2", 7}},  {rows[0], {u"b", u"2", 1}},
    };
    for (const Sourced& changed : cases) {
        SCOPED_TRACE(changed.size());
        EXPECT_FALSE(rewriteUnitRows(source, changed).has_value());
    }
}

TEST(UnitRewriteRows, RefusesAnAddedRowThatWouldNotReadBack) {
    using Reason = UnwritableField::Reason;
    struct Case {
        std::u16string name, value;
        Reason reason;
        char16_t character;
        bool inName;
    };
    const Case cases[] = {
        {u"A;B", u"1", Reason::EndsValue, u';', true},
        {u"A=B", u"1", Reason::EndsValue, u'=', true},
        {u"A\rB", u"1", Reason::EndsValue, u'\r', true},
        {u"\u4E2D", u"1", Reason::NotInCodePage, u'\u4E2D', true},
        {u"A", u"1;", Reason::EndsValue, u';', false},
        {u"A", u"\u4E2D", Reason::NotInCodePage, u'\u4E2D', false},
        {u"A", std::u16string(32764, u'x'), Reason::LineTooLong, 0, false}, // TAB A = value ; is 32,768
    };
    const std::string source = "// x\n\tA=1;\n\tB=2;\n";
    for (const Case& c : cases) {
        Sourced rows = sourcedFixture(source);
        rows.insert(rows.begin() + 1, SourcedRow{c.name, c.value, std::nullopt});
        const std::optional<WrittenUnit> written = rewriteUnitRows(source, rows);
        ASSERT_TRUE(written && std::holds_alternative<UnwritableField>(*written));
        const UnwritableField bad = std::get<UnwritableField>(*written);
        EXPECT_EQ(bad.row, 1u);
        EXPECT_EQ(bad.reason, c.reason);
        EXPECT_EQ(bad.character, c.character);
        EXPECT_EQ(bad.inName, c.inName);
    }
}

} // namespace
} // namespace nirb::core

namespace nirb::core {
namespace {

// The source's rows as the editor hands them out: kept rows with their level, and one row put in at `at`.
std::string withRowAdded(const std::string& source, const std::vector<std::size_t>& levels, std::size_t at,
                         const SourcedRowText& added, std::optional<std::size_t> removed = std::nullopt) {
    const UnitFileContent content = readUnitBytes(source);
    std::vector<SourcedRowText> rows;
    for (std::size_t k = 0; k < content.rows.size(); ++k) {
        if (k == at)
            rows.push_back(added);
        if (k != removed)
            rows.push_back({content.rows[k].name, content.rows[k].value, k, levels.at(k)});
    }
    if (at >= content.rows.size())
        rows.push_back(added);
    const std::optional<WrittenUnit> written =
        rewriteUnitRows(source, rows.size(), [&](std::size_t row) { return rows[row]; });
    if (!written || !std::holds_alternative<std::string>(*written)) {
        ADD_FAILURE() << "nothing written";
        return {};
    }
    return std::get<std::string>(*written);
}

// A row added after the last row of a sub-section goes into its own section: after the closing line of the
// sections it is not in, or after the opening line of its own, never into a deeper one.
TEST(UnitRewriteSections, AnAddedRowGoesIntoItsOwnSection) {
    const std::string sub = "[UNITINFO]\n{\n\tA=1;\n\t[SFX]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t}\n\tB=2;\n}\n";
    const std::vector<std::size_t> subLevels{0, 1, 1, 0};
    const std::string nested = "[U]\n{\n\t[a]\n\t{\n\t\t[b]\n\t\t{\n\t\t\tz=1;\n\t\t}\n\t}\n}\n";
    const std::string empty = "[U]\n{\n\tA=1;\n\t[c]\n\t{\n\t}\n\tB=2;\n}\n";
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::size_t> levels;
        std::size_t at;
        std::size_t level;
        std::string expected;
        std::optional<std::size_t> removed = std::nullopt;
    };
    const Case cases[] = {
        {"the unit's own after the sub-section's last row", sub, subLevels, 3, 0,
         "[UNITINFO]\n{\n\tA=1;\n\t[SFX]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t}\n\tN=;\n\tB=2;\n}\n"},
        {"the unit's own, the sub-section's last row taken away", sub, subLevels, 3, 0,
         "[UNITINFO]\n{\n\tA=1;\n\t[SFX]\n\t{\n\t\tx=1;\n\t}\n\tN=;\n\tB=2;\n}\n", 2},
        {"the sub-section's own after its last row", sub, subLevels, 3, 1,
         "[UNITINFO]\n{\n\tA=1;\n\t[SFX]\n\t{\n\t\tx=1;\n\t\ty=2;\n\t\tN=;\n\t}\n\tB=2;\n}\n"},
        {"the unit's last, after a sub-section",
         "[U]\n{\n\tA=1;\n\t[SFX]\n\t{\n\t\tx=1;\n\t}\n}\n",
         {0, 1},
         2,
         0,
         "[U]\n{\n\tA=1;\n\t[SFX]\n\t{\n\t\tx=1;\n\t}\n\tN=;\n}\n"},
        {"the sub-section's first, after the unit's row", sub, subLevels, 1, 1,
         "[UNITINFO]\n{\n\tA=1;\n\t[SFX]\n\t{\n\t\tN=;\n\t\tx=1;\n\t\ty=2;\n\t}\n\tB=2;\n}\n"},
        {"two levels out",
         nested,
         {2},
         1,
         0,
         "[U]\n{\n\t[a]\n\t{\n\t\t[b]\n\t\t{\n\t\t\tz=1;\n\t\t}\n\t}\n\tN=;\n}\n"},
        {"one level out",
         nested,
         {2},
         1,
         1,
         "[U]\n{\n\t[a]\n\t{\n\t\t[b]\n\t\t{\n\t\t\tz=1;\n\t\t}\n\t\tN=;\n\t}\n}\n"},
        {"into a sub-section without rows",
         empty,
         {0, 0},
         1,
         1,
         "[U]\n{\n\tA=1;\n\t[c]\n\t{\n\t\tN=;\n\t}\n\tB=2;\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withRowAdded(c.source, c.levels, c.at, {u"N", u"", std::nullopt, c.level}, c.removed),
                  c.expected);
    }
}

// A row put back with the line it kept is written as that line, value put in where it differs.
TEST(UnitRewriteSections, APutBackRowIsItsOwnLine) {
    const std::string file = "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\t[SFXTypes]\r\n\t{\r\n\t\tx=1;\r\n\t}\r\n  "
                             "  RadarDistance= 500; //far\n}\r\n";
    const std::string line = "    RadarDistance= 500; //far";
    const std::vector<std::size_t> levels{0, 1, 0};
    EXPECT_EQ(withRowAdded(file, levels, 2, {u"    RadarDistance", u" 500", std::nullopt, 0, line, "\n"}, 2),
              file);
    std::string changed = file;
    changed.replace(changed.find("500"), 3, "700");
    EXPECT_EQ(withRowAdded(file, levels, 2, {u"    RadarDistance", u"700", std::nullopt, 0, line, "\n"}, 2),
              changed);
    // Its value is checked as any value is.
    const UnitFileContent content = readUnitBytes(file);
    std::vector<SourcedRowText> rows{{content.rows[0].name, content.rows[0].value, 0, 0},
                                     {content.rows[1].name, content.rows[1].value, 1, 1},
                                     {u"    RadarDistance", u"7;0", std::nullopt, 0, line, "\n"}};
    const std::optional<WrittenUnit> written =
        rewriteUnitRows(file, rows.size(), [&](std::size_t row) { return rows[row]; });
    ASSERT_TRUE(written && std::holds_alternative<UnwritableField>(*written));
    EXPECT_EQ(std::get<UnwritableField>(*written).row, 2u);
}

} // namespace
} // namespace nirb::core
