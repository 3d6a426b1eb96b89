#include "editor/mod_weapons_cache.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace nirb::editor {

namespace {

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

std::optional<core::UnitMod> ModWeaponsCache::modOf(const QString& unitPath) {
    if (unitPath.isEmpty())
        return std::nullopt;
    // Absolute: the units of one folder are known by one name, however each was opened.
    return m_weapons.modOf(localPath(QFileInfo(unitPath).absoluteFilePath()));
}

std::shared_ptr<const core::ModWeapons> ModWeaponsCache::weaponsOf(const QString& unitPath) {
    const std::optional<core::UnitMod> mod = modOf(unitPath);
    return mod ? weaponsOfMod(*mod) : nullptr;
}

std::shared_ptr<const core::ModWeapons> ModWeaponsCache::weaponsOfMod(const core::UnitMod& mod) {
    try {
        return m_weapons.weaponsOfMod(mod);
    } catch (const std::exception&) {
        // Running out of memory or a folder that fails while it is listed only costs the weapon checks:
        // the unit itself still opens. Nothing is kept, so the next unit of the mod tries again.
        return nullptr;
    }
}

void ModWeaponsCache::forgetMod(const QString& modFolder) {
    if (!modFolder.isEmpty())
        m_weapons.forgetMod(localPath(modFolder));
}

} // namespace nirb::editor
