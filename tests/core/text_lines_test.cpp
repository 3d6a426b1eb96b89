#include "core/text_lines.h"
#include "support/short_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nirb::core {
namespace {

struct LinesCase {
    std::u16string text;
    std::vector<std::u16string> lines;
};

TEST(TextLines, EndAtCrLfLfOrCrAlone) {
    const LinesCase cases[] = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\nb\n", {u"a", u"b"}},
        {u"a\rb\r", {u"a", u"b"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\rb", {u"a", u"b"}},
        {u"\r\n", {u""}},
        {u"a\n\nb", {u"a", u"", u"b"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"a\n\rb", {u"a", u"", u"b"}},
        {u"\ta=1; \x0B\x0C\r\n", {u"\ta=1; \x0B\x0C"}}, // other control characters stay in the line
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(splitLines(c.text), c.lines);

        std::vector<std::u16string> seen;
        forEachLine(c.text, [&seen](std::u16string_view line) { seen.emplace_back(line); });
        EXPECT_EQ(seen, c.lines);

        // Files are cut into lines as bytes too; every case here is plain ASCII.
        const std::string bytes(c.text.begin(), c.text.end());
        ByteLineReader reader(bytes);
        std::vector<std::u16string> byteLines;
        for (std::string_view line; reader.next(line);) {
            byteLines.emplace_back(line.begin(), line.end());
        }
        EXPECT_EQ(byteLines, c.lines) << "cut as bytes";
    }
}

// Every text of up to six characters made of "a", CR and LF: the byte reader, which searches ahead and
// keeps what it found, cuts each exactly as the character reader does.
TEST(TextLines, ByteReaderCutsEveryShortMixOfLineEndsAsTheCharacterReader) {
    test::forEachShortText("a\r\n", 6, [](const std::string& bytes) {
        const std::u16string text(bytes.begin(), bytes.end());
        std::vector<std::u16string> byteLines;
        ByteLineReader reader(bytes);
        for (std::string_view line; reader.next(line);)
            byteLines.emplace_back(line.begin(), line.end());
        ASSERT_EQ(byteLines, splitLines(text)) << testing::PrintToString(bytes);
    });
}

TEST(TextLines, ReaderHandsOutViewsIntoTheText) {
    const std::u16string text = u"[UNITINFO]\n\tName=Tank;\n";
    LineReader reader(text);
    std::u16string_view line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.data(), text.data());
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, u"\tName=Tank;");
    EXPECT_EQ(line.data(), text.data() + 11);
    EXPECT_FALSE(reader.next(line));
    EXPECT_FALSE(reader.next(line));
}

} // namespace
} // namespace nirb::core
