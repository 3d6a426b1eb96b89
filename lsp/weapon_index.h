#pragma once

#include "core/unit_mod.h"
#include "core/weapon_file.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::lsp {

// Where a weapon stands in its file, and the values a unit's author looks for first.
struct WeaponHeading {
    std::u16string name;      // as the file writes it
    std::size_t line = 0;     // of its "[NAME]", from 0
    std::size_t column = 0;   // of the name inside the brackets, in UTF-16 units
    std::size_t lastLine = 0; // the last line before the next weapon's heading (or the file's last)
    std::optional<std::u16string> damage;     // the first "default" of its rows ([DAMAGE])
    std::optional<std::u16string> reloadTime; // "reloadtime"
    std::optional<std::u16string> range;      // "range"
};

// The headings of the weapons core::readWeaponFile finds in a weapon file, with their lines and main values.
std::vector<WeaponHeading> weaponHeadings(const core::WeaponFile& file);
// The same for a weapon file's text as the client holds it.
std::vector<WeaponHeading> findWeaponHeadings(std::u16string_view text);

// The weapons of one mod, with the file each is defined in: the first file (in the order the mod's weapons
// are read) that defines a name wins, as for core::ModWeapons.
struct ModWeaponIndex {
    struct Entry {
        std::string path;
        WeaponHeading heading;
    };
    core::ModWeapons weapons;
    std::vector<Entry> entries;

    // The weapon called name in any letter case, or nullptr.
    const Entry* find(std::u16string_view name) const;

private:
    friend ModWeaponIndex readModWeaponIndex(const core::UnitMod& mod);
    std::map<std::u16string, std::size_t> m_byFolded;
};
ModWeaponIndex readModWeaponIndex(const core::UnitMod& mod);

using core::modOfWeaponFile;

// The text in the code page for the core's byte readers: a character the code page lacks becomes "?", so
// that each UTF-16 unit of the text is one byte and the readers' columns are the protocol's.
std::string codePageBytes(std::u16string_view text);

} // namespace nirb::lsp
