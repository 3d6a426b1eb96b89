#pragma once

#include <string_view>

namespace nirb::core {

// The blanks a unit file lays its names and values out with: spaces and TABs, never part of what a name
// or a value says.
template <typename Char> constexpr bool isBlank(Char c) {
    return c == Char(' ') || c == Char('\t');
}

// The text without the blanks before and after it, as bytes of a file or as decoded text.
template <typename Char>
constexpr std::basic_string_view<Char> trimBlanksOf(std::basic_string_view<Char> text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}
constexpr std::string_view trimBlanks(std::string_view text) {
    return trimBlanksOf(text);
}
constexpr std::u16string_view trimBlanks(std::u16string_view text) {
    return trimBlanksOf(text);
}

} // namespace nirb::core
