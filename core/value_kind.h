#pragma once

#include <string_view>

namespace nirb::core {

// The forms of numbers that real unit files write and the game reads: an optional sign, digits with an
// optional decimal point (".5" and "5." included), and an optional exponent ("1e3"). No blanks inside.
bool isNumber(std::u16string_view text);
// One or more numbers separated by spaces or TABs ("0 -1 0").
bool isNumberList(std::u16string_view text);
// 0 or 1 in any form a number takes ("1", "1.0", "+0"), or true or false in any letter case, which the
// game reads as well.
bool isSwitch(std::u16string_view text);

} // namespace nirb::core
