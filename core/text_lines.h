#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// Calls onLine for each line of text. Lines end at CR LF, at LF alone or at CR alone; a last line without
// an end is a line too, and text that ends with a line end has no empty line after it.
void forEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& onLine);

std::vector<std::u16string> splitLines(std::u16string_view text);

// The same lines, handed out one at a time as views into the text, for parsers that walk large files. The
// byte version serves files in the code page, whose CR and LF are the same bytes as the characters.
template <typename Char> class BasicLineReader {
public:
    explicit BasicLineReader(std::basic_string_view<Char> text) : m_text(text) {}

    // Sets line to the next line and returns true, or returns false when the text is used up.
    bool next(std::basic_string_view<Char>& line) {
        const std::size_t size = m_text.size();
        if (m_pos >= size) {
            return false;
        }
        const Char* data = m_text.data();
        std::size_t end = m_pos;
        // A plain loop: it runs over every character of a file, and one comparison rules out almost every
        // character at once, where find_first_of would look each one up in a set.
        while (end < size &&
               (static_cast<unsigned>(data[end]) > '\r' || (data[end] != '\n' && data[end] != '\r'))) {
            ++end;
        }
        line = m_text.substr(m_pos, end - m_pos);
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') {
            m_pos = end + 2;
        } else {
            m_pos = end + 1; // past LF or CR alone, or past the end of a last line without a line end
        }
        return true;
    }

private:
    std::basic_string_view<Char> m_text;
    std::size_t m_pos = 0;
};

using LineReader = BasicLineReader<char16_t>;
using ByteLineReader = BasicLineReader<char>;

} // namespace nirb::core
