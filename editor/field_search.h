#pragma once

#include "editor/field_rows.h"

#include <QString>

namespace nirb::editor {

enum class SearchDirection { Forward, Backward };

// The row, after row from going forward or before it going backward and wrapping round at either end, whose
// field name contains text, ignoring letter case; -1 when none does (or text is empty). With exactFirst a
// row whose whole name equals text is taken before rows that only contain it. from may be -1 (no row yet):
// the search then starts at the first row going forward and at the last going backward.
int findFieldRow(const FieldRows& rows, const QString& text, int from, SearchDirection direction,
                 bool exactFirst);

} // namespace nirb::editor
