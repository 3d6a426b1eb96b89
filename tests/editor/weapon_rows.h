#pragma once

// Where a weapon file's rows stand in the editor, for the tests of weapon files.
#include "editor/unit_editor.h"

#include <QString>

namespace nirb::test {

// The row of key in the weapon named weapon (its heading when key is empty); -1 when there is none.
inline int rowOf(const editor::UnitEditor& editor, const QString& weapon, const QString& key = {}) {
    const editor::FieldRows& rows = editor.rows();
    bool inWeapon = false;
    for (int k = 0; k < rows.rowCount(); ++k) {
        if (rows.record(k).kind == editor::RowKind::Heading) {
            inWeapon = rows.name(k) == weapon;
            if (inWeapon && key.isEmpty())
                return k;
            continue;
        }
        if (inWeapon && rows.name(k) == key)
            return k;
    }
    return -1;
}

} // namespace nirb::test
