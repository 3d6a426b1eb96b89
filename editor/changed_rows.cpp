#include "editor/changed_rows.h"

namespace nirb::editor {

bool ChangedRows::isChanged(int k) const {
    const std::optional<QString>& saved = m_rows.savedValue(k);
    return !saved || *saved != m_rows.value(k);
}

void ChangedRows::refresh(int k) {
    if (k < 0 || k >= m_rows.rowCount())
        return;
    const bool changed = isChanged(k);
    // An unchanged row that was never marked has nothing to undo: most edits of most rows end here.
    if (!changed && !m_marks.hasMark(k, RowMark::Changed))
        return;
    m_marks.setMark(k, RowMark::Changed, changed);
    const std::optional<QString>& saved = m_rows.savedValue(k);
    m_rows.setToolTipNote(k, !changed ? QString()
                             : saved  ? QStringLiteral("Saved value: ") + *saved
                                      : kAddedNote);
}

void ChangedRows::refreshAll() {
    for (int k = 0; k < m_rows.rowCount(); ++k)
        refresh(k);
}

void ChangedRows::clear() {
    for (int k = 0; k < m_rows.rowCount(); ++k) {
        if (m_marks.hasMark(k, RowMark::Changed))
            m_rows.setToolTipNote(k, QString());
    }
    m_marks.clearMark(RowMark::Changed);
}

} // namespace nirb::editor
