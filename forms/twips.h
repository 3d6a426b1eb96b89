#pragma once

#include <cmath>

namespace nirb::forms {

// The program keeps every position and size in twips; a Qt logical pixel is 15 of them (Qt scales logical
// pixels on high-DPI screens, so the numbers stay the same on every screen).
inline constexpr float kTwipsPerPixel = 15.0f;

inline int twipsToPixels(double twips) {
    const double pixels = std::nearbyint(twips / kTwipsPerPixel);
    // Widgets cannot be placed or sized beyond what an int holds; such values only arise from absurd input.
    return static_cast<int>(std::fmax(-1.0e9, std::fmin(1.0e9, pixels)));
}

inline float pixelsToTwips(int pixels) {
    return static_cast<float>(pixels) * kTwipsPerPixel;
}

} // namespace nirb::forms
