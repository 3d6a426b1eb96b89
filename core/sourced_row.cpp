#include "core/sourced_row.h"

namespace nirb::core {

std::size_t sectionLevel(std::u16string_view sectionName) {
    if (sectionName.empty()) {
        return 0;
    }
    // Each header ends at its first "]", and the next one begins right after it.
    std::size_t level = 1;
    for (std::size_t i = 0; i + 1 < sectionName.size(); ++i) {
        if (sectionName[i] == u']' && sectionName[i + 1] == u'[') {
            ++level;
        }
    }
    return level;
}

std::vector<SourcedRow> sourcedRows(std::vector<UnitRow> rows) {
    std::vector<SourcedRow> sourced;
    sourced.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sourced.push_back({std::move(rows[i].name), std::move(rows[i].value), i});
    }
    return sourced;
}

} // namespace nirb::core
