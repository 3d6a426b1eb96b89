#include "editor/disk_watch.h"

#include "forms/log_categories.h"

#include <QFileInfo>

namespace nirb::editor {

DiskWatch::DiskWatch() {
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_watcher, [this] { fileChanged(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher,
                     [this] { folderChanged(); });
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleTime);
    QObject::connect(&m_settle, &QTimer::timeout, &m_watcher, [this] { deliver(); });
}

void DiskWatch::watch(const QString& path) {
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (absolute == m_path) {
        rewatch();
        return;
    }
    m_settle.stop(); // about the file watched before
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    m_path = absolute;
    if (m_path.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    rewatch();
}

bool DiskWatch::rewatch() {
    if (m_path.isEmpty() || m_watcher.files().contains(m_path) || !QFileInfo::exists(m_path))
        return false;
    return m_watcher.addPath(m_path);
}

void DiskWatch::fileChanged() {
    qCDebug(forms::logDiskWatch) << "changed on disk:" << m_path;
    rewatch();
    report();
}

void DiskWatch::folderChanged() {
    // Other files of the folder come and go too: only the file's coming back (after a rename over it, or
    // being deleted and written again) is news here; its changes in place come through its own watch.
    if (rewatch()) {
        qCDebug(forms::logDiskWatch) << "back on disk:" << m_path;
        report();
    }
}

void DiskWatch::report() {
    if (m_settle.isActive())
        qCDebug(forms::logDiskWatch) << "merged with the report before:" << m_path;
    m_settle.start();
}

void DiskWatch::flush() {
    if (!m_settle.isActive())
        return;
    m_settle.stop();
    deliver();
}

void DiskWatch::deliver() {
    if (m_onChanged)
        m_onChanged();
}

} // namespace nirb::editor
