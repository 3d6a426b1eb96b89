#include "core/code_page.h"
#include "core/folded_name_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace nirb::core {
namespace {

std::string everyByte() {
    std::string bytes;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

TEST(CodePage, EveryByteIsOneCharacterAndComesBack) {
    const std::string bytes = everyByte();
    const std::u16string text = decodeCodePage(bytes);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(std::set<char16_t>(text.begin(), text.end()).size(), 256u) << "two bytes share a character";
    EXPECT_EQ(findUnencodable(text), std::u16string::npos);
    EXPECT_EQ(encodeCodePage(text), bytes);
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const std::u16string one(1, text[static_cast<std::size_t>(byte)]);
        EXPECT_EQ(encodeCodePage(one), std::string(1, static_cast<char>(byte))) << "byte " << byte;
    }
}

TEST(CodePage, DecodesWindows1252) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x09, 0x0009}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x82, 0x201A}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x91, 0x2018}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeCodePage(std::string(1, static_cast<char>(c.byte))), std::u16string(1, c.character))
            << "byte " << static_cast<int>(c.byte);
    }
}

TEST(CodePage, ExactlyTheDecodedCharactersAreEncodable) {
    const std::u16string decoded = decodeCodePage(everyByte());
    const std::set<char16_t> encodable(decoded.begin(), decoded.end());
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const std::u16string one(1, static_cast<char16_t>(c));
        const bool expected = encodable.count(static_cast<char16_t>(c)) > 0;
        ASSERT_EQ(findUnencodable(one) == std::u16string::npos, expected) << "U+" << std::hex << c;
        ASSERT_EQ(encodeCodePage(one).has_value(), expected) << "U+" << std::hex << c;
    }
}

TEST(CodePage, FindsTheFirstUnencodableCharacter) {
    struct Case {
        std::u16string text;
        std::size_t expected;
    };
    const Case cases[] = {
        {u"", std::u16string::npos}, {u"Caf\u00E9 \u20AC5", std::u16string::npos}, {u"\u4E2D", 0},
        {u"ab\u0080c", 2},      // C1 control whose byte stands for the euro sign
        {u"ab\u0100\u4E2D", 2}, // the first of two
        {u"x\xD83D\xDE00", 1},  // a surrogate pair has no single byte either
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findUnencodable(c.text), c.expected) << testing::PrintToString(c.text);
        EXPECT_EQ(encodeCodePage(c.text).has_value(), c.expected == std::u16string::npos);
    }
}

// Every capital letter of the code page folds to its small letter and every other character stays: the small
// letters, the letters without a partner and everything that is no letter.
TEST(CodePage, FoldsEveryCapitalLetterToItsSmallLetter) {
    std::map<char16_t, char16_t> capitals;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        capitals[c] = static_cast<char16_t>(c + 0x20);
    for (char16_t c = 0x00C0; c <= 0x00DE; ++c) {
        if (c != 0x00D7) // the multiplication sign, where the division sign stands among the small letters
            capitals[c] = static_cast<char16_t>(c + 0x20);
    }
    capitals[0x0160] = 0x0161; // S with caron, as bytes 0x8A and 0x9A
    capitals[0x0152] = 0x0153; // OE, 0x8C and 0x9C
    capitals[0x017D] = 0x017E; // Z with caron, 0x8E and 0x9E
    capitals[0x0178] = 0x00FF; // Y with diaeresis, 0x9F and 0xFF
    ASSERT_EQ(capitals.size(), 26u + 30u + 4u);

    for (const char16_t c : decodeCodePage(everyByte())) {
        const auto capital = capitals.find(c);
        EXPECT_EQ(foldLetterCase(c), capital == capitals.end() ? c : capital->second)
            << "U+" << std::hex << int(c);
    }
    EXPECT_EQ(foldLetterCase(0x0100), 0x0100) << "letters beyond the code page are not folded";
}

// Text of ASCII alone is folded by a quicker way than other text: both give what each character folds to.
TEST(CodePage, FoldsTextAsItFoldsEachCharacter) {
    std::u16string ascii;
    for (char16_t c = 0; c < 0x80; ++c)
        ascii.push_back(c);
    const std::u16string decoded = decodeCodePage(everyByte());
    const std::u16string texts[] = {
        u"",
        ascii,
        u"@AZ[`az{",
        u"BuildCostEnergy",
        u"\u00C9tat",       // a capital beyond ASCII first
        u"MaxDamage\u00C9", // and last
        u"WEAPON1\u0100",   // a letter beyond the code page, which is not folded
        decoded,
        decoded.substr(0x80) + ascii,
    };
    std::u16string out = u"left over from before";
    for (const std::u16string& text : texts) {
        std::u16string expected;
        for (const char16_t c : text)
            expected.push_back(foldLetterCase(c));
        foldCaseInto(text, out);
        EXPECT_EQ(out, expected) << testing::PrintToString(text);
    }
}

TEST(CodePage, MarksEachCharacterItCannotStoreWithAQuestionMark) {
    EXPECT_EQ(encodeCodePageMarkingLost(u"Caf\u00e9 \u20ac"), "Caf\xe9 \x80");
    EXPECT_EQ(encodeCodePageMarkingLost(u"\u4e2d=\u0101;"), "?=?;");
    EXPECT_EQ(encodeCodePageMarkingLost(u""), "");
}

} // namespace
} // namespace nirb::core
