#pragma once

#include "core/file_listing.h"
#include "core/unit_mod.h"
#include "core/weapon_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nirb::core {

// The keys of a weapon that its firepower is computed from, as its file writes them (blanks around a value
// removed); nothing for a key the weapon does not set.
struct WeaponStats {
    std::u16string name;                       // as the first file that defines it writes it
    std::optional<std::u16string> damage;      // "default" in its [DAMAGE] section
    std::optional<std::u16string> reloadTime;  // "reloadtime"
    std::optional<std::u16string> burst;       // "burst"
    std::optional<std::u16string> projectiles; // "projectiles"
    std::optional<std::u16string> range;       // "range"

    bool operator==(const WeaponStats&) const = default;
};

// The weapons of a mod by name in any letter case, read from its weapon files. A name defined twice keeps
// its first definition, as the mod's weapon names do (ModWeapons): the checker reports the second.
class WeaponStatsTable {
public:
    void addFile(const WeaponFile& file);
    // The weapon called name (any letter case, blanks around it ignored), or nullptr.
    const WeaponStats* find(std::u16string_view name) const;
    std::size_t size() const { return m_weapons.size(); }

private:
    std::unordered_map<std::u16string, WeaponStats> m_weapons; // by folded name
};

struct ModWeaponStats {
    WeaponStatsTable weapons;
    std::vector<UnreadablePath> unreadable; // weapon files (and folders) that could not be read
};
// The weapons of every "*.tdf" file (any letter case) in the mod's weapon folders, sub-folders included, in
// the order readModWeapons reads them, so that a name defined twice means the same weapon for both.
ModWeaponStats readModWeaponStats(const UnitMod& mod);

} // namespace nirb::core
