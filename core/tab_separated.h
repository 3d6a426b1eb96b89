#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// A block of cells as spreadsheets put it on the clipboard: one line per row, cells separated by TABs. A
// cell holding a TAB, a line break or a leading '"' stands between double quotes with each '"' doubled.
using CellGrid = std::vector<std::vector<std::u16string>>;

// The rows of text: lines end with CR LF, LF or CR; the line break after the last row ends it rather than
// starting an empty one. A cell that begins with '"' and has its closing quote right before a TAB or the
// end of its line is quoted; any other '"' is text as it stands, as spreadsheets copy it.
CellGrid readTabSeparated(std::u16string_view text);

// The rows as text, each line ended by LF (the last included), cells quoted where reading needs it.
std::u16string writeTabSeparated(const CellGrid& rows);

} // namespace nirb::core
