#pragma once

#include "core/mod_units.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// A unit row that names a weapon: a live row of the unit's own level (not commented out, not in a
// sub-section, not after the brace that closes the unit) whose field chooses a weapon (Weapon1..N,
// ExplodeAs, SelfDestructAs, see choiceKindOf) and whose value is the weapon's name in any letter case.
struct WeaponUse {
    std::string path;         // the unit file, as the caller named it
    std::size_t line = 0;     // counted from 1
    std::size_t row = 0;      // among the file's row lines, as readUnitBytes numbers them
    std::u16string field;     // the field's name as the row writes it, blanks around it removed
    std::u16string value;     // the weapon's name as the row writes it, blanks around it removed
    bool firstOfField = true; // the first live row of its field at the unit's own level: the one a change
                              // of that field by name (applyFieldChanges) sets

    bool operator==(const WeaponUse&) const = default;
};

// The rows of one unit file's bytes that name weapon, in file order.
std::vector<WeaponUse> findWeaponUsesIn(const std::string& path, std::string_view bytes,
                                        std::u16string_view weapon);

// Whether bytes may hold weapon's name in any letter case: a quick look that turns away most units of a
// mod before they are read row by row.
bool mayNameWeapon(std::string_view bytes, std::u16string_view weapon);

// Every row of the mod's units that names weapon, unit after unit in the units' order; a unit file that
// cannot be read now is added to unreadable and passed over.
std::vector<WeaponUse> findWeaponUses(const ModUnits& units, std::u16string_view weapon,
                                      std::vector<UnreadablePath>* unreadable = nullptr);

} // namespace nirb::core
