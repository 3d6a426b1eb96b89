#pragma once

#include "editor/field_rows.h"
#include "editor/row_navigator.h"

#include <QUndoStack>

#include <cstdint>
#include <functional>

namespace nirb::editor {

// The steps of the user's edits of the current unit, undone and redone on the rows' values themselves
// rather than in whichever widget happens to show a row: rows out of view have no widget.
//
// Typing in one row is one step until the focus leaves that row; each choice from a list is a step of its
// own. Undoing or redoing a step brings its row into view with the focus.
class UnitHistory {
public:
    UnitHistory(FieldRows& rows, RowNavigator& navigator);
    ~UnitHistory();
    Q_DISABLE_COPY_MOVE(UnitHistory)

    // The user changed a row's value.
    void record(const RowEdit& edit);
    void undo();
    void redo();
    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    // Whether the values are as they were when the unit was read, made or last saved.
    bool isClean() const { return m_stack.isClean(); }
    int count() const { return m_stack.count(); }

    // A new unit starts with no steps.
    void clear();
    // The unit was saved: undoing or redoing back to this point makes it unchanged again.
    void markSaved() { m_stack.setClean(); }
    // Typing from now on starts a new step even in the same row.
    void endTyping() { ++m_typingRun; }

    // Runs whenever canUndo(), canRedo() or isClean() may have changed.
    void setOnStateChanged(std::function<void()> onStateChanged);
    // Runs after undoing or redoing a step put a value back into row k.
    void setOnValueRestored(std::function<void(int k)> onValueRestored) {
        m_onValueRestored = std::move(onValueRestored);
    }

private:
    friend class ValueStep;
    // Puts a step's value back into its row and takes the user there.
    void apply(int row, const QString& value);

    FieldRows& m_rows;
    RowNavigator& m_navigator;
    QUndoStack m_stack;
    // Typing steps merge only within one run of typing in one row.
    std::uint64_t m_typingRun = 0;
    std::function<void()> m_onStateChanged;
    std::function<void(int)> m_onValueRestored;
};

} // namespace nirb::editor
