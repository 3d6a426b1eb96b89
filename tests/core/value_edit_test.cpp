#include "core/value_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace nirb::core {
namespace {

// The cell after typed is applied to it, or "unchanged: <reason>", or "refused: <reason>" for a typed text
// that is no edit.
std::string outcome(std::u16string_view typed, std::u16string_view cell) {
    const auto edit = parseValueEdit(typed);
    if (const auto* error = std::get_if<ValueEditError>(&edit)) {
        switch (*error) {
        case ValueEditError::NotAnExpression:
            return "refused: not an expression";
        case ValueEditError::DivisionByZero:
            return "refused: division by zero";
        case ValueEditError::TooManyDigits:
            return "refused: too many digits";
        }
    }
    const auto applied = applyValueEdit(std::get<ValueEdit>(edit), cell);
    if (const auto* why = std::get_if<ValueNotChanged>(&applied))
        return *why == ValueNotChanged::NotANumber ? "unchanged: not a number" : "unchanged: too many digits";
    const std::u16string& value = std::get<EditedValue>(applied).text;
    return std::string(value.begin(), value.end()); // the cases below are ASCII
}

TEST(ValueEdit, EachFormKeepsTheCellsOwnForm) {
    struct Case {
        std::u16string typed, cell;
        std::string expected;
    };
    const Case cases[] = {
        // Set: a plain value, and a literal after "=".
        {u"1500", u"640", "1500"},
        {u"HEAVY_LASER", u"", "HEAVY_LASER"},
        {u"", u"640", ""},
        {u"=-5", u"640", "-5"},
        {u"=+5%", u"640", "+5%"},
        {u"==", u"1", "="}, // refused later, where every value is checked before it is written
        // Arithmetic on whole numbers stays whole; a half rounds away from zero.
        {u"*1.1", u"1500", "1650"},
        {u"*1.1", u"5", "6"},
        {u"*1.1", u"-5", "-6"},
        {u"+50", u"640", "690"},
        {u"-10", u"5", "-5"},
        {u"-10%", u"640", "576"},
        {u"+5%", u"25", "26"},
        {u"-5%", u"-25", "-24"},
        {u"/2", u"5", "3"},
        {u"/2", u"-5", "-3"},
        {u"/3", u"10", "3"},
        {u"*-1", u"7", "-7"},
        {u"/-2", u"7", "-4"},
        {u"* 2", u"7", "14"},
        {u" - 10 % ", u"100", "90"},
        {u"*0", u"-3", "0"},
        {u"-100%", u"-3", "0"},
        // k decimals stay k decimals, exactly as the decimal numbers they are.
        {u"*2", u"0.50", "1.00"},
        {u"*1.5", u"2.675", "4.0125"}, // decimals gained for the exact result
        {u"/2", u"0.05", "0.025"},
        {u"/3", u"1.0", "0.3333333"}, // six decimals gained at most, then rounded
        {u"+0.004", u"1.0", "1.004"},
        {u"+0.05", u"1.0", "1.05"},
        {u"-1.5", u"0.5", "-1.0"},
        {u"*1.1", u"0025", "28"},
        {u"*2", u"999999999999999999", "1999999999999999998"},
        // Blanks around the number stay.
        {u"*2", u" 640 ", " 1280 "},
        {u"+1", u"\t7", "\t8"},
        // Not a single number: left as it is.
        {u"*2", u"0 -1 0", "unchanged: not a number"},
        {u"*2", u"HEAVY_LASER", "unchanged: not a number"},
        {u"*2", u"", "unchanged: not a number"},
        // Every form of a number the checker takes, kept.
        {u"*2", u"1e3", "2e3"},
        {u"*1.1", u"2.5E-2", "2.75E-2"},
        {u"+1", u"1e3", "1e3"}, // 1.001e3 has no place in a whole mantissa
        {u"*2", u".5", "1.0"},
        {u"*1.1", u".64", ".704"},
        {u"+1", u"-.5", ".5"},
        {u"+1", u"-0.5", "0.5"},
        {u"*2", u"5.", "10."},
        {u"+1", u"+3", "+4"},
        {u"-4", u"+3", "-1"},
        {u"*2", u"+0", "+0"},
        {u"*+2", u"3", "6"},
        {u"+.5", u"1.5", "2.0"},
        {u"*1e1", u"7", "70"},
        {u"*5e-1", u"8", "4"},
        {u"+1", u"1e30", "unchanged: too many digits"},
        {u"*2", u"1234567890123456789", "unchanged: too many digits"},
        // Texts that begin with an operator but are no edit.
        {u"*", u"1", "refused: not an expression"},
        {u"-", u"1", "refused: not an expression"},
        {u"+5x", u"1", "refused: not an expression"},
        {u"*10%", u"1", "refused: not an expression"},
        {u"+-5", u"1", "refused: not an expression"},
        {u"++5", u"1", "refused: not an expression"},
        {u"+1e", u"1", "refused: not an expression"},
        {u"-5 5", u"1", "refused: not an expression"},
        {u"/0", u"1", "refused: division by zero"},
        {u"/0.00", u"1", "refused: division by zero"},
        {u"+1234567890123456789", u"1", "refused: too many digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()) + " on " +
                     std::string(c.cell.begin(), c.cell.end()));
        EXPECT_EQ(outcome(c.typed, c.cell), c.expected);
    }
}

TEST(ValueEdit, SaysHowFarRoundingToTheCellsFormMovedTheResult) {
    struct Case {
        std::u16string typed, cell;
        bool gainDecimals;
        std::string expected;
        Rounding rounding;
    };
    const Case cases[] = {
        {u"*1.1", u"100", false, "110", Rounding::Exact},
        {u"*1.1", u"2", false, "2", Rounding::ToNoChange},
        {u"*1.1", u"1", false, "1", Rounding::ToNoChange},
        {u"*1.1", u"0.001", false, "0.0011", Rounding::Exact},
        {u"*1.1", u"7", false, "8", Rounding::Far},       // 0.3 off a change of 0.7
        {u"*1.1", u"123", false, "135", Rounding::Close}, // 0.3 off a change of 12.3
        {u"/2", u"1", false, "1", Rounding::ToNoChange},
        {u"/3", u"1.0", false, "0.3333333", Rounding::Close},
        {u"*1.1", u"7", true, "7.7", Rounding::Exact},
        {u"/2", u"1", true, "0.5", Rounding::Exact},
        {u"/3", u"1", true, "0.333333", Rounding::Close},
        {u"+1", u"1e3", true, "1.001e3", Rounding::Exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()) + " on " +
                     std::string(c.cell.begin(), c.cell.end()) + (c.gainDecimals ? " gaining decimals" : ""));
        ValueEditOptions options;
        options.wholeNumbersGainDecimals = c.gainDecimals;
        const auto applied = applyValueEdit(std::get<ValueEdit>(parseValueEdit(c.typed)), c.cell, options);
        ASSERT_TRUE(std::holds_alternative<EditedValue>(applied));
        const EditedValue& value = std::get<EditedValue>(applied);
        EXPECT_EQ(std::string(value.text.begin(), value.text.end()), c.expected);
        EXPECT_EQ(value.rounding, c.rounding);
    }
}

} // namespace
} // namespace nirb::core
