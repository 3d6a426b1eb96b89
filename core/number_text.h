#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace nirb::core {

// A value that is a single number as unit files write them: blanks (spaces, TABs) around it, an optional
// "-", digits, and optionally "." followed by more digits. "0 -1 0", "1e3", ".5", "5." and "+5" are not: a
// value whose form this cannot keep exactly is left to the user.
struct NumberText {
    std::size_t begin = 0; // where the number stands in the value, blanks around it left out
    std::size_t end = 0;
    bool negative = false;
    std::u16string_view integerDigits;  // as written, leading zeros included
    std::u16string_view fractionDigits; // the digits after ".", or empty when there is no "."
};

// The number the whole of value is, or nothing.
std::optional<NumberText> findNumberText(std::u16string_view value);

} // namespace nirb::core
