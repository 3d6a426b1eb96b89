#include "editor/unit_history.h"

#include "core/blanks.h"

#include <QScopedValueRollback>
#include <QUndoCommand>

#include <algorithm>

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
// A row put in or taken away. Like a value step, it is recorded once done, so the first redo does nothing.
class RowStep : public QUndoCommand {
public:
    RowStep(UnitHistory& history, int row, RowContent content, bool inserted)
        : m_history(history), m_row(row), m_content(std::move(content)), m_inserted(inserted),
          m_saves(history.m_saves) {}

    void undo() override { apply(!m_inserted); }

    void redo() override {
        if (m_done) {
            apply(m_inserted);
            return;
        }
        m_done = true;
    }

private:
    void apply(bool insert) {
        if (insert) {
            m_history.applyInsert(m_row, m_content, m_saves);
            return;
        }
        // The row as it is taken now, with the line it stands on in the file as saved by now: that line is
        // what comes back, wherever the saves in between left it.
        if (std::optional<RowContent> taken = m_history.applyRemove(m_row)) {
            m_content = std::move(*taken);
            m_saves = m_history.m_saves;
        }
    }

    UnitHistory& m_history;
    int m_row;
    // The row as it was put in or taken away: its texts, its record (the line of the file it stands for)
    // and its saved value come back with it.
    RowContent m_content;
    bool m_inserted;
    bool m_done = false;
    std::uint64_t m_saves;
};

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

UnitHistory::Step UnitHistory::rowStep(int k, RowContent content, bool inserted) {
    return std::make_unique<RowStep>(*this, k, std::move(content), inserted);
}

void UnitHistory::record(Step step) {
    endTyping();
    m_stack.push(step.release());
}

void UnitHistory::applyInsert(int row, const RowContent& content, std::uint64_t savesThen) {
    if (row < 0 || row > m_rows.rowCount() || !m_operations.insert)
        return;
    if (savesThen == m_saves || content.record.sourceRow < 0) {
        m_operations.insert(row, content);
    } else {
        // Saved since it was taken away: its line is no longer in the file, and it goes back as the line it
        // kept. Without one, its name is written after the indentation of the line before it, as a name
        // added by the user.
        RowContent added = content;
        added.record.sourceRow = -1;
        added.savedValue.reset();
        if (!added.record.keptLine) {
            qsizetype blanks = 0;
            while (blanks < added.name.size() - 1 && core::isBlank(added.name[blanks].unicode()))
                ++blanks;
            added.name.remove(0, blanks);
        }
        m_operations.insert(row, added);
    }
    m_rowToShow = std::pair{row, true};
}

std::optional<RowContent> UnitHistory::applyRemove(int row) {
    if (row < 0 || row >= m_rows.rowCount() || !m_operations.remove)
        return std::nullopt;
    RowContent taken = m_operations.remove(row);
    m_rowToShow = std::pair{row, false};
    return taken;
}

void UnitHistory::showRowStep() {
    const std::optional<std::pair<int, bool>> change = std::exchange(m_rowToShow, std::nullopt);
    if (!change)
        return;
    const auto [row, inserted] = *change;
    if (m_operations.shown)
        m_operations.shown(row, inserted);
    if (m_rows.rowCount() > 0)
        m_navigator.goToRow(inserted ? row : std::min(row, m_rows.rowCount() - 1), false);
    else
        m_navigator.forget();
}

void UnitHistory::undo() {
    endTyping();
    m_rowToShow.reset();
    if (m_stack.canUndo()) {
        const QScopedValueRollback<std::optional<int>> moving(m_movingTo, m_stack.index() - 1);
        m_stack.undo();
    }
    showRowStep();
}

void UnitHistory::redo() {
    endTyping();
    m_rowToShow.reset();
    if (m_stack.canRedo()) {
        const QScopedValueRollback<std::optional<int>> moving(m_movingTo, m_stack.index() + 1);
        m_stack.redo();
    }
    showRowStep();
}

void UnitHistory::clear() {
    endTyping();
    m_stack.clear();
}

void UnitHistory::apply(int row, const QString& value) {
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const QString shown = m_rows.value(row);
    m_rows.setValue(row, value);
    try {
        if (m_operations.valueSet)
            m_operations.valueSet(row);
        m_navigator.goToRow(row, false);
    } catch (...) {
        // The step did not happen: its row shows what it showed, and the stack stays where it was.
        m_rows.setValue(row, shown);
        throw;
    }
}

} // namespace nirb::editor
