#pragma once

#include "core/unit_merge.h"

#include <QString>

#include <vector>

namespace nirb::editor {

// What a merge could not apply, one line each (the first lines of a long list, and how many more), for the
// question asked before anything changes: each edit with what it meets on disk and what then stays.
QString mergeConflictList(const std::vector<core::MergeConflict>& conflicts);

} // namespace nirb::editor
