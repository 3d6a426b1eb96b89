#pragma once

#include "core/catalog.h"

#include <optional>
#include <string>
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

// The message (UTF-8) of a value that is not of its field's kind, naming the field as written: "'CanMove' is
// a switch (0 or 1), not '2'"; nothing when the value is of that kind or the kind asks nothing.
std::optional<std::string> wrongKindMessage(FieldKind kind, std::u16string_view field,
                                            std::u16string_view value);

} // namespace nirb::core
