#pragma once

#include <cstdint>

namespace nirb::editor {

// Sizes the field layout works with, fixed when the editor's window loads.
struct LayoutMetrics {
    std::int32_t rowHeight = 0;
    std::int32_t labelLeft = 0;
    std::int16_t textWidth = 0;
    std::int32_t bottomMargin = 0;
};

// The width of the window as it was designed, and as it first opens: in a wider window the value boxes
// reach up to the scroll bar.
inline constexpr float kDesignedWindowWidth = 6500;

} // namespace nirb::editor
