#pragma once

#include <cstdint>
#include <stdexcept>

namespace nirb::core {

// Raised when a number does not fit the integer it must become, as the 16-bit counters and positions of
// the layout rules require.
class Overflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Nearest integer, a half to the even neighbour (as the layout's numbers round).
std::int32_t roundToInt32(double value); // throws Overflow outside the 32-bit range
std::int16_t roundToInt16(double value); // throws Overflow outside -32768..32767

} // namespace nirb::core
