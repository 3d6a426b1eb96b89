#pragma once

#include <algorithm>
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
    explicit BasicLineReader(std::basic_string_view<Char> text) : m_text(text) {
        if constexpr (sizeof(Char) == 1) {
            m_nextLf = find('\n');
            m_nextCr = find('\r');
        }
    }

    // Sets line to the next line and returns true, or returns false when the text is used up.
    bool next(std::basic_string_view<Char>& line) {
        const std::size_t size = m_text.size();
        if (m_pos >= size) {
            return false;
        }
        const Char* data = m_text.data();
        const std::size_t end = lineEnd();
        line = m_text.substr(m_pos, end - m_pos);
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') {
            m_pos = end + 2;
        } else {
            m_pos = end + 1; // past LF or CR alone, or past the end of a last line without a line end
        }
        return true;
    }

private:
    // Where the line that starts at m_pos ends: at its CR or LF, or at the end of the text.
    std::size_t lineEnd() {
        const std::size_t size = m_text.size();
        if constexpr (sizeof(Char) == 1) {
            // Bytes are searched with memchr, many at a time. The next LF and the next CR are each kept once
            // found, so that a file that uses only one kind of line end is still searched once, not once
            // for every line.
            if (m_nextLf < m_pos)
                m_nextLf = find('\n');
            if (m_nextCr < m_pos)
                m_nextCr = find('\r');
            return std::min(m_nextLf, m_nextCr);
        } else {
            // A plain loop: one comparison rules out almost every character at once, where find_first_of
            // would look each one up in a set.
            const Char* data = m_text.data();
            std::size_t end = m_pos;
            while (end < size &&
                   (static_cast<unsigned>(data[end]) > '\r' || (data[end] != '\n' && data[end] != '\r'))) {
                ++end;
            }
            return end;
        }
    }
    // The position of the next c from m_pos on, or the size of the text when there is none.
    std::size_t find(char c) const {
        const std::size_t found = m_text.find(static_cast<Char>(c), m_pos);
        return found == std::basic_string_view<Char>::npos ? m_text.size() : found;
    }

    std::basic_string_view<Char> m_text;
    std::size_t m_pos = 0;
    // For bytes: the next LF and CR found by the last search (the size of the text when there is none).
    std::size_t m_nextLf = 0;
    std::size_t m_nextCr = 0;
};

using LineReader = BasicLineReader<char16_t>;
using ByteLineReader = BasicLineReader<char>;

} // namespace nirb::core
