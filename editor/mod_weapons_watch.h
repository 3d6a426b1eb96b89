#pragma once

#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace nirb::editor {

// Tells when the weapon files of a mod change: a file edited, added or removed in one of its weapon folders
// or the folders below them. A save of many weapon files, or of one by writing another and renaming it over
// the first, is one report, made once the system's reports have stopped for a moment.
class ModWeaponsWatch {
public:
    ModWeaponsWatch();
    Q_DISABLE_COPY_MOVE(ModWeaponsWatch)

    // Watches the weapon folders given (none: nothing), with every folder and file below them as they are
    // now; the same folders as before are left as they are watched.
    void watch(const QStringList& weaponFolders);
    // Runs after the watched weapon files changed; they are watched again as they are then first (a file
    // written by being replaced is a new file to watch).
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    // How long the reports must have stopped before one change is told.
    static constexpr int kSettleMs = 200;

private:
    void watchFolders();
    void settled();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QStringList m_folders;
    std::function<void()> m_onChanged;
};

} // namespace nirb::editor
