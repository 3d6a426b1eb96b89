#pragma once

#include "core/unit_values.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nirb::core {

// A test of one field's value, typed as `MaxDamage>1000`, `Category~SHIP` or `Side=ARM`.
struct FieldCondition {
    enum class Test {
        Less,           // <   numbers only
        LessOrEqual,    // <=
        Greater,        // >
        GreaterOrEqual, // >=
        Equal,    // =   the same text in any letter case, or the same number in any form ("5" and "5.0")
        Contains, // ~   the value holds the text in any letter case
    };
    std::u16string field; // without blanks around it, in small letters (foldedName)
    Test test = Test::Equal;
    std::u16string operand;       // in small letters, as typed otherwise (quotes taken away)
    std::optional<double> number; // the operand's number, when it is one (always, for the ordering tests)

    bool operator==(const FieldCondition&) const = default;
};

// What a filter box holds, taken apart: words separated by blanks, each of which must hold for a unit.
struct UnitFilter {
    // Plain words in small letters: each stands in the unit's file name, its Name or its Description.
    std::vector<std::u16string> words;
    std::vector<FieldCondition> conditions;

    bool empty() const { return words.empty() && conditions.empty(); }
    bool operator==(const UnitFilter&) const = default;
};

// Why a filter text is no filter, and where: the text's characters [position, position + length).
struct FilterError {
    enum class Reason {
        NoField,       // an operator with no field name before it: `>5`
        NoValue,       // an operator with nothing after it: `MaxDamage>`
        NotANumber,    // <, <=, > or >= against something that is no number: `MaxDamage>high`
        UnclosedQuote, // a `"` that is not closed
    };
    Reason reason = Reason::NoField;
    std::size_t position = 0;
    std::size_t length = 0;

    bool operator==(const FilterError&) const = default;
};

// Takes a filter text apart. Words are separated by spaces and TABs; a word holding <, <=, >, >=, = or ~ is a
// condition on the field named before the operator. Text between double quotes is taken as it stands,
// blanks and operators included (`Name="Heavy Tank"`), without the quotes.
std::variant<UnitFilter, FilterError> parseUnitFilter(std::u16string_view text);

// Whether the unit's value of the condition's field passes it; a unit without the field never does, nor does
// a value that is no number for an ordering test.
bool conditionHolds(const FieldCondition& condition, const UnitValues& values);

// Whether a unit passes every word and condition of filter. fileName: the unit's file name as listed.
bool filterAccepts(const UnitFilter& filter, std::u16string_view fileName, const UnitValues& values);

// Whether text holds part in any letter case; part must be in small letters already.
bool containsFolded(std::u16string_view text, std::u16string_view foldedPart);

} // namespace nirb::core
