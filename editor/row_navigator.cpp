#include "editor/row_navigator.h"

#include "forms/combo_box.h"
#include "forms/text_box.h"

#include <algorithm>

namespace nirb::editor {

RowNavigator::RowNavigator(forms::Form& window, FieldRows& rows, FieldLayout& layout)
    : m_window(window), m_rows(rows), m_layout(layout) {}

void RowNavigator::setCurrentRow(int k) {
    if (k == m_currentRow)
        return;
    m_currentRow = k;
    if (m_onRowLeft)
        m_onRowLeft();
}

void RowNavigator::focusChanged(const forms::Control* control) {
    setCurrentRow(m_rows.rowOf(control));
}

void RowNavigator::goToRow(int k, bool selectText) {
    if (k < 0 || k >= m_rows.rowCount())
        return;
    // A step to a row always ends the typing in the row before, even when it is the same row.
    if (m_onRowLeft)
        m_onRowLeft();
    forms::Control& value = m_rows.valueControl(k);
    m_layout.scrollIntoView(value);
    value.setFocus(Qt::OtherFocusReason);
    if (selectText) {
        if (auto* box = dynamic_cast<forms::ComboBox*>(&value))
            box->selectAll();
        else
            static_cast<forms::TextBox&>(value).selectAll();
    }
    m_currentRow = k;
}

int RowNavigator::rowNearest(double top) const {
    const int n = m_rows.rowCount();
    // The rows stand one below the other in row order: the first whose top is not above top, or the one
    // before it when that is nearer.
    int low = 0;
    int high = n;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_rows.valueBox(middle).top() < top)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == n)
        return n - 1;
    if (low > 0 && top - m_rows.valueBox(low - 1).top() < m_rows.valueBox(low).top() - top)
        return low - 1;
    return low;
}

bool RowNavigator::moveByKey(int keyCode, int shift) {
    const bool movingKey = keyCode == forms::KeyUp || keyCode == forms::KeyDown ||
                           keyCode == forms::KeyPageUp || keyCode == forms::KeyPageDown;
    if (!movingKey || shift != 0)
        return false;
    const auto* box = dynamic_cast<const forms::TextBox*>(m_window.activeControl());
    const int k = m_rows.rowOf(box);
    if (box == nullptr || k < 0)
        return false;
    const int n = m_rows.rowCount();
    switch (keyCode) {
    case forms::KeyUp:
        goToRow(std::max(0, k - 1), false);
        return true;
    case forms::KeyDown:
        goToRow(std::min(n - 1, k + 1), false);
        return true;
    case forms::KeyPageUp:
    case forms::KeyPageDown: {
        const bool down = keyCode == forms::KeyPageDown;
        const float canvasTopBefore = m_layout.canvasTop();
        m_layout.scrollByPages(down ? 1 : -1);
        const double moved = double(canvasTopBefore) - m_layout.canvasTop();
        // At either end of the scroll range the key goes on to the first or the last row.
        const int target = moved == 0 ? (down ? n - 1 : 0) : rowNearest(double(box->top()) + moved);
        goToRow(target, false);
        return true;
    }
    default:
        return false;
    }
}

} // namespace nirb::editor
