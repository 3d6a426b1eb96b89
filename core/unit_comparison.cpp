/*
 * Compares units field by field: fieldsOfUnits gathers the fields set at the units' own level,
 * once each whatever the letter case, and valuesDiffer tells whether one field's values across
 * those units disagree.
 */
#include "core/unit_comparison.h"

#include "core/blanks.h"
#include "core/field_changes.h"
#include "core/field_suggester.h"
#include "core/number_value.h"
#include "core/unit_file.h"

#include <unordered_set>

namespace nirb::core {

std::vector<std::u16string> fieldsOfUnits(const std::vector<std::string_view>& units) {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    for (const std::string_view bytes : units) {
        const UnitFileContent content = readUnitBytes(bytes);
        // Marks the rows of the unit's own level, so rows in sub-sections or after the closing
        // brace are skipped.
        const std::vector<bool> own = ownLevelRows(content);
        for (std::size_t row = 0; row < content.rows.size(); ++row) {
            const std::u16string_view name = trimBlanks(content.rows[row].name);
            if (!own[row] || !content.places[row].hasEquals || name.empty() || name.starts_with(u"//"))
                continue;
            // The key is the folded name, so "Name" after "NAME" adds nothing and the first
            // spelling is kept.
            if (seen.insert(foldedName(name)).second)
                names.emplace_back(name);
        }
    }
    return names;
}

bool valuesDiffer(const std::vector<std::optional<std::u16string_view>>& values) {
    if (values.empty())
        return false;
    const std::optional<std::u16string_view>& first = values.front();
    // The first value is parsed once, not again for each comparison.
    const std::optional<double> firstNumber = first ? numberValue(*first) : std::nullopt;
    for (const std::optional<std::u16string_view>& value : values) {
        if (value.has_value() != first.has_value())
            return true;
        if (!value || trimBlanks(*value) == trimBlanks(*first))
            continue;
        const std::optional<double> number = numberValue(*value);
        // "1.50" beside "1.5" differs as text but gives equal numbers, so it passes; "abc" beside
        // "abd" has no number and differs.
        if (!number || !firstNumber || *number != *firstNumber)
            return true;
    }
    return false;
}

} // namespace nirb::core
