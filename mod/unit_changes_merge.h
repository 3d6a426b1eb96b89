#pragma once

#include "core/unit_merge.h"
#include "forms/services.h"
#include "mod/unit_changes_writer.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace nirb::mod {

// Asked before Save All merges the field table's edits of a unit into its file, changed on disk since it was
// read: the file's path and the edits that cannot be merged (they stay unsaved in the table). True merges;
// false leaves the file as it is, not written.
using MergeQuestion =
    std::function<bool(const QString& path, const std::vector<core::MergeConflict>& conflicts)>;

struct UnitMergeWrite {
    UnitWriteResult written;          // error: why nothing was written
    std::vector<std::size_t> applied; // the changes the file holds now, by their index
};

// Save All's answer to a unit file changed on disk: the table's changes (each with the value read) applied
// to the file as it is now, where its fields stand, once the user has seen what cannot be merged and said
// yes; written only while the file still holds what was merged into. Without a question to ask, or when
// the user says no, nothing is written and the file is named as changed on disk.
UnitMergeWrite mergeUnitChanges(const std::string& path, const std::vector<core::TableChange>& changes,
                                const MergeQuestion& ask);

// The question asked through messages, over owner: "Leave It" (the default) or "Merge", with the edits that
// cannot be merged listed first.
MergeQuestion askToMerge(forms::MessageBoxService& messages, QWidget* owner);

} // namespace nirb::mod
