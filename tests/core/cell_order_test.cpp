/*
 * Tests compareCells, a std::weak_ordering over cell texts used for sorting. Cells that read as
 * numbers come first, ordered by value; texts follow, compared by characters in any letter case;
 * empty and blank cells come last. Whether a text counts as a number must agree with isNumber, the
 * checker's reading, so findNumberText is compared with it over a set of valid and invalid forms.
 */
#include "core/cell_order.h"
#include "core/number_text.h"
#include "core/value_kind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

TEST(CellOrder, NumbersAsNumbersThenTextsThenEmpty) {
    std::vector<std::u16string> cells = {u"",       u"100", u"Tank", u"9",     u"  ",   u"-5",  u"10",
                                         u"0 -1 0", u"0.5", u"ARM",  u"-0.25", u"10.0", u"arm", u"1e3"};
    // stable_sort keeps equivalent cells in their input order. "10" stays before "10.0", "ARM"
    // stays before "arm", and "" stays before "  ". "0 -1 0" is not a number, so it sorts among
    // the texts, ahead of "ARM".
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return compareCells(a, b) < 0; });
    // 1e3 is a number, as the checker reads it.
    const std::vector<std::u16string> expected = {u"-5",  u"-0.25",  u"0.5", u"9",   u"10",   u"10.0", u"100",
                                                  u"1e3", u"0 -1 0", u"ARM", u"arm", u"Tank", u"",     u"  "};
    EXPECT_EQ(cells, expected);
}

TEST(CellOrder, ComparesPairs) {
    struct Case {
        std::u16string a, b;
        std::weak_ordering expected;
    };
    // Equal values in different spellings are equivalent, and numbers sort below texts, which sort
    // below empty cells. The two 30-digit values differ only in their last digit and must still
    // order correctly. A blank cell and an empty cell are equivalent.
    const Case cases[] = {
        {u"9", u"10", std::weak_ordering::less},
        {u"10", u"100", std::weak_ordering::less},
        {u"010", u"10.000", std::weak_ordering::equivalent},
        {u"-0", u"0.0", std::weak_ordering::equivalent},
        {u"-10", u"-9", std::weak_ordering::less},
        {u"1.25", u"1.3", std::weak_ordering::less},
        {u"123456789012345678901234567890", u"123456789012345678901234567891", std::weak_ordering::less},
        {u" 7 ", u"7", std::weak_ordering::equivalent},
        // Every form the checker reads is a number.
        {u".5", u"0.5", std::weak_ordering::equivalent},
        {u"+3", u"3", std::weak_ordering::equivalent},
        {u"5.", u"5", std::weak_ordering::equivalent},
        {u"1e3", u"1000", std::weak_ordering::equivalent},
        {u"1e3", u"999", std::weak_ordering::greater},
        {u"2.5E-2", u"0.025", std::weak_ordering::equivalent},
        {u"0.0025e1", u".025", std::weak_ordering::equivalent},
        {u"-1e3", u"-999", std::weak_ordering::less},
        {u"1e999999999999", u"9e99", std::weak_ordering::greater},
        {u"0e5", u"0", std::weak_ordering::equivalent},
        {u".5", u"Z", std::weak_ordering::less},
        {u"99999", u"A", std::weak_ordering::less},
        {u"weapon2", u"WEAPON10", std::weak_ordering::greater}, // texts go by their characters
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", std::weak_ordering::equivalent},
        {u"\u0178ves", u" \u00FFVES\t", std::weak_ordering::equivalent}, // as names are the same name
        {u"z", u"", std::weak_ordering::less},
        {u"", u"\t", std::weak_ordering::equivalent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " : " + std::string(c.b.begin(), c.b.end()));
        EXPECT_TRUE(compareCells(c.a, c.b) == c.expected);
        // 0 <=> c.expected reverses the expected ordering, so each pair is also checked with its
        // operands swapped.
        EXPECT_TRUE(compareCells(c.b, c.a) == 0 <=> c.expected) << "the other way round";
    }
}

TEST(CellOrder, ReadsAsNumbersWhatTheCheckerReadsAsNumbers) {
    // Mixes forms that are numbers with forms that are not; the test only asks that both functions
    // agree on each one.
    for (const std::u16string text :
         {u"1", u"-1", u"+1", u".5",  u"5.",    u"-.5", u"1e3", u"1E+3", u"2.5e-2", u".",   u"+",
          u"-", u"e3", u"1e", u"1e+", u"1.2.3", u"1 2", u"--1", u"0x10", u"1,5",    u"+.e1"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(findNumberText(text).has_value(), isNumber(text));
    }
}

} // namespace
} // namespace nirb::core
