#pragma once

#include "core/field_changes.h"
#include "core/file_listing.h"
#include "core/mod_units.h"
#include "core/weapon_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// The key a table of weapons knows a weapon's row by: its own rows by their key ("range"), the rows of a
// sub-section by the section's name and the key, joined by "." ("damage.default", "a.b.key"), as the engine
// names them.
std::u16string weaponTableKey(const Weapon& weapon, const WeaponRow& row);

// The cell of a table of weapons that a row of a weapon file (its index in file.rows) stands for: its weapon
// (index in file.weapons) and its key (weaponTableKey), when the row is the one the table reads and
// applyWeaponChanges sets, the first live row of that key in its weapon's section; nothing for every other
// row (outside every weapon, commented out, or a later row of a key set before).
struct WeaponTableCell {
    std::size_t weapon = kNoWeapon;
    std::u16string key;
    bool operator==(const WeaponTableCell&) const = default;
};
std::optional<WeaponTableCell> weaponTableCellOf(const WeaponFile& file, std::size_t row);

// The weapons of weapon files as rows of the field table, one a weapon: path and file name of its file, name
// as its header writes it, its live rows as fields by weaponTableKey (the first of each key), and the
// identity of its file's bytes.
struct WeaponTableRows {
    ModUnits rows;
    std::vector<std::size_t> weapons; // parallel to rows.units: the weapon's index in its file
};
WeaponTableRows readWeaponTableRows(const std::vector<std::string>& files);

// The bytes of a weapon file with fields of its weapon (by index) set as the table sets them, each change
// by weaponTableKey in any letter case: the first live row of that key in the weapon's section has its value
// replaced where it stands; a weapon without one gets a new line in that section (see rewriteWeaponRows).
// Of two changes of one key, the later counts. Nothing when the weapon is not in the file, a change names a
// sub-section the weapon does not have, or the file would not be written as asked.
std::optional<WrittenUnit> applyWeaponChanges(std::string_view bytes, std::size_t weapon,
                                              const std::vector<FieldChange>& changes);

} // namespace nirb::core
