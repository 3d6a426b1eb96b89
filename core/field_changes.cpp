#include "core/field_changes.h"

#include "core/blanks.h"
#include "core/same_name.h"
#include "core/text_lines.h"
#include "core/unit_rewrite.h"

#include <limits>

namespace nirb::core {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

} // namespace

std::vector<bool> ownLevelRows(const UnitFileContent& content) {
    std::vector<bool> own(content.rows.size(), true);
    for (const RowSection& section : content.sections) {
        for (std::size_t i = 0; i < section.rowCount; ++i) {
            own[section.firstRow + i] = false;
        }
    }
    for (std::size_t row = content.rowsBeforeUnitEnd; row < own.size(); ++row) {
        own[row] = false;
    }
    return own;
}

std::optional<WrittenUnit> applyFieldChanges(std::string_view source,
                                             const std::vector<FieldChange>& changes) {
    const UnitFileContent content = readUnitBytes(source);
    const std::vector<bool> own = ownLevelRows(content);

    std::vector<std::size_t> changeOfRow(content.rows.size(), kNone);
    std::vector<std::size_t> addedChanges; // the changes of fields the unit lacks, one per name
    for (std::size_t c = 0; c < changes.size(); ++c) {
        std::size_t row = 0;
        while (row < content.rows.size() &&
               !(own[row] && !trimBlanks(content.rows[row].name).starts_with(u"//") &&
                 sameName(content.rows[row].name, changes[c].name))) {
            ++row;
        }
        if (row < content.rows.size()) {
            changeOfRow[row] = c;
            continue;
        }
        bool merged = false;
        for (std::size_t& added : addedChanges) {
            if (sameName(changes[added].name, changes[c].name)) {
                added = c;
                merged = true;
            }
        }
        if (!merged) {
            addedChanges.push_back(c);
        }
    }

    // New fields follow the last row line of the unit's own level; a unit without rows takes them in front.
    std::size_t insertAt = 0;
    for (std::size_t row = 0; row < content.rows.size(); ++row) {
        if (own[row]) {
            insertAt = row + 1;
        }
    }
    if (!addedChanges.empty() && insertAt == 0 && !content.rows.empty()) {
        return std::nullopt;
    }

    // The rows in order: the file's up to insertAt, the new ones, then the rest of the file's.
    const std::size_t added = addedChanges.size();
    const auto changeOf = [&](std::size_t row) {
        if (row >= insertAt && row < insertAt + added) {
            return addedChanges[row - insertAt];
        }
        return changeOfRow[row < insertAt ? row : row - added];
    };
    std::optional<WrittenUnit> written =
        rewriteUnitRows(source, content.rows.size() + added, [&](std::size_t row) -> SourcedRowText {
            if (row >= insertAt && row < insertAt + added) {
                const FieldChange& change = changes[addedChanges[row - insertAt]];
                return {change.name, change.value, std::nullopt};
            }
            const std::size_t sourceRow = row < insertAt ? row : row - added;
            const std::size_t change = changeOfRow[sourceRow];
            return {content.rows[sourceRow].name,
                    change == kNone ? std::u16string_view(content.rows[sourceRow].value)
                                    : std::u16string_view(changes[change].value),
                    sourceRow};
        });
    if (written) {
        if (auto* bad = std::get_if<UnwritableField>(&*written)) {
            bad->row = changeOf(bad->row);
        }
    }
    return written;
}

} // namespace nirb::core
