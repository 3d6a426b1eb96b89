#pragma once

#include "core/file_listing.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nirb::core {

class ModWeapons;

// The weapons of each unit's mod, read once per mod and looked for once per folder of units. A reading of
// many units asks here for every unit before its threads start: they then share what was found without a
// lock.
class WeaponsByFolder {
public:
    WeaponsByFolder();
    ~WeaponsByFolder();
    WeaponsByFolder(const WeaponsByFolder&) = delete;
    WeaponsByFolder& operator=(const WeaponsByFolder&) = delete;

    // The weapons of the mod of the unit at unitPath; nullptr when its mod is not known.
    const ModWeapons* weaponsFor(const std::string& unitPath);

    // A unit of the mod of weapons was read: the first time, the mod's weapon files that could not be read
    // are added to unreadable (they make its weapons look undefined in every unit), after whatever the units
    // before it added.
    void used(const ModWeapons* weapons, std::vector<UnreadablePath>& unreadable);

    // The weapon names of the mods used, each once (any letter case), sorted.
    std::vector<std::u16string> weaponNames() const;

private:
    struct Mod {
        std::unique_ptr<ModWeapons> weapons;
        bool used = false;
    };
    std::map<std::string, Mod> m_mods;
    std::map<const ModWeapons*, Mod*> m_byWeapons;
    std::map<std::string, const ModWeapons*> m_folderMods;
};

} // namespace nirb::core
