#include "core/unit_merge.h"

#include "core/blanks.h"
#include "core/same_name.h"
#include "core/sourced_row.h"
#include "core/unit_rewrite.h"

#include <map>
#include <tuple>

namespace nirb::core {

namespace {

// A row's place in a unit that both sides agree on: its section, its name, and which row of that name in
// that section it is.
using RowKey = std::tuple<std::u16string, std::u16string, std::size_t>;

// Rows after the brace that closes the unit are a section of their own: no row of the unit is one of them.
constexpr std::u16string_view kAfterUnit = u"}";

std::u16string sectionOfRow(const UnitFileContent& content, std::size_t row) {
    for (const RowSection& section : content.sections) {
        if (row >= section.firstRow && row < section.firstRow + section.rowCount) {
            return section.name;
        }
    }
    return row >= content.rowsBeforeUnitEnd ? std::u16string(kAfterUnit) : std::u16string();
}

struct KeyedRows {
    std::vector<std::u16string> sections; // parallel to the rows
    std::vector<RowKey> keys;
    std::map<RowKey, std::size_t> rowOfKey;
};

KeyedRows keyedRows(const UnitFileContent& content) {
    KeyedRows keyed;
    std::map<std::pair<std::u16string, std::u16string>, std::size_t> seen;
    for (std::size_t row = 0; row < content.rows.size(); ++row) {
        keyed.sections.push_back(sectionOfRow(content, row));
        std::pair<std::u16string, std::u16string> name{nameKey(keyed.sections.back()),
                                                       nameKey(content.rows[row].name)};
        const std::size_t occurrence = seen[name]++;
        keyed.keys.emplace_back(std::move(name.first), std::move(name.second), occurrence);
        keyed.rowOfKey.emplace(keyed.keys.back(), row);
    }
    return keyed;
}

// Values agree when they say the same: the blanks around a value are its line's, as a save keeps them.
bool sameValue(std::u16string_view a, std::u16string_view b) {
    return trimBlanks(a) == trimBlanks(b);
}

} // namespace

UnitMerge mergeUnit(std::string_view read, const std::vector<MergeRow>& ours, std::string_view onDisk) {
    UnitMerge merge;
    const UnitFileContent base = readUnitBytes(read);
    const UnitFileContent disk = readUnitBytes(onDisk);
    const KeyedRows baseKeys = keyedRows(base);
    const KeyedRows diskKeys = keyedRows(disk);

    // Which of our rows stands for each row read; none for a row removed here.
    constexpr std::size_t kNone = std::size_t(-1);
    std::vector<std::size_t> oursOfBase(base.rows.size(), kNone);
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (!ours[i].sourceRow) {
            continue;
        }
        const std::size_t source = *ours[i].sourceRow;
        if (source >= base.rows.size() || oursOfBase[source] != kNone ||
            !sameName(ours[i].name, base.rows[source].name)) {
            return merge; // the rows are not those of the file read
        }
        oursOfBase[source] = i;
    }

    // The rows on disk, each with the value it gets and whether it stays; a row read is found there by its
    // key.
    std::vector<std::u16string> values;
    std::vector<bool> stays(disk.rows.size(), true);
    for (const UnitRow& row : disk.rows) {
        values.push_back(row.value);
    }
    std::vector<bool> diskRowRead(disk.rows.size(), false); // it stands for a row of the file read
    for (std::size_t b = 0; b < base.rows.size(); ++b) {
        const auto found = diskKeys.rowOfKey.find(baseKeys.keys[b]);
        // An index rather than an optional: the optimiser cannot follow an optional's value through the
        // branches below and warns it may be read unset.
        const std::size_t d = found == diskKeys.rowOfKey.end() ? kNone : found->second;
        if (d != kNone) {
            diskRowRead[d] = true;
        }
        const std::u16string& readValue = base.rows[b].value;
        const std::size_t o = oursOfBase[b];
        const MergeConflict conflict{MergeConflict::Kind::ChangedBoth,
                                     baseKeys.sections[b],
                                     base.rows[b].name,
                                     readValue,
                                     o == kNone ? std::nullopt : std::optional(ours[o].value),
                                     d != kNone ? std::optional(disk.rows[d].value) : std::nullopt};
        const bool changedThere = d != kNone && !sameValue(disk.rows[d].value, readValue);
        if (o == kNone) {
            if (d == kNone) {
                continue; // removed on both sides
            }
            if (changedThere) {
                merge.conflicts.push_back(conflict);
                merge.conflicts.back().kind = MergeConflict::Kind::RemovedHereChangedThere;
            } else {
                stays[d] = false;
            }
            continue;
        }
        if (sameValue(ours[o].value, readValue)) {
            continue; // not changed here: the file's value stands, whatever it is
        }
        if (d == kNone) {
            merge.conflicts.push_back(conflict);
            merge.conflicts.back().kind = MergeConflict::Kind::RemovedThereChangedHere;
        } else if (!changedThere) {
            values[d] = ours[o].value;
        } else if (!sameValue(disk.rows[d].value, ours[o].value)) {
            merge.conflicts.push_back(conflict);
        }
    }

