#include "core/same_name.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

TEST(SameName, BlanksAroundAreLayoutAndLetterCaseFoldsAsTheCodePagePairsIt) {
    struct Case {
        std::u16string_view a, b;
        bool same;
    };
    const Case cases[] = {
        {u"BuildTime", u"buildtime", true},   {u" \tBuildTime ", u"BUILDTIME", true},
        {u"Build Time", u"BuildTime", false}, // a blank inside is part of the name
        {u"\u00C4rger", u"\u00E4RGER", true}, // accented letters of the code page pair up
        {u"\u0160", u"\u0161", true},         // S with caron
        {u"stra\u00DFe", u"STRASSE", false},  // sharp s has no capital in the code page
        {u"Weapon1", u"Weapon2", false},      {u"", u"  ", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.a.begin(), test.a.end()));
        EXPECT_EQ(sameName(test.a, test.b), test.same);
        EXPECT_EQ(nameKey(test.a) == nameKey(test.b), test.same);
    }
}

} // namespace
} // namespace nirb::core
