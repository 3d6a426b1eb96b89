#include "core/numeric.h"

#include <cmath>
#include <limits>
#include <string>

namespace nirb::core {

namespace {

// Half to even, worked out explicitly rather than through the floating-point rounding mode, so that a
// mode changed elsewhere in the process cannot change the layout's numbers.
double roundHalfEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down; // exact for every finite double
    if (fraction > 0.5) {
        return down + 1.0;
    }
    if (fraction < 0.5) {
        return down;
    }
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

template <typename Int> Int roundTo(double value, const char* typeName) {
    const double rounded = roundHalfEven(value);
    // Written so that NaN (which compares false with everything) and the infinities fail the test too.
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        throw Overflow(std::to_string(value) + " does not fit a " + typeName);
    }
    return static_cast<Int>(rounded);
}

} // namespace

std::int32_t roundToInt32(double value) {
    return roundTo<std::int32_t>(value, "32-bit integer");
}

std::int16_t roundToInt16(double value) {
    return roundTo<std::int16_t>(value, "16-bit integer");
}

} // namespace nirb::core
