#include "editor/mod_weapons_cache.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace nirb::editor {

std::optional<core::UnitMod> ModWeaponsCache::modOf(const QString& unitPath) {
    if (unitPath.isEmpty())
        return std::nullopt;
    const QString folder = QFileInfo(unitPath).absolutePath();
    auto known = m_modOfFolder.constFind(folder);
    if (known == m_modOfFolder.constEnd())
        known = m_modOfFolder.insert(folder, core::modOfUnit(QFile::encodeName(unitPath).toStdString()));
    return *known;
}

std::shared_ptr<const core::ModWeapons> ModWeaponsCache::weaponsOf(const QString& unitPath) {
    const std::optional<core::UnitMod> mod = modOf(unitPath);
    return mod ? weaponsOfMod(*mod) : nullptr;
}

std::shared_ptr<const core::ModWeapons> ModWeaponsCache::weaponsOfMod(const core::UnitMod& mod) {
    if (const auto found = m_byMod.find(mod.folder); found != m_byMod.end())
        return found->second;
    std::shared_ptr<const core::ModWeapons> weapons;
    try {
        auto read = std::make_shared<core::ModWeapons>(core::readModWeapons(mod));
        if (read->unreadable.empty())
            weapons = std::move(read);
    } catch (const std::exception&) {
        // Running out of memory or a folder that fails while it is listed only costs the weapon checks:
        // the unit itself still opens.
    }
    m_byMod.emplace(mod.folder, weapons);
    return weapons;
}

} // namespace nirb::editor
