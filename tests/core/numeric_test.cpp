#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace nirb::core {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RoundCase {
    double value;
    std::int32_t expected;
};

const RoundCase kRoundCases[] = {
    {0.0, 0},         {0.4999999, 0},     {0.5, 0},           {0.5000001, 1},     {1.5, 2},
    {2.5, 2},         {3.5, 4},           {-0.5, 0},          {-1.5, -2},         {-2.5, -2},
    {-3.5, -4},       {-0.6, -1},         {7994.995, 7995},   {-7994.995, -7995}, {21831.0, 21831},
    {32766.5, 32766}, {-32767.5, -32768}, {-32768.5, -32768},
};

TEST(Numeric, RoundsToNearestAndHalvesToEven) {
    for (const RoundCase& c : kRoundCases) {
        EXPECT_EQ(roundToInt32(c.value), c.expected) << c.value;
        EXPECT_EQ(roundToInt16(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(roundToInt32(2147483646.5), 2147483646);
    EXPECT_EQ(roundToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(roundToInt32(40000.5), 40000);
}

TEST(Numeric, IgnoresTheFloatingPointRoundingMode) {
    const int saved = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    const std::int32_t half = roundToInt32(2.5);
    const std::int16_t below = roundToInt16(-1.4);
    std::fesetround(saved);
    EXPECT_EQ(half, 2);
    EXPECT_EQ(below, -1);
}

TEST(Numeric, OverflowsOutsideTheRange) {
    for (const double value : {32767.5, 32768.0, -32768.6, -40000.0, 1e10, kInf, -kInf, kNaN}) {
        EXPECT_THROW(roundToInt16(value), Overflow) << value;
    }
    for (const double value : {2147483647.5, 2147483648.0, -2147483648.6, 1e300, kInf, -kInf, kNaN}) {
        EXPECT_THROW(roundToInt32(value), Overflow) << value;
    }
    EXPECT_EQ(roundToInt16(32767.4), 32767);
    EXPECT_EQ(roundToInt32(2147483647.4), 2147483647);
}

} // namespace
} // namespace nirb::core
