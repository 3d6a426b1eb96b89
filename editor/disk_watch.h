#pragma once

#include <QFileSystemWatcher>
#include <QString>

#include <functional>

namespace nirb::editor {

// Tells when one file changes on disk, is replaced or comes back. Editors and version control replace a
// file by writing another and renaming it over the first, which ends a watch on the file itself: the
// folder is watched too, and the file is watched again whenever it is there and not watched.
class DiskWatch {
public:
    DiskWatch();
    Q_DISABLE_COPY_MOVE(DiskWatch)

    // Watches path from now on (nothing for the empty path).
    void watch(const QString& path);
    // Runs, as the system reports it, after the file may have changed.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    void fileChanged();
    void folderChanged();
    // Watches the file again when it is there and the watch on it ended; true when it did.
    bool rewatch();

    QFileSystemWatcher m_watcher;
    QString m_path;
    std::function<void()> m_onChanged;
};

} // namespace nirb::editor
