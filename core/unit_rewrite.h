#pragma once

#include "core/unit_file.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace nirb::core {

// The bytes of the file a unit was read from, with only the values that differ from the rows replaced where
// they stand: every other byte stays, line ends, comments, sub-sections and the text around each value
// included. A row line without "=" that gets a value gains "=value;" at its end, as the fixed layout would
// write it. Nothing when the rows no longer match the file's row lines (another number of rows, or another
// name); a row whose new value would not read back as it stands comes back as an UnwritableField.
std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, const std::vector<UnitRow>& rows);

// The same over rows handed out one at a time, so that a caller holding them elsewhere (the window's rows)
// copies none of them: the views stay valid until the next row is asked for.
struct RowText {
    std::u16string_view name;
    std::u16string_view value;
};
std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, std::size_t rowCount,
                                            const std::function<RowText(std::size_t row)>& rowAt);

} // namespace nirb::core
