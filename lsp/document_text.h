#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::lsp {

// The client's text in UTF-16, the unit the protocol counts a line's characters in; bytes that are not
// UTF-8 become U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

// A place in a document as the protocol gives it: a line and a UTF-16 offset in it, both from 0.
struct TextPosition {
    std::size_t line = 0;
    std::size_t character = 0;
};
struct TextRange {
    TextPosition start;
    TextPosition end;
};

// The text of an open document with where its lines start, changed as the client's edits arrive. Lines end
// at CR LF, LF or CR alone, as both the protocol and the unit reader count them.
class DocumentText {
public:
    explicit DocumentText(std::u16string text = {});

    const std::u16string& text() const { return m_text; }
    std::size_t lineCount() const { return m_lineStarts.size(); }
    // Line index without its line end; empty past the last line.
    std::u16string_view line(std::size_t index) const;
    // The offset of position in the text; a character past its line's end means the line's end, a line
    // past the last one the text's end.
    std::size_t offsetOf(TextPosition position) const;

    // Replaces range by text (an incremental change).
    void replace(TextRange range, std::u16string_view text);
    // Replaces the whole text.
    void assign(std::u16string text);

private:
    void indexLines();

    std::u16string m_text;
    std::vector<std::size_t> m_lineStarts;
};

} // namespace nirb::lsp
