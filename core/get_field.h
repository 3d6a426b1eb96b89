#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nirb::core {

// Piece n (counted from 1) of text cut at every occurrence of delimiter, untrimmed; the empty text for a
// piece the text does not have. Every parser of the program cuts its text with this one rule.
// Texts longer than 32,767 characters yield the empty text: positions are 16-bit in the file formats' rules.
std::u16string GetField(std::u16string_view text, std::int16_t n, char16_t delimiter);

// The same piece as a view into text, without copying (for the hot paths of the parsers).
std::u16string_view fieldView(std::u16string_view text, std::int16_t n, char16_t delimiter);

// The same rule over the bytes of a file in the code page, where every byte is one character and the
// delimiters are the same bytes as the characters: the unit reader cuts its lines before decoding them.
std::string_view fieldView(std::string_view text, std::int16_t n, char delimiter);

} // namespace nirb::core
