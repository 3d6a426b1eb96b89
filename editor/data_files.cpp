#include "editor/data_files.h"

#include "core/catalog_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nirb::editor {

QString DataFiles::locate(const QString& name) const {
    if (QFileInfo::exists(name))
        return name;
    for (const QString& folder : m_installedFolders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return name;
}

std::string DataFiles::catalogPath() const {
    return QFile::encodeName(locate(QStringLiteral("nirb.cfg"))).toStdString();
}

bool DataFiles::readWeaponCatalog(core::Catalog& catalog) const {
    std::vector<std::string> folders;
    for (const QString& folder : m_installedFolders)
        folders.push_back(QFile::encodeName(folder).toStdString());
    return core::readWeaponCatalog(catalogPath(), folders, catalog);
}

} // namespace nirb::editor
