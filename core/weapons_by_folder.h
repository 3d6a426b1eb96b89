#pragma once

#include "core/file_listing.h"
#include "core/unit_mod.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nirb::core {

// The weapons of each unit's mod, read once per mod, and which mod a folder of units belongs to, looked up
// once per folder: the editor opens a mod's units one after another, and a reading of many units (the
// command line's check, the panel) asks here for every unit before its threads start, which then share what
// was found without a lock.
//
// One rule for every reader: a mod's weapons are what readModWeapons reads from its weapon files, with the
// files that could not be read kept beside the names (ModWeapons::unreadable). Their names are still offered
// as choices, but units are checked against them only when every file was read (checkableWeapons).
class WeaponsByFolder {
public:
    WeaponsByFolder();
    ~WeaponsByFolder();
    WeaponsByFolder(const WeaponsByFolder&) = delete;
    WeaponsByFolder& operator=(const WeaponsByFolder&) = delete;

    // The mod the unit at unitPath belongs to (modOfUnit), or none. Units of one folder share the answer, by
    // the folder as the path writes it: listing the folder above for every unit would cost more than its
    // check, and that folder may be large (a home folder, /tmp).
    const std::optional<UnitMod>& modOf(const std::string& unitPath);
    // The weapons of mod, read the first time they are asked for.
    std::shared_ptr<const ModWeapons> weaponsOfMod(const UnitMod& mod);
    // The weapons of the mod of the unit at unitPath; nullptr when it belongs to none. They stay as they are
    // until their mod is forgotten.
    const ModWeapons* weaponsFor(const std::string& unitPath);

    // The weapon files of the mod at modFolder changed (a file added, removed or edited, a weapons folder
    // made): its weapons, and the mod of each folder of its units, are read again when next asked for. The
    // weapons handed out before stay as they were for whoever still holds them.
    void forgetMod(const std::string& modFolder);

    // A unit of the mod of weapons was read: the first time, the mod's weapon files that could not be read
    // are added to unreadable (they make its weapons look undefined in every unit), after whatever the units
    // before it added.
    void used(const ModWeapons* weapons, std::vector<UnreadablePath>& unreadable);

    // The weapon names of the mods used, each once (any letter case), sorted.
    std::vector<std::u16string> weaponNames() const;

private:
    struct Mod {
        std::shared_ptr<const ModWeapons> weapons;
        bool used = false;
    };
    std::map<std::string, Mod> m_mods;
    std::map<const ModWeapons*, Mod*> m_byWeapons;
    std::map<std::string, std::optional<UnitMod>> m_folderMods;
};

} // namespace nirb::core
