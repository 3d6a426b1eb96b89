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

    // Up and Down move from the edit box with the focus to the row above or below; Page Up and Page Down
    // scroll by the bar's large change and take the focus to the row that then stands where it was. A
    // choice box keeps the keys for its list. True when the key was taken here.
    bool moveByKey(int keyCode, int shift);

    // Runs when the focus leaves a row for another one or for anything else.
    void setOnRowLeft(std::function<void()> onRowLeft) { m_onRowLeft = std::move(onRowLeft); }

private:
    void setCurrentRow(int k);
    // The row whose edit box stands nearest to top (canvas twips).
    int rowNearest(double top) const;

    forms::Form& m_window;
    FieldRows& m_rows;
    FieldLayout& m_layout;
    int m_currentRow = -1;
    std::function<void()> m_onRowLeft;
};

} // namespace nirb::editor
