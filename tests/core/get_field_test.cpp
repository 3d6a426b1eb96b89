#include "core/get_field.h"
#include "support/short_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nirb::core {
namespace {

struct FieldCase {
    std::u16string text;
    std::int16_t n;
    char16_t delimiter;
    std::u16string expected;
};

// A text of exactly length characters: "A;", filler, ";Z", so that its pieces are A, the filler and Z.
std::u16string threePieces(std::size_t length) {
    return u"A;" + std::u16string(length - 4, u'x') + u";Z";
}

std::vector<FieldCase> fieldCases() {
    std::vector<FieldCase> cases = {
        {u"", 1, u';', u""},
        {u"", 2, u';', u""},
        {u"", 3, u';', u""},
        {u"A;B;C", 1, u';', u"A"},
        {u"A;B;C", 2, u';', u"B"},
        {u"A;B;C", 3, u';', u"C"},
        {u"A;B;C", 4, u';', u""},
        {u"A;B;C", 1, u'=', u"A;B;C"},
        {u"A;B;C", 2, u'=', u""},
        {u"A=B=C", 2, u'=', u"B"},
        {u"A;", 1, u';', u"A"},
        {u"A;", 2, u';', u""},
        {u"A;", 3, u';', u""},
        {u";A", 1, u';', u""},
        {u";A", 2, u';', u"A"},
        {u"A;;B", 2, u';', u""},
        {u"A;;B", 3, u';', u"B"},
        {u"A; B ;C", 2, u';', u" B "},
        {u"\t\"q\" ;", 1, u';', u"\t\"q\" "},
        {u"12,", 1, u',', u"12"},
        {u"12,", 2, u',', u""},
        {u"12,", 3, u',', u""},
        {u"tank.v2.FBI", 1, u'.', u"tank"},
        {u"a;A", 2, u'A', u""}, // case-sensitive: only the capital cuts
        {u"A;B", 0, u';', u""},
        {u"A;B", -1, u';', u""},
    };
    for (const std::size_t length : {std::size_t{32766}, std::size_t{32767}}) {
        const std::u16string text = threePieces(length);
        cases.push_back({text, 1, u';', u"A"});
        cases.push_back({text, 2, u';', std::u16string(length - 4, u'x')});
        cases.push_back({text, 3, u';', u"Z"});
        cases.push_back({text, 4, u';', u""});
    }
    // The last character of the longest text can still be a delimiter that ends a piece.
    cases.push_back({std::u16string(32766, u'x') + u";", 1, u';', std::u16string(32766, u'x')});
    cases.push_back({std::u16string(32766, u'x') + u";", 2, u';', u""});
    // One character more and the text has no pieces at all.
    for (const std::int16_t n : {1, 2, 3}) {
        cases.push_back({threePieces(32768), n, u';', u""});
    }
    cases.push_back({std::u16string(40000, u'x'), 1, u';', u""});
    return cases;
}

TEST(GetField, CutsAtEveryDelimiterAndKeepsPiecesAsTheyStand) {
    for (const FieldCase& c : fieldCases()) {
        SCOPED_TRACE(testing::Message() << "text of " << c.text.size() << " characters starting "
                                        << testing::PrintToString(c.text.substr(0, 12)) << ", n=" << c.n
                                        << ", delimiter " << static_cast<int>(c.delimiter));
        EXPECT_EQ(getField(c.text, c.n, c.delimiter), c.expected);
        EXPECT_EQ(std::u16string(fieldView(c.text, c.n, c.delimiter)), c.expected);
        // The byte version follows the same rule: every case here is plain ASCII.
        const std::string bytes(c.text.begin(), c.text.end());
        const std::string_view piece = fieldView(bytes, c.n, static_cast<char>(c.delimiter));
        EXPECT_EQ(std::u16string(piece.begin(), piece.end()), c.expected);
    }
}

// Every text of up to seven characters made of "a", ";" and "=": the first pieces found in one pass are
// the pieces fieldView gives one by one, for both delimiters, and a text too long has none.
TEST(GetField, FirstFieldsAreThePiecesOneByOne) {
    test::forEachShortText("a;=", 7, [](const std::string& text) {
        for (const char delimiter : {';', '='}) {
            const auto pieces = firstFields<4>(std::string_view(text), delimiter);
            for (std::size_t n = 1; n <= 4; ++n) {
                const std::string_view expected = fieldView(text, std::int16_t(n), delimiter);
                ASSERT_EQ(pieces[n - 1], expected) << text << " piece " << n << " at " << delimiter;
                if (!expected.empty()) {
                    ASSERT_EQ(pieces[n - 1].data(), expected.data()) << "a view into the text";
                }
            }
        }
    });
    const std::u16string tooLong(32768, u';');
    for (const auto& piece : firstFields<3>(std::u16string_view(tooLong), u';'))
        EXPECT_TRUE(piece.empty());
    const std::u16string longest = std::u16string(32765, u'a') + u";b";
    EXPECT_EQ(firstFields<2>(std::u16string_view(longest), u';')[1], u"b");
}

TEST(GetField, ViewPointsIntoTheText) {
    const std::u16string text = u"Name=Tank;tip";
    const std::u16string_view piece = fieldView(text, 2, u'=');
    EXPECT_EQ(piece.data(), text.data() + 5);
    EXPECT_EQ(piece, u"Tank;tip");
}

} // namespace
} // namespace nirb::core
