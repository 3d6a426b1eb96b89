#pragma once

#include "core/unit_file.h"
#include "editor/field_row.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace nirb::editor {

// How deep a sub-section stands, from its headers as the outline names it: "[customParams]" is 1,
// "[a][b]" is 2, the unit's own section (no name) 0.
std::size_t sectionLevel(std::u16string_view sectionName);

// Line lineNumber (counted from 1) of text, whole, with its line end, as a row taken away keeps it; nothing
// when the text has no such line.
std::shared_ptr<const KeptLine> keptLineAt(std::string_view text, std::size_t lineNumber,
                                           const QString& sectionName);

// The number the rows' records give the sub-section named sectionName in outline, -1 for the unit's own
// section (no name). A section whose rows are all gone is no longer in an outline read since: it is put
// back, with no row yet, at the end (rowCount: the rows the unit has).
std::int32_t sectionNumbered(core::UnitFileContent& outline, const QString& sectionName,
                             std::size_t rowCount);

} // namespace nirb::editor
