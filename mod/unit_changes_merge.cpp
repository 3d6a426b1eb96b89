/*
 * Saves the field table's edits of a unit file that changed on disk after it was read: it merges
 * them into the file as it is now, after asking the user, and builds that question as a message
 * box. mergeUnitChanges rereads the file, lets core::decideDiskChange choose what Save All does
 * with a changed file, merges with core::mergeTableChanges and, once the answer is yes, writes
 * through writeUnitChanges with the identity of the bytes it just read. The merge is computed
 * before the question so that the conflicts can be shown with it.
 */
#include "mod/unit_changes_merge.h"

#include "core/disk_policy.h"
#include "core/disk_stamp.h"
#include "editor/merge_conflict_text.h"
#include "forms/log_categories.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace nirb::mod {

UnitMergeWrite mergeUnitChanges(const std::string& path, const std::vector<core::TableChange>& changes,
                                const MergeQuestion& ask) {
    UnitMergeWrite result;
    // Passed an empty identity, the check is used here for the current bytes and their identity;
    // only a missing or unreadable file stops the merge.
    const core::DiskCheck onDisk = core::checkOnDisk(path, {});
    if (onDisk.state == core::DiskState::Missing || onDisk.state == core::DiskState::Unreadable) {
        result.written.error = QString::fromLocal8Bit(onDisk.error.message());
        return result;
    }
    const core::DiskDecision decision =
        core::decideDiskChange({core::DiskEvent::Changed, core::DiskAsker::SaveAll, true, bool(ask), false});
    qCInfo(forms::logDiskWatch) << "Save All over" << path.c_str()
                                << "changed on disk:" << core::describe(decision).c_str();
    const core::TableMerge merge = core::mergeTableChanges(onDisk.bytes, changes);
    // The question is asked only when the decision is Ask; any other action, or a "no", leaves the
    // file unwritten and marks it as changed on disk.
    if (decision.action != core::DiskAction::Ask ||
        !ask(QFile::decodeName(QByteArray::fromStdString(path)), merge.conflicts)) {
        result.written.error =
            QCoreApplication::translate("UnitChangesWriter", "changed on disk since it was read");
        result.written.changedOnDisk = true;
        return result;
    }
    // Written only over the very bytes merged into: a change in between is refused as any other.
    result.written = writeUnitChanges(path, onDisk.now, merge.changes);
    // applied is filled only after a successful write; on failure it stays empty and every edit
    // remains unsaved in the table.
    if (result.written.error.isEmpty())
        result.applied = merge.applied;
    return result;
}

MergeQuestion askToMerge(forms::MessageBoxService& messages, QWidget* owner) {
    // The function captures messages by reference, so the service must outlive it.
    return [&messages, owner](const QString& path, const std::vector<core::MergeConflict>& conflicts) {
        QString text = QCoreApplication::translate("UnitChangesWriter",
                                                   "%1 has changed on disk since it was read. Merge the "
                                                   "table's edits into it as it is now?")
                           .arg(QFileInfo(path).fileName());
        if (!conflicts.empty())
            text += QStringLiteral("\r\n") +
                    QCoreApplication::translate(
                        "UnitChangesWriter", "These edits cannot be merged, and stay unsaved in the table:") +
                    QStringLiteral("\r\n") + editor::mergeConflictList(conflicts);
        const QStringList answers{QCoreApplication::translate("UnitChangesWriter", "Leave It"),
                                  QCoreApplication::translate("UnitChangesWriter", "Merge")};
        // Index 1 is "Merge"; any other result, including "Leave It", means no.
        return messages.askChoice(owner, text, QCoreApplication::translate("UnitChangesWriter", "Save All"),
                                  answers) == 1;
    };
}

} // namespace nirb::mod
