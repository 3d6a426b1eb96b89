#include "core/same_name.h"

#include <gtest/gtest.h>

#include <compare>
#include <string>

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

TEST(SameName, NamesSortByTheirKeysAndTwinsOfOneNameAreEquivalent) {
    struct Case {
        std::u16string_view a, b;
        std::weak_ordering order;
    };
    const Case cases[] = {
        {u"Armor", u"armor", std::weak_ordering::equivalent},
        {u"\t\u0178ves ", u"\u00FFVES",
         std::weak_ordering::equivalent}, // Y with diaeresis pairs across halves
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", std::weak_ordering::equivalent},
        {u"Arm", u"ARMOR", std::weak_ordering::less}, // a name before the longer ones it begins
        {u"weapon2", u"WEAPON10", std::weak_ordering::greater},
        {u"Zeta", u"\u00E9clair", std::weak_ordering::less}, // by the code page's characters, not by language
        {u"stra\u00DFe", u"STRASSE", std::weak_ordering::greater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " : " + std::string(c.b.begin(), c.b.end()));
        EXPECT_TRUE(compareNames(c.a, c.b) == c.order);
        EXPECT_TRUE(compareNames(c.b, c.a) == 0 <=> c.order) << "the other way round";
        EXPECT_EQ(compareNames(c.a, c.b) == 0, sameName(c.a, c.b));
    }
}

} // namespace
} // namespace nirb::core
