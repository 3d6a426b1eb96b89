#include "lsp/document_text.h"

#include <gtest/gtest.h>

namespace nirb::lsp {
namespace {

TEST(Utf16FromUtf8, DecodesEveryPlaneAndReplacesWhatIsNoUtf8) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"Tank", u"Tank"},
        {"Dégâts €", u"Dégâts €"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"}, // a surrogate pair: two units, as the protocol counts them
        {"a\xFFz", u"a\uFFFDz"},             // no lead byte
        {"a\xC3", u"a\uFFFD"},               // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},       // overlong
        {"\xED\xA0\x80", u"\uFFFD"},         // a surrogate written out
    };
    for (const Case& item : cases)
        EXPECT_EQ(utf16FromUtf8(item.utf8), item.utf16) << item.utf8;
}

TEST(DocumentText, CountsLinesAsTheUnitReaderDoes) {
    const DocumentText text(u"a\r\nb\nc\rd");
    ASSERT_EQ(text.lineCount(), 4u);
    EXPECT_EQ(text.line(0), u"a");
    EXPECT_EQ(text.line(1), u"b");
    EXPECT_EQ(text.line(2), u"c");
    EXPECT_EQ(text.line(3), u"d");
    EXPECT_EQ(text.line(4), u"");
    EXPECT_EQ(DocumentText(u"a\n").lineCount(), 2u); // the empty line after the last line end
}

TEST(DocumentText, AppliesIncrementalChanges) {
    struct Case {
        TextRange range;
        std::u16string insert;
        std::u16string after;
    };
    const std::u16string before = u"[UNITINFO]\r\n\t{\r\n\tName=Tank;\r\n\t}\r\n";
    const Case cases[] = {
        {{{2, 6}, {2, 10}}, u"Scout", u"[UNITINFO]\r\n\t{\r\n\tName=Scout;\r\n\t}\r\n"},
        {{{2, 0}, {3, 0}}, u"", u"[UNITINFO]\r\n\t{\r\n\t}\r\n"},
        {{{1, 2}, {1, 2}}, u"\r\n\tA=1;", u"[UNITINFO]\r\n\t{\r\n\tA=1;\r\n\tName=Tank;\r\n\t}\r\n"},
        {{{2, 99}, {2, 99}}, u"//", u"[UNITINFO]\r\n\t{\r\n\tName=Tank;//\r\n\t}\r\n"}, // past the line's end
        {{{9, 0}, {9, 0}}, u"x", before + u"x"},                                        // past the last line
    };
    for (const Case& item : cases) {
        DocumentText text(before);
        text.replace(item.range, item.insert);
        EXPECT_EQ(text.text(), item.after);
        EXPECT_EQ(text.lineCount(), DocumentText(item.after).lineCount());
    }
}

TEST(DocumentText, ALineEndSplitByAnEditIsCountedAgain) {
    DocumentText text(u"a\r\nb");
    text.replace({{0, 1}, {0, 1}}, u"\r"); // "a\r\r\nb": three lines now
    EXPECT_EQ(text.lineCount(), 3u);
    EXPECT_EQ(text.line(2), u"b");
}

} // namespace
} // namespace nirb::lsp
