#pragma once

#include "core/weapons_by_folder.h"

#include <QString>

#include <memory>
#include <optional>

namespace nirb::editor {

// The window's way into core::WeaponsByFolder: the weapons of each mod the window has opened a unit of, and
// the mod of each folder of units, found once (a mod's units are opened one after another, and reading its
// weapon files at each open would hold up every one), by the file names the window has.
class ModWeaponsCache {
public:
    // The mod the unit at unitPath belongs to, if any.
    std::optional<core::UnitMod> modOf(const QString& unitPath);
    // The weapons of the mod (see core::WeaponsByFolder for the files that could not be read); nullptr when
    // they could not be read at all (no memory left): the unit still opens, without weapon checks.
    std::shared_ptr<const core::ModWeapons> weaponsOfMod(const core::UnitMod& mod);
    // The weapons of the mod the unit at unitPath belongs to; nullptr when it belongs to none, or as above.
    std::shared_ptr<const core::ModWeapons> weaponsOf(const QString& unitPath);
    // The mod's weapon files changed: what was read of the mod at modFolder is read again when next asked
    // for.
    void forgetMod(const QString& modFolder);

private:
    core::WeaponsByFolder m_weapons;
};

} // namespace nirb::editor
