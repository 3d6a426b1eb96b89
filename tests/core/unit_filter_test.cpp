#include "core/unit_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nirb::core {
namespace {

std::string utf8(std::u16string_view text) {
    return std::string(text.begin(), text.end()); // the tests' texts are ASCII
}

UnitFilter parsed(std::u16string_view text) {
    auto result = parseUnitFilter(text);
    if (const auto* error = std::get_if<FilterError>(&result)) {
        ADD_FAILURE() << utf8(text) << ": no filter, error at " << error->position;
        return {};
    }
    return std::get<UnitFilter>(result);
}

struct FixtureUnit {
    std::u16string file;
    std::vector<UnitRow> rows;
};

// Four units with the fields the filter is asked about; the values keep the blanks and forms files write.
const std::vector<FixtureUnit>& fixture() {
    static const std::vector<FixtureUnit> units = {
        {u"armtank.fbi",
         {{u"Name", u"Bulldog"},
          {u"Description", u"Heavy Assault Tank"},
          {u"MaxDamage", u" 1500 "},
          {u"Category", u"ARM TANK"},
          {u"Side", u"ARM"}}},
        {u"corship.fbi",
         {{u"name", u"Enforcer"},
          {u"description", u"Destroyer"},
          {u"maxdamage", u"1e3"},
          {u"category", u"CORE SHIP NOTAIR"},
          {u"side", u"core"}}},
        {u"armflea.fbi",
         {{u"Name", u"Flea"},
          {u"Description", u"Fast Scout"},
          {u"MaxDamage", u"50.0"},
          {u"Category", u"ARM KBOT"},
          {u"Side", u"Arm"}}},
        // No MaxDamage at all, and a Side that is no word of the others.
        {u"odd.fbi", {{u"Name", u"Oddity"}, {u"Description", u"ship-like thing"}, {u"Side", u"ARMADA"}}},
    };
    return units;
}

std::vector<std::string> accepted(const UnitFilter& filter) {
    std::vector<std::string> files;
    for (const FixtureUnit& unit : fixture()) {
        const UnitRowValues values(unit.rows);
        if (filterAccepts(filter, unit.file, values))
            files.push_back(utf8(unit.file));
    }
    return files;
}

TEST(UnitFilter, NarrowsTheUnitsByWordsAndConditions) {
    using Files = std::vector<std::string>;
    struct Case {
        std::u16string text;
        Files expected;
    };
    const Case cases[] = {
        {u"", {"armtank.fbi", "corship.fbi", "armflea.fbi", "odd.fbi"}},
        // Plain words: the file name, Name or Description, any letter case.
        {u"arm", {"armtank.fbi", "armflea.fbi"}},
        {u"ENFORCER", {"corship.fbi"}},
        {u"scout", {"armflea.fbi"}},
        {u"heavy tank", {"armtank.fbi"}},
        {u"heavy scout", {}},
        // Numbers compared as numbers, in any form; a unit without the field never passes.
        {u"MaxDamage>1000", {"armtank.fbi"}},
        {u"MaxDamage>=1000", {"armtank.fbi", "corship.fbi"}},
        {u"MaxDamage<=50", {"armflea.fbi"}},
        {u"maxdamage<1000", {"armflea.fbi"}},
        {u"MaxDamage=1000", {"corship.fbi"}},
        {u"MaxDamage=50", {"armflea.fbi"}},
        // Contains and equals, any letter case, blanks around the value ignored.
        {u"Category~SHIP", {"corship.fbi"}},
        {u"category~arm", {"armtank.fbi", "armflea.fbi"}},
        {u"Side=ARM", {"armtank.fbi", "armflea.fbi"}},
        {u"Side~arm", {"armtank.fbi", "armflea.fbi", "odd.fbi"}},
        {u"Description~ship", {"odd.fbi"}},
        // Several words all hold.
        {u"Side=ARM MaxDamage>100", {"armtank.fbi"}},
        {u"arm MaxDamage<100", {"armflea.fbi"}},
        {u"Side=core Category~TANK", {}},
        // Quotes keep blanks and operators as text.
        {u"Description=\"Heavy Assault Tank\"", {"armtank.fbi"}},
        {u"\"ship-like\"", {"odd.fbi"}},
        {u"Name=\"a>b\"", {}},
        // A field no unit has passes none.
        {u"Speed>0", {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(accepted(parsed(test.text)), test.expected) << utf8(test.text);
}

TEST(UnitFilter, TakesTheTextApartIntoTypedConditions) {
    // Blanks separate words: "MaxDamage", ">=" and "5" are three, and the operator alone has no field.
    EXPECT_EQ(std::get<FilterError>(parseUnitFilter(u"MaxDamage >= 5")),
              (FilterError{FilterError::Reason::NoField, 10, 2}));

    const UnitFilter two = parsed(u"Tank  Weapon1~\"Laser Gun\" BuildCostMetal<=.5");
    EXPECT_EQ(two.words, std::vector<std::u16string>{u"tank"});
    ASSERT_EQ(two.conditions.size(), 2u);
    EXPECT_EQ(two.conditions[0],
              (FieldCondition{u"weapon1", FieldCondition::Test::Contains, u"laser gun", std::nullopt}));
    EXPECT_EQ(two.conditions[1],
              (FieldCondition{u"buildcostmetal", FieldCondition::Test::LessOrEqual, u".5", 0.5}));
}

TEST(UnitFilter, MalformedConditionsSayWhatAndWhere) {
    using Reason = FilterError::Reason;
    struct Case {
        std::u16string text;
        FilterError expected;
    };
    const Case cases[] = {
        {u">5", {Reason::NoField, 0, 1}},
        {u"tank <=5", {Reason::NoField, 5, 2}},
        {u"MaxDamage>", {Reason::NoValue, 0, 10}},
        {u"arm Side=", {Reason::NoValue, 4, 5}},
        {u"MaxDamage>high", {Reason::NotANumber, 10, 4}},
        {u"Name=\"open", {Reason::UnclosedQuote, 5, 5}},
    };
    for (const Case& test : cases) {
        const auto result = parseUnitFilter(test.text);
        ASSERT_TRUE(std::holds_alternative<FilterError>(result)) << utf8(test.text);
        EXPECT_EQ(std::get<FilterError>(result), test.expected) << utf8(test.text);
    }
}

TEST(UnitFilter, FindsAPartInAnyLetterCase) {
    EXPECT_TRUE(containsFolded(u"CORE SHIP", u"ship"));
    EXPECT_TRUE(containsFolded(u"\u00C9lite", u"\u00E9l"));
    EXPECT_TRUE(containsFolded(u"x", u""));
    EXPECT_FALSE(containsFolded(u"sh", u"ship"));
    EXPECT_FALSE(containsFolded(u"CORE SHIP", u"hips"));
}

} // namespace
} // namespace nirb::core
