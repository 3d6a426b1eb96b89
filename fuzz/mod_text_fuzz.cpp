// What the user types into the mod's boxes and pastes into its table: a filter text, a search of the mod and
// a block of cells. None of them fails on any text; a block of cells written and read again is the same
// block; a filter's problem points inside the text; the places found in a unit or weapon file stand on its
// lines, and a replace changes only a value that holds what was searched for.

#include "core/code_page.h"
#include "core/mod_search.h"
#include "core/tab_separated.h"
#include "core/unit_filter.h"
#include "core/unit_values.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using nirb::fuzz::require;
namespace core = nirb::core;

namespace {

std::size_t lineCount(std::string_view bytes) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    return lines + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nirb::fuzz::Input input(data, size);
    const std::uint8_t mode = input.byte();
    const std::string bytes(input.restAsBytes());
    const std::u16string text = core::decodeCodePage(bytes);

    if (mode % 3 == 0) {
        const core::CellGrid grid = core::readTabSeparated(text);
        require(core::readTabSeparated(core::writeTabSeparated(grid)) == grid,
                "a block of cells written and read again is the same block");
        for (const auto& row : grid)
            require(!row.empty(), "every row has a cell");
        return 0;
    }

    if (mode % 3 == 1) {
        const auto parsed = core::parseUnitFilter(text);
        if (const auto* error = std::get_if<core::FilterError>(&parsed)) {
            require(error->position + error->length <= text.size(),
                    "a filter's problem points inside the text");
            return 0;
        }
        const core::UnitFilter& filter = std::get<core::UnitFilter>(parsed);
        // The filter's own words as a unit's values: it runs over any values without failing.
        std::vector<core::UnitRow> rows;
        for (const core::FieldCondition& condition : filter.conditions)
            rows.push_back({condition.field, condition.operand});
        const core::UnitRowValues values(rows);
        (void)core::filterAccepts(filter, text, values);
        for (const core::FieldCondition& condition : filter.conditions)
            require(!condition.field.empty() && !condition.operand.empty(),
                    "a condition has a field and a value");
        return 0;
    }

    // The text's first line is the search, the rest a unit or weapon file.
    const std::size_t end = bytes.find('\n');
    const std::string_view typed = std::string_view(bytes).substr(0, end);
    const std::string_view file =
        end == std::string::npos ? std::string_view() : std::string_view(bytes).substr(end + 1);
    const auto search = core::parseModSearch(core::decodeCodePage(typed));
    if (!search)
        return 0;
    const bool weapons = (mode & 4) != 0;
    const std::vector<core::SearchHit> hits =
        weapons ? core::searchWeaponText(file, *search) : core::searchUnitText(file, *search);
    const std::size_t lines = lineCount(file);
    for (const core::SearchHit& hit : hits) {
        require(hit.line >= 1 && hit.line <= lines, "a place found stands on a line of the file");
        const auto replaced = core::replacedValue(*search, hit.value, u"X");
        if (replaced && search->kind == core::ModSearch::Kind::Text)
            require(core::containsFolded(hit.value, search->value),
                    "only a value holding the text is replaced");
    }
    return 0;
}
