#include "core/number_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

TEST(NumberValueTest, ReadsTheFormsTheCheckerTakes) {
    struct Case {
        std::u16string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {u"42", 42},
        {u" -1.5\t", -1.5},
        {u"+5", 5},
        {u".5", 0.5},
        {u"5.", 5},
        {u"1e3", 1000},
        {u"2E-1", 0.2},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u"0 -1 0", std::nullopt},
        {u"1,5", std::nullopt},
        {u"0x10", std::nullopt},
        {u"1e999", std::nullopt},
        {u"inf", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(numberValue(c.text), c.value);
    }
}

} // namespace
} // namespace nirb::core