    // Rows added here go after the row they follow here, the nearest one that the file still has; before
    // the file's first row when there is none.
    std::vector<std::vector<std::size_t>> addedAfter(disk.rows.size() + 1); // [0]: before every row
    std::vector<bool> diskRowTaken(disk.rows.size(), false); // an addition there that ours matches
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].sourceRow) {
            continue;
        }
        // A field added there too, in the same section, is the same addition when its value agrees.
        std::optional<std::size_t> addedThere;
        for (std::size_t d = 0; d < disk.rows.size() && !addedThere; ++d) {
            if (!diskRowRead[d] && !diskRowTaken[d] && sameName(diskKeys.sections[d], ours[i].section) &&
                sameName(disk.rows[d].name, ours[i].name)) {
                addedThere = d;
            }
        }
        if (addedThere) {
            diskRowTaken[*addedThere] = true;
            if (!sameValue(disk.rows[*addedThere].value, ours[i].value)) {
                merge.conflicts.push_back({MergeConflict::Kind::AddedBoth, ours[i].section, ours[i].name,
                                           std::nullopt, ours[i].value, disk.rows[*addedThere].value});
            }
            continue;
        }
        std::size_t after = 0;
        for (std::size_t j = i; j-- > 0;) {
            if (!ours[j].sourceRow) {
                continue;
            }
            const auto found = diskKeys.rowOfKey.find(baseKeys.keys[*ours[j].sourceRow]);
            if (found != diskKeys.rowOfKey.end()) {
                after = found->second + 1;
                break;
            }
        }
        addedAfter[after].push_back(i);
    }

    const auto addRowsAfter = [&](std::size_t place) {
        for (const std::size_t i : addedAfter[place]) {
            MergeRow row = ours[i];
            row.sourceRow.reset();
            merge.rows.push_back(std::move(row));
        }
    };
    addRowsAfter(0);
    for (std::size_t d = 0; d < disk.rows.size(); ++d) {
        if (stays[d]) {
            merge.rows.push_back({disk.rows[d].name,
                                  values[d],
                                  d,
                                  diskKeys.sections[d],
                                  sectionLevel(diskKeys.sections[d] == kAfterUnit ? std::u16string_view()
                                                                                  : diskKeys.sections[d]),
                                  {},
                                  {}});
        }
        addRowsAfter(d + 1);
    }
    merge.written = rewriteUnitRows(onDisk, merge.rows.size(), [&](std::size_t row) {
        const MergeRow& merged = merge.rows[row];
        SourcedRowText text{merged.name, merged.value, merged.sourceRow, merged.level};
        text.keptLine = merged.keptLine;
        text.keptLineEnd = merged.keptLineEnd;
        return text;
    });
    return merge;
}

TableMerge mergeTableChanges(std::string_view onDisk, const std::vector<TableChange>& changes) {
    TableMerge merge;
    const UnitFileContent disk = readUnitBytes(onDisk);
    const std::vector<bool> own = ownLevelRows(disk);
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const TableChange& change = changes[c];
        // The row applyFieldChanges would set: the first live one of the name at the unit's own level.
        std::optional<std::u16string> there;
        for (std::size_t row = 0; row < disk.rows.size() && !there; ++row) {
            if (own[row] && !trimBlanks(disk.rows[row].name).starts_with(u"//") &&
                sameName(disk.rows[row].name, change.name)) {
                there = disk.rows[row].value;
            }
        }
        const bool unchangedThere = there && change.read ? sameValue(*there, *change.read)
                                                         : there.has_value() == change.read.has_value();
        if (there && sameValue(*there, change.value)) {
            merge.applied.push_back(c); // the file holds it already
        } else if (unchangedThere) {
            merge.applied.push_back(c);
            merge.changes.push_back({change.name, change.value});
        } else {
            const MergeConflict::Kind kind = !there ? MergeConflict::Kind::RemovedThereChangedHere
                                             : change.read.has_value() ? MergeConflict::Kind::ChangedBoth
                                                                       : MergeConflict::Kind::AddedBoth;
            merge.conflicts.push_back({kind, {}, change.name, change.read, change.value, there});
        }
    }
    return merge;
}

} // namespace nirb::core
