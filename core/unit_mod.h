#pragma once

#include "core/file_listing.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nirb::core {

// The mod a unit file belongs to: the folder above the unit's own folder, when that folder holds a folder
// called "weapons" in any letter case ("mymod/units/tank.fbi" with "mymod/Weapons/").
struct UnitMod {
    std::string folder;
    std::vector<std::string> weaponFolders; // every "weapons" folder of the mod, in any letter case
};
std::optional<UnitMod> modOfUnit(const std::string& unitPath);
// The mod a weapon file belongs to: the folder above the nearest folder of the path called "weapons" in any
// letter case ("mymod/weapons/extra/guns.tdf" belongs to "mymod"), with all of its weapon folders.
std::optional<UnitMod> modOfWeaponFile(const std::string& weaponPath);

// The weapon names a mod defines, compared without letter case.
class ModWeapons {
public:
    void add(std::u16string_view name);
    bool defines(std::u16string_view name) const;
    std::size_t size() const { return m_folded.size(); }
    // Each name once, as the first file that defines it writes it, in the order they were added.
    const std::vector<std::u16string>& names() const { return m_names; }

    // Weapon files that could not be read, with the reason; their weapons are missing from the names.
    std::vector<UnreadablePath> unreadable;

private:
    std::unordered_set<std::u16string> m_folded;
    std::vector<std::u16string> m_names;
};

// The weapons units are checked against: weapons itself when every weapon file of its mod was read, else
// nothing (its weapons would look undefined in every unit); the unreadable files are reported instead.
const ModWeapons* checkableWeapons(const ModWeapons* weapons);

// The weapons of every "*.tdf" file (any letter case) in the mod's weapon folders, sub-folders included: a
// weapon that stands in a sub-folder is found rather than reported missing, since a false report on a
// working unit costs the modder more than a missed one.
ModWeapons readModWeapons(const UnitMod& mod);

} // namespace nirb::core
