#pragma once

#include "core/unit_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace nirb::core {

// Keeps what a unit's file says about where its rows stand (their lines, their sub-sections, the end of the
// unit) in step with rows added and removed in the editor, as the next save will write them: an added row
// is one new line right after the row before it, a removed row takes its own line away. The rows
// themselves are not touched: an outline holds none.

// A row is put in as row k (k == the number of rows: after the last), in sub-section section (an index
// into content.sections), or in the unit's own section when section is -1. Its line is line when given (a
// row taken away coming back to the line it had), else the line after the row before it.
void insertOutlineRow(UnitFileContent& content, std::size_t k, std::int32_t section,
                      std::optional<std::size_t> line = std::nullopt);
// Row k is taken away. Its sub-section keeps its place among the sections even when no row is left in it,
// as rows name their section by that place.
void removeOutlineRow(UnitFileContent& content, std::size_t k);

} // namespace nirb::core
