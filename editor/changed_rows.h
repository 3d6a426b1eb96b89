#pragma once

#include "editor/field_rows.h"
#include "editor/row_marks.h"

namespace nirb::editor {

// Which rows differ from the file as last read or saved: a row whose value is not its saved value, or a
// row added since, is marked Changed and its tooltip ends with the saved value.
class ChangedRows {
public:
    ChangedRows(FieldRows& rows, RowMarks& marks) : m_rows(rows), m_marks(marks) {}
    Q_DISABLE_COPY_MOVE(ChangedRows)

    static inline const QString kAddedNote = QStringLiteral("Added since the file was read or saved.");

    bool isChanged(int k) const;
    // Row k's value or presence changed: its mark and tooltip follow.
    void refresh(int k);
    void refreshAll();
    // The unit was read, made or saved: no row differs from it.
    void clear();

private:
    FieldRows& m_rows;
    RowMarks& m_marks;
};

} // namespace nirb::editor
