#include "core/sourced_row.h"

namespace nirb::core {

std::vector<SourcedRow> sourcedRows(std::vector<UnitRow> rows) {
    std::vector<SourcedRow> sourced;
    sourced.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sourced.push_back({std::move(rows[i].name), std::move(rows[i].value), i});
    }
    return sourced;
}

} // namespace nirb::core
