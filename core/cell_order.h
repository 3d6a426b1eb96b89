#pragma once

#include <compare>
#include <string_view>

namespace nirb::core {

// The order of a table's cells when a column is sorted: numbers first, by their value (9 before 10 before
// 100, -5 before 0.5; "10" and "10.0" alike), then texts without regard to letter case (the code page's
// rule), and empty cells (nothing but blanks, or no field at all) last. Cells that compare alike keep their
// order in a stable sort. A number is a whole value of the form findNumberText takes, of any length.
std::weak_ordering compareCells(std::u16string_view a, std::u16string_view b);

} // namespace nirb::core
