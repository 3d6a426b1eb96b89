#include "editor/disk_changes.h"

#include "editor/merge_conflict_text.h"
#include "editor/program_texts.h"
#include "forms/log_categories.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <variant>

namespace nirb::editor {

namespace {

QString answerText(core::DiskAnswer answer) {
    switch (answer) {
    case core::DiskAnswer::KeepMine:
        return QStringLiteral("Keep My Edits");
    case core::DiskAnswer::ReadAgain:
        return QStringLiteral("Read Again");
    case core::DiskAnswer::Merge:
        return QStringLiteral("Merge");
    case core::DiskAnswer::Replace:
        return QStringLiteral("Replace");
    case core::DiskAnswer::LeaveIt:
        return QStringLiteral("Leave It");
    }
    return QString();
}

} // namespace

DiskChanges::DiskChanges(forms::Form& window, UnitDocument& document, forms::MessageBoxService& messages)
    : m_window(window), m_document(document), m_messages(messages) {}

void DiskChanges::followDocument() {
    m_keptOver.reset();
    m_toldMissing = false;
    m_watch.watch(m_document.watchedFile());
}

void DiskChanges::check() {
    if (m_checking)
        return;
    const QScopedValueRollback<bool> checking(m_checking, true);
    const core::DiskCheck onDisk = m_document.diskCheck();
    core::DiskSituation situation;
    switch (onDisk.state) {
    case core::DiskState::Missing:
        situation.event = core::DiskEvent::Deleted;
        break;
    case core::DiskState::Changed:
        situation.event = core::DiskEvent::Changed;
        break;
    case core::DiskState::Unchanged:
        situation.event = m_toldMissing ? core::DiskEvent::BackSame : core::DiskEvent::Same;
        break;
    case core::DiskState::Unreadable:
        // What cannot be read now is judged when it is read again or written.
        situation.event = core::DiskEvent::Same;
        break;
    }
    situation.asker = core::DiskAsker::Watch;
    situation.unsavedEdits = m_document.isChanged();
    situation.mergeable = m_document.weaponText() == nullptr;
    situation.keptOverThisChange = m_keptOver == onDisk.now;
    const core::DiskDecision decision = core::decideDiskChange(situation);
    if (situation.event != core::DiskEvent::Same || decision.action != core::DiskAction::Nothing)
        qCInfo(forms::logDiskWatch) << m_document.watchedFile() << core::nameOf(situation.event)
                                    << (situation.unsavedEdits ? "with edits:" : "without edits:")
                                    << core::describe(decision).c_str();
    if (situation.event != core::DiskEvent::Deleted)
        m_toldMissing = false;
    switch (decision.action) {
    case core::DiskAction::ReloadQuietly:
        reload([this] { return m_document.reload(); });
        break;
    case core::DiskAction::Tell:
        tellMissing();
        break;
    case core::DiskAction::Ask:
        ask(onDisk, decision.answers);
        break;
    case core::DiskAction::Nothing:
    case core::DiskAction::Refuse:
    case core::DiskAction::Write:
        break;
    }
}

void DiskChanges::tellMissing() {
    if (m_toldMissing)
        return;
    m_toldMissing = true;
    // The unit is all that is left of the file: it counts as unsaved, and Save writes the file again.
    m_document.markChanged();
    m_messages.show(
        &m_window,
        QFileInfo(m_document.watchedFile()).fileName() +
            QStringLiteral(" was deleted on disk. The unit stays open; Save writes the file again."),
        kAppTitle);
}

void DiskChanges::ask(const core::DiskCheck& onDisk, const std::vector<core::DiskAnswer>& answers) {
    const QString fileName = QFileInfo(m_document.watchedFile()).fileName();
    core::DiskAnswer answer = core::DiskAnswer::KeepMine;
    if (answers.size() == 2 && answers[0] == core::DiskAnswer::KeepMine &&
        answers[1] == core::DiskAnswer::ReadAgain) {
        // Yes or No: No, the default, keeps the edits.
        if (m_messages.askYesNo(&m_window,
                                fileName + QStringLiteral(" has changed on disk. Read it again and lose your "
                                                          "edits?"),
                                kAppTitle) == forms::Answer::Yes)
            answer = core::DiskAnswer::ReadAgain;
    } else {
        QStringList texts;
        for (const core::DiskAnswer offered : answers)
            texts << answerText(offered);
        const int chosen = m_messages.askChoice(
            &m_window,
            fileName +
                QStringLiteral(" has changed on disk while it has unsaved edits.\r\nKeep your edits, read "
                               "the file again and lose them, or merge your edits into the file as it "
                               "is now?"),
            kAppTitle, texts);
        if (chosen >= 0 && std::size_t(chosen) < answers.size())
            answer = answers[std::size_t(chosen)];
    }
    qCInfo(forms::logDiskWatch) << "answered:" << answerText(answer);
    switch (answer) {
    case core::DiskAnswer::ReadAgain:
        reload([this] { return m_document.reload(); });
        return;
    case core::DiskAnswer::Merge:
        if (merge(onDisk))
            return;
        break;
    default:
        break;
    }
    m_keptOver = onDisk.now; // Save asks again before it writes over the change
}

bool DiskChanges::merge(const core::DiskCheck& onDisk) {
    const std::optional<core::UnitMerge> merged = m_document.mergeInto(onDisk.bytes);
    const QString fileName = QFileInfo(m_document.watchedFile()).fileName();
    if (!merged || !merged->written || !std::holds_alternative<std::string>(*merged->written)) {
        m_messages.show(
            &m_window,
            QStringLiteral("Your edits could not be merged into ") + fileName +
                QStringLiteral(" as it is on disk. They stay as they are, and nothing was changed."),
            kAppTitle);
        return false;
    }
    if (!merged->conflicts.empty()) {
        qCInfo(forms::logDiskWatch) << "merge conflicts:" << merged->conflicts.size();
        // Nothing changes before the user has seen what would be left out.
        if (m_messages.askYesNo(&m_window,
                                QStringLiteral("These edits cannot be merged into ") + fileName +
                                    QStringLiteral(" as it is on disk, and would be lost:\r\n") +
                                    mergeConflictList(merged->conflicts) +
                                    QStringLiteral("\r\nMerge the other edits?"),
                                kAppTitle) != forms::Answer::Yes)
            return false;
    }
    if (!reload([&] { return m_document.adoptMerge(onDisk.bytes, *merged); }))
        return false;
    if (m_onMerged)
        m_onMerged();
    return true;
}

bool DiskChanges::reload(const std::function<bool()>& load) {
    return m_reload ? m_reload(load) : load();
}

} // namespace nirb::editor
