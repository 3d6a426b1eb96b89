#pragma once

#include "core/unit_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// One field of a unit set to a value, as a table of many units sets it.
struct FieldChange {
    std::u16string name;
    std::u16string value;
};

// The bytes of a unit file with the changes made in its own text, one changed line per changed value.
//
// A change sets the first live row of its name at the unit's own level: not in a sub-section such as
// "[customParams]", not after the brace that closes the unit, and not commented out ("//Name=..."); names
// are compared without letter case and without the blanks around them. A unit without such a row gets the
// field as a new line `name=value;` after the last row line of its own level (as adding a field after that
// row would, with its indentation and line end), several such in the order of the changes. Of two changes
// of one name, the later one counts.
//
// Nothing when the unit has rows but none at its own level, so there is no place a new field would be the
// unit's own. A change whose value (or, for a new line, name) would not read back as it stands comes back as
// an UnwritableField whose row is the index of the change.
std::optional<WrittenUnit> applyFieldChanges(std::string_view source,
                                             const std::vector<FieldChange>& changes);

// Which rows of content (read from source) stand at the unit's own level, where applyFieldChanges sets a
// field: not inside a sub-section, and not after the brace that closes the unit. Parallel to content.rows.
std::vector<bool> ownLevelRows(std::string_view source, const UnitFileContent& content);

} // namespace nirb::core
