/*
 * Cuts a text at each occurrence of a delimiter and returns one piece of it, using a single
 * template for both the UTF-16 and the code page byte overloads. getField copies the view that
 * fieldView returns.
 */
#include "core/get_field.h"

namespace nirb::core {

namespace {

template <typename Char>
std::basic_string_view<Char> pieceOf(std::basic_string_view<Char> text, std::int16_t n, Char delimiter) {
    using View = std::basic_string_view<Char>;
    if (n < 1 || text.empty() || text.size() > kLongestFieldText) {
        return {};
    }
    std::size_t start = 0;
    // Each pass searches for the next delimiter from start. For example, "a,b" with n 3: piece 1
    // ends at 1, piece 2 finds no end, so the empty view is returned.
    for (std::int16_t count = 1;; ++count) {
        const std::size_t end = text.find(delimiter, start);
        if (count == n) {
            return text.substr(start, end == View::npos ? View::npos : end - start);
        }
        if (end == View::npos) {
            return {}; // the text has fewer than n pieces
        }
        start = end + 1;
    }
}

} // namespace

std::u16string_view fieldView(std::u16string_view text, std::int16_t n, char16_t delimiter) {
    return pieceOf(text, n, delimiter);
}

std::string_view fieldView(std::string_view text, std::int16_t n, char delimiter) {
    return pieceOf(text, n, delimiter);
}

std::u16string getField(std::u16string_view text, std::int16_t n, char16_t delimiter) {
    return std::u16string(fieldView(text, n, delimiter));
}

} // namespace nirb::core
