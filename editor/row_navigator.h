#pragma once

#include "editor/field_layout.h"
#include "editor/field_rows.h"
#include "forms/form.h"

#include <functional>

namespace nirb::editor {

// Moves the keyboard through the rows: to a row found or undone, to the first row of a new unit, and
// with the arrow and page keys from one edit box to the next, as in a property editor.
class RowNavigator {
public:
    RowNavigator(forms::Form& window, FieldRows& rows, FieldLayout& layout);
    Q_DISABLE_COPY_MOVE(RowNavigator)

    // The row whose value has or last had the focus; -1 when none has had it since the unit was shown.
    int currentRow() const { return m_currentRow; }
    // A control of the window got the focus.
    void focusChanged(const forms::Control* control);
    // The unit was replaced: no row has had the focus yet.
    void forget() { m_currentRow = -1; }

    // Scrolls row k into view and gives its value the focus; selectText: with the whole text selected, so
    // that typing replaces it.
    void goToRow(int k, bool selectText);

    // Up and Down move from the row with the focus to the row above or below, Page Up and Page Down by the
    // rows in view less one, Ctrl+Home and Ctrl+End to the first and the last row; the row arrived at is
    // scrolled into view with its whole value selected. Choice rows move the same: only inside a choice
    // box's open list do the keys go through its entries. Moving never changes a value. True when the
    // key was taken here.
    bool moveByKey(int keyCode, int shift);

    // Runs when the focus leaves a row for another one or for anything else.
    void setOnRowLeft(std::function<void()> onRowLeft) { m_onRowLeft = std::move(onRowLeft); }

private:
    void setCurrentRow(int k);

    forms::Form& m_window;
    FieldRows& m_rows;
    FieldLayout& m_layout;
    int m_currentRow = -1;
    std::function<void()> m_onRowLeft;
};

} // namespace nirb::editor
