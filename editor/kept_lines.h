#pragma once

#include "editor/field_row.h"

#include <cstddef>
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

} // namespace nirb::editor
