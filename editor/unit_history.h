#pragma once

#include "editor/field_rows.h"
#include "editor/row_navigator.h"

#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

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

    // What the steps that add or remove a row do to the unit (insert all or nothing, remove never failing),
    // what then shows that change, and who hears of a value a step set.
    struct RowOperations {
        std::function<void(int row, const RowContent& content)> insert;
        std::function<RowContent(int row)> remove; // gives the row taken away
        std::function<void(int row, bool inserted)> shown;
        std::function<void(int row)> valueSet;
    };
    void setRowOperations(RowOperations operations) { m_operations = std::move(operations); }

    // The user changed a row's value.
    void record(const RowEdit& edit);
    // A step for the user putting content in as row k (inserted), or taking row k away (it holds content):
    // made before the rows change, since making it may run out of memory; recorded once they have, which
    // cannot.
    using Step = std::unique_ptr<QUndoCommand>;
    Step rowStep(int k, RowContent content, bool inserted);
    void record(Step step);
    void undo();
    void redo();
    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    // Whether the values are as they were when the unit was read, made or last saved. Inside an undo or redo,
    // the answer for where the stack is moving to: the rows are already as they will be there.
    bool isClean() const { return m_movingTo ? *m_movingTo == m_stack.cleanIndex() : m_stack.isClean(); }
    int count() const { return m_stack.count(); }

    // A new unit starts with no steps.
    void clear();
    // The unit was saved: undoing or redoing back to this point makes it unchanged again. The lines that
    // rows removed before stood for are gone from the file now: such a row comes back as an added one,
    // written as the very line it kept.
    void markSaved() {
        m_stack.setClean();
        ++m_saves;
    }
    // The unit now differs from the file as last read or saved in a way no step undoes (the edits merged
    // into the file as it is on disk): no undo or redo comes back to a saved state.
    void markUnsaved() { m_stack.resetClean(); }
    // Typing from now on starts a new step even in the same row.
    void endTyping() { ++m_typingRun; }

    // Runs whenever canUndo(), canRedo() or isClean() may have changed.
    void setOnStateChanged(std::function<void()> onStateChanged);

private:
    friend class ValueStep;
    friend class RowStep;
    // Puts a step's value back into its row and takes the user there.
    void apply(int row, const QString& value);
    // Puts a row in or takes it away, and takes the user to it or to the row that took its place.
    // savesThen: the saves when the step's content was taken.
    void applyInsert(int row, const RowContent& content, std::uint64_t savesThen);
    // The row taken away, as it may be put back: nothing when there is no such row.
    std::optional<RowContent> applyRemove(int row);
    // A row step changes the unit inside the stack's undo or redo, which moves on only when that did not
    // fail; what shows the change follows once the stack has moved.
    void showRowStep();

    FieldRows& m_rows;
    RowNavigator& m_navigator;
    QUndoStack m_stack;
    // Typing steps merge only within one run of typing in one row.
    std::uint64_t m_typingRun = 0;
    // How many saves there were: a row step knows whether its row's line was written since.
    std::uint64_t m_saves = 0;
    std::function<void()> m_onStateChanged;
    RowOperations m_operations;
    // The stack's index an undo or redo in progress moves it to.
    std::optional<int> m_movingTo;
    // The row a step put in or took away (and which), until it is shown.
    std::optional<std::pair<int, bool>> m_rowToShow;
};

} // namespace nirb::editor
