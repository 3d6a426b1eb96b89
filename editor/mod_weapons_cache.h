#pragma once

#include "core/unit_mod.h"

#include <QString>

#include <QHash>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace nirb::editor {

// The weapon names of each mod the window has opened a unit of, read once per mod folder: a mod's units
// are opened one after another, and reading its weapon files each time would hold up every open. Which
// mod a folder of units belongs to is also looked up once, not at each open and save: it lists the folder
// above, which may be large (a home folder, /tmp).
class ModWeaponsCache {
public:
    // The mod the unit at unitPath belongs to, if any.
    std::optional<core::UnitMod> modOf(const QString& unitPath);
    // The weapons of the mod; nullptr when its weapon files could not all be read: weapons missing from the
    // names would make working units look wrong, and no weapon check is better than a false one.
    std::shared_ptr<const core::ModWeapons> weaponsOfMod(const core::UnitMod& mod);
    // The weapons of the mod the unit at unitPath belongs to; nullptr when it belongs to none, or as above.
    std::shared_ptr<const core::ModWeapons> weaponsOf(const QString& unitPath);

private:
    // By folder of units (absolute): its mod, or none.
    QHash<QString, std::optional<core::UnitMod>> m_modOfFolder;
    // By mod folder; nullptr for a mod whose weapons could not be read.
    std::unordered_map<std::string, std::shared_ptr<const core::ModWeapons>> m_byMod;
};

} // namespace nirb::editor
