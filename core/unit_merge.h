#pragma once

#include "core/field_changes.h"
#include "core/unit_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// A row of a unit being merged: the unit's rows as the editor holds them (sourceRow: the row line of the
// file as it was read, nothing for a row added since), or the merged rows (sourceRow: the row line of the
// file as it is on disk now).
struct MergeRow {
    std::u16string name;
    std::u16string value;
    std::optional<std::size_t> sourceRow;
    // The sub-section the row stands in ("[customParams]"), empty for the unit's own section.
    std::u16string section;
    std::size_t level = 0; // how deep in sub-sections (see SourcedRowText)
    // For a removed row put back: the line it had and its line end (see SourcedRowText).
    std::string keptLine;
    std::string keptLineEnd;

    bool operator==(const MergeRow&) const = default;
};

// An edit that the file on disk does not take as it stands now.
struct MergeConflict {
    enum class Kind {
        ChangedBoth,             // the value was changed here and there, to different values
        RemovedThereChangedHere, // the row is gone from the file, and its value was changed here
        RemovedHereChangedThere, // the row was removed here, and the file changed its value
        AddedBoth,               // the field was added here and there, with different values
    };
    Kind kind = Kind::ChangedBoth;
    std::u16string section; // as MergeRow::section
    std::u16string name;
    std::optional<std::u16string> read;  // the value as the file was read, nothing for an added field
    std::optional<std::u16string> here;  // the value as edited, nothing for a removed row
    std::optional<std::u16string> there; // the value in the file now, nothing for a row gone from it

    bool operator==(const MergeConflict&) const = default;
};

struct UnitMerge {
    // What the file on disk does not take; those edits are left out of rows and written.
    std::vector<MergeConflict> conflicts;
    // The merged rows in order, each kept row standing for a row line of the file on disk.
    std::vector<MergeRow> rows;
    // The file on disk with the merged rows written into its own text, as a save writes them; nothing when
    // the rows edited do not match the file as read.
    std::optional<WrittenUnit> written;
};

// Applies the edits of a unit (ours: its rows, against read: the bytes they were read from) to the file as
// it is now (onDisk), where each row stands there. Rows are matched by their section, their name (without
// letter case and blanks) and which row of that name in that section they are. A value changed here is set
// when the file still holds the value read (or holds the new value already); a row removed here goes when
// the file still holds it as read; a row added here goes after the row it followed here (the nearest one
// still in the file), in its own section. Everything else in the file stays as it is on disk, byte for byte.
// An edit that meets a change on disk is a conflict: listed, and left out.
UnitMerge mergeUnit(std::string_view read, const std::vector<MergeRow>& ours, std::string_view onDisk);

// A field set by a table of units, with the value the unit had when it was read (nothing: it lacked the
// field).
struct TableChange {
    std::u16string name;
    std::optional<std::u16string> read;
    std::u16string value;
};
struct TableMerge {
    std::vector<MergeConflict> conflicts;
    // The changes the file on disk takes, for applyFieldChanges: those whose field still holds the value
    // read there. A change to the value the file holds already is left out: there is nothing to write.
    std::vector<FieldChange> changes;
    // Indices into the changes given: which are written (or hold already), which conflict.
    std::vector<std::size_t> applied;
};
// The same for the field table's edits of a unit, against the unit's own level of the file on disk (the
// rows applyFieldChanges sets).
TableMerge mergeTableChanges(std::string_view onDisk, const std::vector<TableChange>& changes);

} // namespace nirb::core
