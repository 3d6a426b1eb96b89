#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nirb::core {

// Positions in the program's text rules are 16-bit, so a longer text has no pieces at all. Texts of exactly
// 32,766 and 32,767 characters are still cut as usual: the position just past their end no longer fits,
// but nothing is gained by treating them differently from shorter texts.
inline constexpr std::size_t kLongestFieldText = 32767;

// Piece n (counted from 1) of text cut at every occurrence of delimiter, untrimmed; the empty text for a
// piece the text does not have. Every parser of the program cuts its text with this one rule.
// Texts longer than 32,767 characters yield the empty text: positions are 16-bit in the file formats' rules.
std::u16string getField(std::u16string_view text, std::int16_t n, char16_t delimiter);

// The same piece as a view into text, without copying (for the hot paths of the parsers).
std::u16string_view fieldView(std::u16string_view text, std::int16_t n, char16_t delimiter);

// The same rule over the bytes of a file in the code page, where every byte is one character and the
// delimiters are the same bytes as the characters: the unit reader cuts its lines before decoding them.
std::string_view fieldView(std::string_view text, std::int16_t n, char delimiter);

// Pieces 1 to N of text, the same as fieldView gives them one by one, found in one pass over the text:
// a parser that needs several pieces of one line does not search its start again for each.
template <std::size_t N, typename Char>
std::array<std::basic_string_view<Char>, N> firstFields(std::basic_string_view<Char> text, Char delimiter) {
    std::array<std::basic_string_view<Char>, N> pieces{};
    if (text.empty() || text.size() > kLongestFieldText)
        return pieces;
    std::size_t start = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t end = text.find(delimiter, start);
        if (end == std::basic_string_view<Char>::npos) {
            pieces[k] = text.substr(start); // the last piece; those after it stay empty
            break;
        }
        pieces[k] = text.substr(start, end - start);
        start = end + 1;
    }
    return pieces;
}

} // namespace nirb::core
