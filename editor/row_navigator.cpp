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

bool RowNavigator::moveByKey(int keyCode, int shift) {
    const forms::Control* active = m_window.activeControl();
    const int k = m_rows.rowOf(active);
    if (k < 0)
        return false;
    // Inside a choice box's open list the keys go through its entries.
    if (const auto* box = dynamic_cast<const forms::ComboBox*>(active); box != nullptr && box->isListOpen())
        return false;
    const int n = m_rows.rowCount();
    const int page = std::max(1, m_layout.rowsInView() - 1);
    int target = -1;
    if (shift == 0) {
        switch (keyCode) {
        case forms::KeyUp:
            target = k - 1;
            break;
        case forms::KeyDown:
            target = k + 1;
            break;
        case forms::KeyPageUp:
            target = k - page;
            break;
        case forms::KeyPageDown:
            target = k + page;
            break;
        default:
            return false;
        }
    } else if (shift == forms::CtrlMask && (keyCode == forms::KeyHome || keyCode == forms::KeyEnd)) {
        target = keyCode == forms::KeyHome ? 0 : n - 1;
    } else {
        return false;
    }
    // The value arrived at is selected whole, so that typing replaces it.
    goToRow(std::clamp(target, 0, n - 1), true);
    return true;
}

} // namespace nirb::editor
