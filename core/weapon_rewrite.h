#pragma once

#include "core/unit_file.h"
#include "core/weapon_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// A row of a weapon file as the editor holds it, with the row of the file it was read from.
struct WeaponRowEdit {
    std::u16string key;   // a kept row's key must be its row's, as read
    std::u16string value; // without the blanks around it: a kept row keeps its line's blanks around the value
    // The row's index in WeaponFile::rows, or nothing for a row added since the file was read.
    std::optional<std::size_t> sourceRow;
    // Where an added row goes: a weapon of the file read and one of its sections (0: the weapon's own rows).
    // Kept rows stay where they stand.
    std::size_t weapon = kNoWeapon;
    std::size_t section = 0;

    bool operator==(const WeaponRowEdit&) const = default;
};

// The rows of a weapon file just read, every row of its weapons kept (rows outside every weapon are not
// the editor's: the rewriter keeps them by itself).
std::vector<WeaponRowEdit> weaponRowEdits(const WeaponFile& read);

// The bytes of the weapon file read from source, with rows as they are now written into it and every other
// byte as it stands; the unit rewriter does the writing, by the same rules:
// - A kept row whose value differs has only the text between the blanks around its value replaced.
// - A row of a weapon that rows leave out is removed with its own line.
// - An added row is one line `key=value;` in its own weapon and section: right after the line of the last
//   row of that section before it in rows (kept or added), with that line's indentation and line end. A
//   section without any such row gets it after the line of its last row in the file (a row being removed),
//   and a weapon without any row of its own after the line of its "{", indented as that line and one TAB.
// - Rows outside every weapon (comments between weapons, anything after the point the reader stopped) are
//   kept as they stand.
// Nothing when rows do not fit the file: a sourceRow that is not a row of one of its weapons, kept rows out
// of the file's order, a kept row with another key, or an added row whose weapon or section the file does
// not have, or whose section has no line of its own to follow (a weapon written on one line); and nothing
// when the text written would not read back with the same weapons, stopping where the file read stops, and
// each row in the weapon and section asked for. A row
// that would not read back as it stands comes back as an UnwritableField naming its index in rows.
std::optional<WrittenUnit> rewriteWeaponRows(std::string_view source, const WeaponFile& read,
                                             const std::vector<WeaponRowEdit>& rows);

// Why a weapon cannot be copied or taken out as a block.
enum class WeaponBlockRefusal {
    NoSuchWeapon,   // the index is not one of the file's weapons
    NotWhole,       // the weapon is not closed, or its header or closing line hold text of another weapon
                    // (not asked of a rename, which touches the header alone)
    NameUnwritable, // the new name is empty, has blanks around it, holds "[", "]", "{", "}", ";", "//" or a
                    // line end, or a character the code page cannot store
};
struct WeaponBlockEdit {
    std::optional<std::string> bytes; // the new bytes, or nothing with refusal set
    WeaponBlockRefusal refusal = WeaponBlockRefusal::NoSuchWeapon;
};

// The lines of a weapon's block, from its header's line to the line of the "}" that closes it, copied right
// after that line with newName in place of the weapon's name; nothing else changes (a last line without a
// line end gets the file's line end before the copy, which then ends as the file did).
WeaponBlockEdit duplicateWeapon(std::string_view source, const WeaponFile& read, std::size_t weapon,
                                std::u16string_view newName);
// The weapon's name in its header replaced by newName, and nothing else (the blanks around it kept).
WeaponBlockEdit renameWeapon(std::string_view source, const WeaponFile& read, std::size_t weapon,
                             std::u16string_view newName);
// The lines of a weapon's block taken out with their line ends, and nothing else.
WeaponBlockEdit removeWeapon(std::string_view source, const WeaponFile& read, std::size_t weapon);

} // namespace nirb::core
