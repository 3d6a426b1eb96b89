#include "editor/unit_history.h"

#include <QUndoCommand>

namespace nirb::editor {

// One change of one row's value. The user has made it already when it is recorded, so the stack's first
// redo, which comes with pushing it, has nothing to do.
class ValueStep : public QUndoCommand {
public:
    ValueStep(UnitHistory& history, const RowEdit& edit, QString after, std::uint64_t typingRun)
        : m_history(history), m_row(edit.row), m_typed(edit.kind == forms::EditKind::Typed),
          m_typingRun(typingRun), m_before(edit.before), m_after(std::move(after)) {}

    // Only typing merges; a choice is a step of its own (-1: never merged).
    int id() const override { return m_typed ? 1 : -1; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ValueStep*>(other);
        if (!next->m_typed || next->m_row != m_row || next->m_typingRun != m_typingRun)
            return false;
        m_after = next->m_after;
        // Typed back to where it started: no step at all.
        setObsolete(m_after == m_before);
        return true;
    }

    void undo() override { m_history.apply(m_row, m_before); }

    void redo() override {
        if (m_done) {
            m_history.apply(m_row, m_after);
            return;
        }
        m_done = true;
    }

private:
    UnitHistory& m_history;
    int m_row;
    bool m_typed;
    bool m_done = false;
    std::uint64_t m_typingRun;
    QString m_before;
    QString m_after;
};

UnitHistory::~UnitHistory() {
    // The steps going with the stack change what it reports; whoever listened may be gone already.
    m_stack.blockSignals(true);
}

UnitHistory::UnitHistory(FieldRows& rows, RowNavigator& navigator) : m_rows(rows), m_navigator(navigator) {
    const auto changed = [this] {
        if (m_onStateChanged)
            m_onStateChanged();
    };
    QObject::connect(&m_stack, &QUndoStack::canUndoChanged, &m_stack, changed);
    QObject::connect(&m_stack, &QUndoStack::canRedoChanged, &m_stack, changed);
    QObject::connect(&m_stack, &QUndoStack::cleanChanged, &m_stack, changed);
}

void UnitHistory::setOnStateChanged(std::function<void()> onStateChanged) {
    m_onStateChanged = std::move(onStateChanged);
}

void UnitHistory::record(const RowEdit& edit) {
    if (edit.row < 0 || edit.row >= m_rows.rowCount())
        return;
    QString after = m_rows.value(edit.row);
    if (after == edit.before)
        return;
    m_stack.push(new ValueStep(*this, edit, std::move(after), m_typingRun));
}

void UnitHistory::undo() {
    endTyping();
    m_stack.undo();
}

void UnitHistory::redo() {
    endTyping();
    m_stack.redo();
}

void UnitHistory::clear() {
    endTyping();
    m_stack.clear();
}

void UnitHistory::apply(int row, const QString& value) {
    if (row < 0 || row >= m_rows.rowCount())
        return;
    m_rows.setValue(row, value);
    if (m_onValueRestored)
        m_onValueRestored(row);
    m_navigator.goToRow(row, false);
}

} // namespace nirb::editor
