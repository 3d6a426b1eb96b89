#pragma once

#include "core/sourced_row.h"
#include "core/unit_file.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace nirb::core {

// The bytes of the file a unit was read from, with the rows as they are now written into it, and every
// other byte as it stands: line ends, comments, sub-sections and the text around each value.
//
// The rows are walked in step with the file's row lines (the lines holding ";"):
// - A kept row (one with a sourceRow) whose value differs has only its value replaced where it stands
//   (`Name=A=B;` keeps its `=B;`). The blanks around a value are the line's, like those around a name:
//   `Field= 0 -10 0;` set to `0 -12 0` (or to ` 0 -12 0`) becomes `Field= 0 -12 0;`, and a value that
//   differs only in its blanks leaves the line as it is. A row line without "=" that gets a value gains
//   "=value;" at its end.
// - A row line whose row is gone is taken out with its own line end, and nothing else: a note after its ";"
//   goes with it. A last line without a line end leaves the file ending with the line end of the line before
//   it, which that line had already: taking that away too would change a second line.
// - An added row (no sourceRow) is one new line `name=value;`, right after the line of the row before it
//   (after the new line of that row when several are added one after another), indented with that line's
//   leading blanks and ended with that line's own line end. When that line is the last one and has no line
//   end, the new line begins with the file's line end instead and itself has none, so that only what must
//   change does. An added row before every kept row goes before the first row line, with its indentation
//   and line end. In a file without any row line, added rows go after the line holding the first "{", one
//   TAB deeper than it, or at the end of the file when it has no "{".
//   The file's line end is its first one, or CR LF in a file of one line.
// - The name of an added row reads back with its line's indentation in front of it, less the one leading TAB
//   that the reader takes away; take the names of the rows as readUnitBytes gives them after a save.
//
// Nothing when the rows no longer match the file: a sourceRow that is not one of its row lines, kept rows out
// of the file's order (the same row line twice included), or a kept row whose name is not its line's. A row
// whose value (or, for an added row, name) would not read back as it stands comes back as an UnwritableField
// naming its index among rows.
std::optional<WrittenUnit> rewriteUnitRows(std::string_view source, const std::vector<SourcedRow>& rows);
std::optional<WrittenUnit> rewriteUnitRows(std::string_view source, std::size_t rowCount,
                                           const std::function<SourcedRowText(std::size_t row)>& rowAt);

// The same for rows that are the file's row lines one for one, in order, as they were before rows could be
// added or removed: nothing when there are more or fewer rows than row lines, or another name.
std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, const std::vector<UnitRow>& rows);

// The same over rows handed out one at a time (see RowText).
std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, std::size_t rowCount,
                                            const std::function<RowText(std::size_t row)>& rowAt);

} // namespace nirb::core
