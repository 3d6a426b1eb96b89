#pragma once

#include "core/disk_policy.h"
#include "core/disk_stamp.h"
#include "editor/disk_watch.h"
#include "editor/unit_document.h"
#include "forms/form.h"
#include "forms/services.h"

#include <functional>
#include <optional>

namespace nirb::editor {

// What the editor does when its file changes on disk: the watch's reports, settled, are checked against
// what was read or last written, and core::decideDiskChange says what follows: read again quietly, ask
// (read again, keep the edits, or merge them into the file as it is now), or say that the file was deleted.
class DiskChanges {
public:
    DiskChanges(forms::Form& window, UnitDocument& document, forms::MessageBoxService& messages);
    Q_DISABLE_COPY_MOVE(DiskChanges)

    // Reads the unit again, or shows it merged, by running load, with the focus and the view kept where they
    // were; false when load did not.
    void setReloadKeepingPlace(std::function<bool(const std::function<bool()>& load)> reload) {
        m_reload = std::move(reload);
    }
    // Runs once a merged unit is shown: its rows are unsaved edits of the file on disk.
    void setOnMerged(std::function<void()> onMerged) { m_onMerged = std::move(onMerged); }
    // The watch's settled reports, which the editor runs as a command of the window.
    void setOnReport(std::function<void()> onReport) { m_watch.setOnChanged(std::move(onReport)); }

    // The unit was read, made or saved: its file is watched from now on, and what was said or answered
    // about the file before no longer counts.
    void followDocument();
    // The unit's file may have changed on disk: does what the policy says. Nothing happens while the file
    // holds what was read or last written.
    void check();
    // The user was told that the file was deleted, and it is not back: the unit counts as unsaved.
    bool toldMissing() const { return m_toldMissing; }

    DiskWatch& watch() { return m_watch; }

private:
    // Says once that the unit's file was deleted on disk, and counts the unit as unsaved.
    void tellMissing();
    // Asks what to do about a change while the unit has edits; answers is what the policy offers.
    void ask(const core::DiskCheck& onDisk, const std::vector<core::DiskAnswer>& answers);
    // Merges the unit's edits into the file as it is on disk, after listing what cannot be merged; false
    // when the user cancelled or nothing could be merged (the edits stay as they are).
    bool merge(const core::DiskCheck& onDisk);
    bool reload(const std::function<bool()>& load);

    forms::Form& m_window;
    UnitDocument& m_document;
    forms::MessageBoxService& m_messages;
    DiskWatch m_watch;
    std::function<bool(const std::function<bool()>&)> m_reload;
    std::function<void()> m_onMerged;
    // The change on disk the user chose to keep their edits over: not asked about again. Save asks
    // before it writes over it.
    std::optional<core::FileIdentity> m_keptOver;
    // A question waits for the user while the watch may report again.
    bool m_checking = false;
    // The user was told that the file was deleted on disk, and is not told again until it is back.
    bool m_toldMissing = false;
};

} // namespace nirb::editor
