#include "core/unit_values.h"

#include "core/blanks.h"
#include "core/field_name.h"
#include "core/field_suggester.h"

namespace nirb::core {

UnitRowValues::UnitRowValues(const UnitFileContent& content) {
    std::size_t section = 0;
    for (std::size_t i = 0; i < content.rows.size() && i < content.rowsBeforeUnitEnd; ++i) {
        while (section < content.sections.size() &&
               content.sections[section].firstRow + content.sections[section].rowCount <= i)
            ++section;
        const bool inSection = section < content.sections.size() && content.sections[section].firstRow <= i;
        const bool named = i >= content.places.size() || content.places[i].hasEquals;
        if (!inSection && named)
            add(content.rows[i]);
    }
}

UnitRowValues::UnitRowValues(const std::vector<UnitRow>& rows) {
    for (const UnitRow& row : rows)
        add(row);
}

void UnitRowValues::add(const UnitRow& row) {
    const FieldName name = classifyFieldName(row.name);
    if (name.commentedOut || name.field.empty())
        return;
    // The first row of a name is the one the unit means; emplace keeps it.
    m_values.emplace(foldedName(name.field), row.value);
}

std::optional<std::u16string_view> UnitRowValues::findFolded(std::u16string_view folded) const {
    const auto found = m_values.find(std::u16string(folded));
    if (found == m_values.end())
        return std::nullopt;
    return std::u16string_view(found->second);
}

} // namespace nirb::core
