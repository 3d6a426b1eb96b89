#pragma once

#include "core/unit_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// A row of a unit as the editor holds it, together with the row line of the file it was read from. Saving
// into the file's own text tells kept, removed and added rows apart by this alone, so that rows with the same
// name (a duplicate key, or "weapon1" in two sub-sections) are never confused with one another.
struct SourcedRow {
    std::u16string name;
    std::u16string value;
    // The index of its row line among the file's row lines (the index readUnitBytes gave the row), or
    // nothing for a row added since the file was read.
    std::optional<std::size_t> sourceRow;

    bool operator==(const SourcedRow&) const = default;
};

// A row's name and value handed out as views by a caller that keeps its rows elsewhere (the window's rows),
// so that saving or checking them copies none: the views stay valid until the next row is asked for.
struct RowText {
    std::u16string_view name;
    std::u16string_view value;
};

// The same with the row line of the file it stands for.
struct SourcedRowText {
    std::u16string_view name;
    std::u16string_view value;
    std::optional<std::size_t> sourceRow;
    // How deep in sub-sections the row stands: 0 in the unit's own section, 1 in "[customParams]", 2 in
    // "[a][b]". An added row goes into its own level, never into a deeper one.
    std::size_t level = 0;
    // For an added row that was a line of the file once (a removed row put back): that line as it stood,
    // without its line end, and its line end. The row is written as that line, its value put in when it
    // differs; empty for a row new to the unit.
    std::string_view keptLine{};
    std::string_view keptLineEnd{};
};

// How deep a sub-section stands, from its headers as a unit's outline names them: "[customParams]" is 1,
// "[a][b]" is 2, the unit's own section (no name) 0.
std::size_t sectionLevel(std::u16string_view sectionName);

// The rows just read from a file: each one from its own row line.
std::vector<SourcedRow> sourcedRows(std::vector<UnitRow> rows);

} // namespace nirb::core
