#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nirb::core {

// A value that is a single number in any form the checker takes for one (isNumber): blanks (spaces, TABs)
// around it, an optional sign, digits with an optional decimal point (".5" and "5." included), and an
// optional exponent ("1e3", "2.5E-2"). "0 -1 0" is not. The pieces are kept as written, so that a number
// changed by arithmetic can be written again in the form it had.
struct NumberText {
    std::size_t begin = 0; // where the number stands in the value, blanks around it left out
    std::size_t end = 0;
    char16_t sign = 0; // u'-', u'+', or 0 when none is written
    bool negative = false;
    std::u16string_view integerDigits;  // as written, leading zeros included; empty in ".5"
    bool point = false;                 // a "." is written
    std::u16string_view fractionDigits; // the digits after "."; empty in "5." and "5"
    std::u16string_view exponentText;   // "e3", "E-02" as written, or empty
    // The exponent's value, held to +-kExponentLimit: beyond that no number of a unit is meant exactly.
    std::int64_t exponent = 0;
    static constexpr std::int64_t kExponentLimit = 1'000'000'000;
};

// The number the whole of value is, or nothing.
std::optional<NumberText> findNumberText(std::u16string_view value);

} // namespace nirb::core
