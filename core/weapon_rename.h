#pragma once

#include "core/field_changes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// A file of a mod with the bytes it held when it was read.
struct ModFileText {
    std::string path;
    std::string bytes;
};

// What a rename of a weapon looks at: the mod's weapon files and its unit files.
struct ModTexts {
    std::vector<ModFileText> weaponFiles;
    std::vector<ModFileText> units;
};

// One line a rename changes, as the user is shown it before anything changes.
struct RenamedLine {
    std::string path;
    std::size_t line = 0;  // counted from 1
    std::u16string field;  // the unit's field; empty for the weapon's header
    std::u16string before; // the line's text, without its line end
    std::u16string after;

    bool operator==(const RenamedLine&) const = default;
};

// A unit the rename changes: the fields it sets to the new name (applyFieldChanges sets them, each on the
// one line that names the weapon) and the bytes that gives.
struct UnitRename {
    std::size_t unit = 0; // in ModTexts::units
    std::vector<FieldChange> changes;
    std::string bytes;
};

struct WeaponRenamePlan {
    std::u16string oldName; // as the weapon's header writes it
    std::u16string newName;
    std::size_t weaponFile = 0; // in ModTexts::weaponFiles
    std::size_t weapon = 0;     // in that file's weapons
    std::size_t headerLine = 0;
    std::string weaponFileBytes; // the weapon file with its header renamed, every other byte as it was
    std::vector<UnitRename> units;
    std::vector<RenamedLine> lines; // the header's line first, then each unit's lines in the units' order
};

// Why a rename is refused; path and line say where, when a place is the reason.
struct WeaponRenameRefusal {
    enum class Reason {
        NoSuchWeapon,   // no weapon file of the mod defines the old name
        DefinedTwice,   // the old name is defined in two places (path, line: the second): which is meant?
        EmptyName,      // the new name is empty or only blanks
        SameName,       // the new name is the old one as its header writes it
        NameTaken,      // another weapon of the mod has the new name in some letter case (path, line)
        NameUnwritable, // a header cannot hold the new name (blanks around it, "[", "]", "{", "}", ";", "//",
                        // a line end, a character the code page cannot store) or a unit's value cannot ("=")
        FieldSetTwice,  // a unit names the weapon in a field it sets more than once, and only the first of
                        // those is set by a change of the field (path, line: the row naming it)
        UnitNotWritable, // a unit would not be written as one changed line per place (path, line)
    };
    Reason reason = Reason::NoSuchWeapon;
    std::string path;
    std::size_t line = 0;
};

struct WeaponRenameResult {
    std::optional<WeaponRenamePlan> plan;
    WeaponRenameRefusal refusal; // when there is no plan
};

// The rename of the weapon called oldName (any letter case) to newName across the mod: its header in its
// weapon file and every unit row that names it (see findWeaponUsesIn), each one line's value; nothing is
// written here. Refused as WeaponRenameRefusal says.
WeaponRenameResult planWeaponRename(const ModTexts& mod, std::u16string_view oldName,
                                    std::u16string_view newName);

} // namespace nirb::core
