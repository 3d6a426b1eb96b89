#include "core/unit_outline.h"

#include <algorithm>

namespace nirb::core {

void insertOutlineRow(UnitFileContent& content, std::size_t k, std::int32_t section,
                      std::optional<std::size_t> givenLine) {
    std::vector<RowPlace>& places = content.places;
    k = std::min(k, places.size());
    // Without a line of its own, the new line follows the line of the row before it; the first row takes
    // the line the old first row had.
    const std::size_t line = givenLine        ? *givenLine
                             : k > 0          ? places[k - 1].line + 1
                             : places.empty() ? 1
                                              : places[0].line;
    // Room first: should it not be had, the outline stays as it was.
    places.reserve(places.size() + 1);
    for (std::size_t i = k; i < places.size(); ++i)
        ++places[i].line;
    places.insert(places.begin() + std::ptrdiff_t(k), RowPlace{line, true});

    for (std::size_t s = 0; s < content.sections.size(); ++s) {
        RowSection& range = content.sections[s];
        if (std::int32_t(s) == section) {
            if (range.rowCount == 0)
                range.firstRow = k;
            ++range.rowCount;
        } else if (range.firstRow >= k) {
            ++range.firstRow;
        }
    }
    // A row added after one inside the unit's braces stands inside them too.
    if (k <= content.rowsBeforeUnitEnd)
        ++content.rowsBeforeUnitEnd;
}

void removeOutlineRow(UnitFileContent& content, std::size_t k) {
    std::vector<RowPlace>& places = content.places;
    if (k >= places.size())
        return;
    places.erase(places.begin() + std::ptrdiff_t(k));
    for (std::size_t i = k; i < places.size(); ++i)
        --places[i].line;
    for (RowSection& range : content.sections) {
        if (range.firstRow > k)
            --range.firstRow;
        else if (k < range.firstRow + range.rowCount)
            --range.rowCount;
    }
    if (k < content.rowsBeforeUnitEnd)
        --content.rowsBeforeUnitEnd;
}

} // namespace nirb::core
