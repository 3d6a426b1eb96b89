#include "balance/formula.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace nirb::balance {
namespace {

using core::UnitRow;
using core::UnitRowValues;

Formula compiled(std::u16string_view text) {
    auto result = Formula::compile(text);
    if (const FormulaError* error = std::get_if<FormulaError>(&result)) {
        ADD_FAILURE() << "does not parse at " << error->position << ": " << error->message;
        return std::get<Formula>(Formula::compile(u"0"));
    }
    return std::get<Formula>(std::move(result));
}

const std::vector<UnitRow> kTank = {
    {u"MaxDamage", u"1500"}, {u"BuildCostMetal", u" 300 "}, {u"Speed", u"2.5"},
    {u"Name", u"Tank"},      {u"FootprintX", u"+3"},        {u"TurnRate", u"1e2"},
};

TEST(FormulaTest, ReadsFieldsInAnyLetterCaseWithTheParsersFunctions) {
    struct Case {
        std::u16string formula;
        double value;
    };
    const std::vector<Case> cases = {
        {u"MaxDamage / BuildCostMetal * 100", 500},
        {u"maxdamage/BUILDCOSTMETAL*100", 500},
        {u"min(Speed, 3)", 2.5},
        {u"max(speed, 3)", 3},
        {u"FootprintX * 2 + TurnRate", 106},
        {u"Speed > 2 ? 1 : 0", 1},
        {u"sqrt(MaxDamage - 1275)", 15},
        {u"42", 42},
    };
    const UnitRowValues tank(kTank);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula.begin(), c.formula.end()));
        Formula formula = compiled(c.formula);
        const FormulaValue value = formula.evaluate(tank);
        EXPECT_EQ(value.gap, FormulaGap::None);
        ASSERT_TRUE(value.value.has_value());
        EXPECT_DOUBLE_EQ(*value.value, c.value);
    }
}

TEST(FormulaTest, NamesEachFieldOnceAsFirstWritten) {
    const Formula formula = compiled(u"MaxDamage + maxdamage * Speed - MAXDAMAGE");
    EXPECT_EQ(formula.fields(), (std::vector<std::u16string>{u"MaxDamage", u"Speed"}));
}

TEST(FormulaTest, AFormulaThatDoesNotParseSaysWhere) {
    struct Case {
        std::u16string formula;
        std::size_t position;
    };
    const std::vector<Case> cases = {
        {u"MaxDamage / ", 12},   // ends where a value is due
        {u"MaxDamage ** 2", 11}, // the second "*"
        {u"min(Speed, 3", 12},   // the bracket never closed
        {u"Speed + 3)", 9},      // one closed too many
        {u"Speed \u00D7 2", 6},  // a character no formula holds
        {u"  ", 0},
        {u"min(Speed, 3), MaxDamage", 13}, // two values where a cell shows one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula.begin(), c.formula.end()));
        const auto result = Formula::compile(c.formula);
        ASSERT_TRUE(std::holds_alternative<FormulaError>(result));
        const FormulaError& error = std::get<FormulaError>(result);
        EXPECT_EQ(error.position, c.position);
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(FormulaTest, AUnitWithoutANumberForAFieldHasNoValue) {
    struct Case {
        std::vector<UnitRow> rows;
        FormulaValue value;
    };
    const std::vector<Case> cases = {
        {{{u"MaxDamage", u"100"}}, {std::nullopt, FormulaGap::MissingField, u"BuildCostMetal"}},
        {{{u"maxdamage", u"many"}, {u"BuildCostMetal", u"10"}},
         {std::nullopt, FormulaGap::NotANumber, u"MaxDamage"}},
        {{{u"MaxDamage", u"100"}, {u"BuildCostMetal", u"0"}}, {std::nullopt, FormulaGap::NotFinite, {}}},
        {{{u"MaxDamage", u"100"}, {u"BuildCostMetal", u"10"}}, {1000, FormulaGap::None, {}}},
    };
    Formula formula = compiled(u"MaxDamage / BuildCostMetal * 100");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(formula.evaluate(UnitRowValues(cases[i].rows)), cases[i].value);
    }
}

} // namespace
} // namespace nirb::balance
