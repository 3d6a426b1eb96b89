#include "core/tab_separated.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

TEST(TabSeparated, ReadsABlockAsSpreadsheetsCopyIt) {
    struct Case {
        const char* what;
        std::u16string text;
        CellGrid expected;
    };
    const Case cases[] = {
        {"nothing", u"", {}},
        {"one cell", u"5", {{u"5"}}},
        {"the last line break ends the row", u"5\n", {{u"5"}}},
        {"rows and columns, LF", u"1\t2\n3\t4\n", {{u"1", u"2"}, {u"3", u"4"}}},
        {"CR LF", u"1\t2\r\n3\t4\r\n", {{u"1", u"2"}, {u"3", u"4"}}},
        {"CR alone", u"1\r2", {{u"1"}, {u"2"}}},
        {"empty cells kept", u"\t2\t\n", {{u"", u"2", u""}}},
        {"an empty line is an empty row", u"1\n\n3", {{u"1"}, {u""}, {u"3"}}},
        {"blanks are part of a cell", u" 1.50 \tA B", {{u" 1.50 ", u"A B"}}},
        {"quoted TAB, line break and quote",
         u"\"a\tb\"\t\"c\nd\"\t\"say \"\"hi\"\"\"\n",
         {{u"a\tb", u"c\nd", u"say \"hi\""}}},
        {"a quote inside a cell is text", u"12\" gun\tx", {{u"12\" gun", u"x"}}},
        {"a quote not closed before a TAB is text", u"\"ab\"c\td", {{u"\"ab\"c", u"d"}}},
        {"a quote never closed is text", u"\"ab\t1", {{u"\"ab", u"1"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTabSeparated(c.text), c.expected) << c.what;
}

TEST(TabSeparated, WritesWhatReadsBackTheSame) {
    const CellGrid rows = {{u"armtank.fbi", u" 100 ", u""}, {u"a\tb", u"\"quoted", u"line\r\nbreak"}};
    const std::u16string text = writeTabSeparated(rows);
    EXPECT_EQ(text, u"armtank.fbi\t 100 \t\n\"a\tb\"\t\"\"\"quoted\"\t\"line\r\nbreak\"\n");
    EXPECT_EQ(readTabSeparated(text), rows);
}

} // namespace
} // namespace nirb::core
