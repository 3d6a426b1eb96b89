#include "editor/mod_weapons_watch.h"

#include <QDirIterator>

namespace nirb::editor {

ModWeaponsWatch::ModWeaponsWatch() {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
                     qOverload<>(&QTimer::start));
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    QObject::connect(&m_settle, &QTimer::timeout, &m_watcher, [this] { settled(); });
}

void ModWeaponsWatch::watch(const QStringList& weaponFolders) {
    // Another unit of the same mod: what it watches is watched already, and walking large weapon folders
    // at every open would cost more than the open.
    if (weaponFolders == m_folders)
        return;
    m_folders = weaponFolders;
    watchFolders();
}

void ModWeaponsWatch::watchFolders() {
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    QStringList paths;
    for (const QString& folder : m_folders) {
        paths << folder;
        QDirIterator below(folder, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (below.hasNext())
            paths << below.next();
    }
    if (!paths.isEmpty())
        m_watcher.addPaths(paths);
}

void ModWeaponsWatch::settled() {
    watchFolders();
    if (m_onChanged)
        m_onChanged();
}

} // namespace nirb::editor
