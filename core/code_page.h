#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nirb::core {

// Unit files and the catalog are 8-bit text in Windows-1252. Every byte maps to one character and back
// (the five bytes the code page leaves undefined map to the C1 controls of the same value), so reading a
// file and writing the same text gives the same bytes back.
std::u16string decodeCodePage(std::string_view bytes);
// The same into out, which has room for bytes.size() characters: for a caller that keeps its room.
void decodeCodePageInto(std::string_view bytes, char16_t* out);
// The character of one byte.
char16_t decodeByte(unsigned char byte);

// The bytes of text, or nothing when a character has no byte in the code page.
std::optional<std::string> encodeCodePage(std::u16string_view text);

// The bytes of text with "?" for each character the code page cannot store: a text shown or checked as a
// save would write it, where the save itself refuses such a character.
std::string encodeCodePageMarkingLost(std::u16string_view text);

// Index of the first character of text that the code page cannot store, or npos.
std::size_t findUnencodable(std::u16string_view text);

// The small letter of a capital letter of the code page (A to Z, the accented capitals U+00C0 to U+00DE, and
// S and Z with caron, the OE ligature, Y with diaeresis); any other character as it is. Letters that have no
// partner in the code page (sharp s, the ordinal indicators, micro sign) stay as they are.
char16_t foldLetterCase(char16_t c);

} // namespace nirb::core
