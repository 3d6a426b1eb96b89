#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace nirb::editor {

// Tells when one file changes on disk, is replaced or comes back. Editors and version control replace a
// file by writing another and renaming it over the first, which ends a watch on the file itself: the
// folder is watched too, and the file is watched again whenever it is there and not watched.
//
// A save by another program is often several reports (written, renamed over, its folder changed), and a
// checkout writes a file more than once: reports that come within the settle time of one another are one
// report, given once they stop, so that the file is read, or the user asked, once.
class DiskWatch {
public:
    static constexpr std::chrono::milliseconds kSettleTime{200};

    DiskWatch();
    Q_DISABLE_COPY_MOVE(DiskWatch)

    // Watches path from now on (nothing for the empty path); a report still waiting is dropped.
    void watch(const QString& path);
    // Runs, once the reports settled, after the file may have changed.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    void setSettleTime(std::chrono::milliseconds settle) { m_settle.setInterval(settle); }

    // A report waits for the settle time to pass.
    bool hasPendingReport() const { return m_settle.isActive(); }
    // Gives a waiting report now; nothing when none waits.
    void flush();

private:
    void fileChanged();
    void folderChanged();
    // A report restarts the wait.
    void report();
    void deliver();
    // Watches the file again when it is there and the watch on it ended; true when it did.
    bool rewatch();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    std::function<void()> m_onChanged;
};

} // namespace nirb::editor
