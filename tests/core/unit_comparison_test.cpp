#include "core/unit_comparison.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

TEST(UnitComparison, FieldsOfUnitsInTheOrderTheyFirstAppear) {
    const std::string tank = "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tMaxDamage=100;\r\n\t//Weapon2=GUN;\r\n"
                             "\t[customParams]\r\n\t{\r\n\t\tHidden=1;\r\n\t}\r\n\tSpeed = 2 ;\r\n}\r\n"
                             "After=1;\r\n";
    const std::string ship =
        "[UNITINFO]\n{\n  name=Ship;\n  FloatDepth=5;\n  maxdamage=300;\n  weapon2=GUN;\n}\n";
    EXPECT_EQ(fieldsOfUnits({tank, ship}),
              (std::vector<std::u16string>{u"Name", u"MaxDamage", u"Speed", u"FloatDepth", u"weapon2"}));
    EXPECT_EQ(fieldsOfUnits({ship, tank}),
              (std::vector<std::u16string>{u"name", u"FloatDepth", u"maxdamage", u"weapon2", u"Speed"}));
    EXPECT_EQ(fieldsOfUnits({}), std::vector<std::u16string>{});
}

TEST(UnitComparison, ValuesDifferUnlessEveryUnitSetsTheSameValue) {
    using Values = std::vector<std::optional<std::u16string_view>>;
    struct Case {
        const char* what;
        Values values;
        bool differ;
    };
    const Case cases[] = {
        {"the same text", {u"ARM", u"ARM", u"ARM"}, false},
        {"blanks around the value", {u" 5 ", u"5"}, false},
        {"one number in two forms", {u"1.50", u"1.5", u"+1.5"}, false},
        {"two numbers", {u"1.5", u"1.6"}, true},
        {"letter case counts", {u"ARM", u"arm"}, true},
        {"a unit without the field", {u"5", std::nullopt}, true},
        {"no unit sets it", {std::nullopt, std::nullopt}, false},
        {"a number and a text", {u"5", u"five"}, true},
        {"the last one differs", {u"0 1 0", u"0 1 0", u"0 2 0"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valuesDiffer(c.values), c.differ) << c.what;
}

} // namespace
} // namespace nirb::core
