#pragma once

#include <cstdint>

namespace nirb::editor {

// Sizes the field layout works with, fixed when the main window loads.
struct LayoutMetrics {
    std::int32_t RowHeight = 0;
    std::int32_t LabelLeft = 0;
    std::int16_t TextWidth = 0;
    std::int32_t BottomMargin = 0;
};

} // namespace nirb::editor
