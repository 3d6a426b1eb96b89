#include "core/utf8_decode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

TEST(Utf8DecodeTest, DecodesUtf8AndRefusesWhatIsNot) {
    struct Case {
        std::string bytes;
        std::optional<std::u16string> text;
    };
    const std::vector<Case> cases = {
        {"plain", u"plain"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         u"Gr\u00FC\u00DFe"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"}, // a surrogate pair
        {"\xC0\x80", std::nullopt},          // overlong
        {"\xED\xA0\x80", std::nullopt},      // a surrogate on its own
        {"\xF4\x90\x80\x80", std::nullopt},  // beyond U+10FFFF
        {"\xE2\x82", std::nullopt},          // cut short
        {"\x80", std::nullopt},              // a continuation byte without its lead
        {"a\xFF", std::nullopt},             // Windows-1252 rather than UTF-8
    };
    std::u16string out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const bool decoded = decodeUtf8(c.bytes, out);
        EXPECT_EQ(decoded, c.text.has_value());
        if (decoded && c.text) {
            EXPECT_EQ(out, *c.text);
        }
    }
}

} // namespace
} // namespace nirb::core
