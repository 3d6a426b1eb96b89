#pragma once

#include "core/catalog.h"

#include <QString>
#include <QStringList>

#include <string>

namespace nirb::editor {

// Finds the files the editor reads by name (the catalog and the templates): in the working directory
// first, then in each of the folders the program was installed with, in order.
class DataFiles {
public:
    explicit DataFiles(QStringList installedFolders = {}) : m_installedFolders(std::move(installedFolders)) {}

    // The path to read name from; name itself when it is in the working directory or found nowhere, so
    // that a failure names the file as the user knows it.
    QString locate(const QString& name) const;

    // The catalog's file, "nirb.cfg", located as above and named as the system names it.
    std::string catalogPath() const;
    // The weapon catalog "weapons.cfg" beside the catalog, else in the first installed folder that has it,
    // read into catalog; false when there is none.
    bool readWeaponCatalog(core::Catalog& catalog) const;

private:
    QStringList m_installedFolders;
};

} // namespace nirb::editor
