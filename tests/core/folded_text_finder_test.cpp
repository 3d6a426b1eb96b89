#include "core/folded_text_finder.h"

#include <gtest/gtest.h>

#include <string>

namespace nirb::core {
namespace {

struct FinderCase {
    std::u16string folded;
    std::string bytes; // in the code page
    bool found;
};

TEST(FoldedTextFinderTest, FindsTheTextInAnyLetterCase) {
    const FinderCase cases[] = {
        {u"gun7", "Weapon1=GUN7;", true},
        {u"gun7", "Weapon1=gUn7", true},
        {u"gun7", "GUN7", true},                             // the whole bytes
        {u"gun7", "Weapon1=GUN6;\r\nWeapon2=gun 7;", false}, // parts of it apart
        {u"gun7", "GUN", false},                             // bytes shorter than the text
        {u"aab", "aaaab", true},                             // a start that fails before the one that holds
        {u"aab", "aaaa", false},
        {u"\u00e9clair",
         "Name=\xc9"
         "CLAIR;",
         true}, // E acute in the code page, capital in the file
        {u"\u0153uvre",
         "\x8c"
         "UVRE",
         true},                             // the OE ligature pairs with its capital
        {u"stra\u00dfe", "STRASSE", false}, // sharp s has no capital to fold
        {u"", "", true},
        {u"", "anything", true},
    };
    for (const FinderCase& c : cases) {
        EXPECT_EQ(FoldedTextFinder(c.folded).foundIn(c.bytes), c.found) << c.bytes;
    }
}

} // namespace
} // namespace nirb::core
