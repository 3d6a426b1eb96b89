#pragma once

#include "core/file_listing.h"
#include "core/mod_units.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// What Find in Mod looks for, from what the user typed (letter case never counts):
// - `text`: rows whose field name or value holds the text;
// - `Field=`: every row of that field;
// - `=value`: rows whose value is value (blanks around it not counted);
// - `Field=value`: rows of that field whose value is value.
struct ModSearch {
    enum class Kind { Text, Field, Value, FieldValue };
    Kind kind = Kind::Text;
    std::u16string field; // in small letters, without blanks around it
    std::u16string value; // in small letters, without blanks around it; the text for Kind::Text

    bool operator==(const ModSearch&) const = default;
};
// Nothing for a text that asks for nothing (empty, blanks, or "=" alone).
std::optional<ModSearch> parseModSearch(std::u16string_view typed);

// Where a row found stands, which says whether a replace may set it: a unit's own field is set through the
// unit's table of fields (its first live row of that name at the unit's own level); a weapon's row is set
// in its weapon file.
enum class HitPlace {
    UnitField,     // the unit's own field
    UnitRepeated,  // a later row of a name the unit sets before: not the one the game reads
    UnitSection,   // inside a sub-section such as [customParams]
    CommentedOut,  // a row the game does not read ("//Name=...")
    OutsideUnit,   // after the brace that closes the unit
    WeaponRow,     // a row of a weapon (in its own rows or a sub-section)
    OutsideWeapon, // a row of a weapon file in no weapon
};

struct SearchHit {
    std::size_t line = 0; // counted from 1
    std::size_t row = 0;  // the row's index in the file's rows (UnitFileContent::rows, WeaponFile::rows)
    HitPlace place = HitPlace::UnitField;
    std::u16string name;     // as written, without blanks around it
    std::u16string value;    // as written, blanks around it included for a unit's row
    std::u16string lineText; // the whole line, without its line end
    std::u16string weapon;   // a weapon file's row: its weapon's name and the sub-section, "LASER [DAMAGE]"

    bool operator==(const SearchHit&) const = default;
};

std::vector<SearchHit> searchUnitText(std::string_view bytes, const ModSearch& search);
std::vector<SearchHit> searchWeaponText(std::string_view bytes, const ModSearch& search);

struct FileHits {
    std::string path;
    bool weaponFile = false;
    FileIdentity identity; // of the bytes searched
    std::vector<SearchHit> hits;
};
struct ModSearchResult {
    std::vector<FileHits> files; // only files with hits, units first, each kind in the order given
    std::vector<UnreadablePath> unreadable;
    std::size_t hitCount = 0;
};
// Reads and searches every file given.
ModSearchResult searchFiles(const std::vector<std::string>& unitPaths,
                            const std::vector<std::string>& weaponPaths, const ModSearch& search);

// The value a replace gives a row found by search: the text replaced wherever the value holds it (Kind::Text;
// nothing when only the name held it), or the whole value replaced with the blanks around it kept (the other
// kinds). Nothing when the value would stay as it is.
std::optional<std::u16string> replacedValue(const ModSearch& search, std::u16string_view value,
                                            std::u16string_view replacement);

} // namespace nirb::core
