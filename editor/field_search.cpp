#include "editor/field_search.h"

#include "core/same_name.h"
#include "editor/program_texts.h"

namespace nirb::editor {

namespace {

// Visits the rows in search order from the one after from, each once, until visit says stop; the row it
// stopped at, or -1.
template <class Visit> int walkRows(int count, int from, SearchDirection direction, Visit visit) {
    if (count <= 0)
        return -1;
    const int step = direction == SearchDirection::Forward ? 1 : count - 1;
    int k = from < 0 || from >= count ? (direction == SearchDirection::Forward ? count - 1 : 0) : from;
    for (int visited = 0; visited < count; ++visited) {
        k = (k + step) % count;
        if (visit(k))
            return k;
    }
    return -1;
}

} // namespace

int findFieldRow(const FieldRows& rows, const QString& text, int from, SearchDirection direction,
                 bool exactFirst) {
    if (text.isEmpty())
        return -1;
    const int count = rows.rowCount();
    if (exactFirst) {
        const int exact = walkRows(count, from, direction, [&](int k) {
            return core::sameName(u16View(rows.label(k).caption()), u16View(text));
        });
        if (exact >= 0)
            return exact;
    }
    return walkRows(count, from, direction,
                    [&](int k) { return rows.label(k).caption().contains(text, Qt::CaseInsensitive); });
}

} // namespace nirb::editor
