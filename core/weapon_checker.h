#pragma once

#include "core/catalog.h"
#include "core/check_problem.h"
#include "core/field_suggester.h"
#include "core/weapon_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nirb::core {

// A finding in a weapon file. rule is one of: "unknown-field" (a warning with the likely intended key, a
// note for a key far from every one the catalog knows), "wrong-kind", "set-twice", "duplicate-weapon"
// (an error), "duplicate-weapon-id", "missing-damage" (a note), "broken-file" (an error: where the reader
// stopped following the file). Messages are UTF-8.
struct WeaponProblem {
    std::string rule;
    CheckLevel level = CheckLevel::Warning;
    std::size_t line = 0;   // counted from 1
    std::size_t column = 0; // counted from 1
    std::string message;

    bool operator==(const WeaponProblem&) const = default;
};

// The weapon catalog (data/weapons.cfg, in the field catalog's format) prepared for checking keys. A key of
// a sub-section is known as "section.key" ("shield.alpha", "damage.default"), as the engine names them.
class WeaponCheckCatalog {
public:
    // catalog must outlive this.
    explicit WeaponCheckCatalog(const Catalog& catalog);

    const Catalog& catalog() const { return m_catalog; }
    FieldSuggester& suggester() { return m_suggester; }

private:
    const Catalog& m_catalog;
    FieldSuggester m_suggester;
};

// The problems of one weapon file on its own, by line: keys unknown to catalog or of the wrong kind (not
// checked without a catalog), keys set twice in one section of a weapon, weapons without a [DAMAGE]
// default, and where the reader stopped. Rows of [DAMAGE] are named after units: only their values are
// checked (numbers); rows of [customparams] belong to the mod and are not checked.
// "[SHIELD]" -> "shield", "[a][b]" -> "a.b": the engine's name for a sub-section, in small letters.
std::u16string dottedSection(std::u16string_view header);

std::vector<WeaponProblem> checkWeaponFile(const WeaponFile& file, WeaponCheckCatalog* catalog);
// Where the reader stopped following the file, as checkWeaponFile reports it; nothing when it read the file
// to its end.
std::optional<WeaponProblem> stopProblemOf(const WeaponFile& file);
// The same for one weapon of the file alone (file.weapons[weapon]): what checkWeaponFile finds on its lines,
// where the reader stopped aside.
std::vector<WeaponProblem> checkWeaponOf(const WeaponFile& file, std::size_t weapon,
                                         WeaponCheckCatalog* catalog);

// What spans the weapon files of one mod: a weapon name defined twice (in one file or two) and an ID
// given to two weapons. Files are added in the order they are reported; each finding goes to the later
// place and names the earlier one.
class ModWeaponCheck {
public:
    // Adds the file's weapons; returns its problems against the files added before it.
    std::vector<WeaponProblem> addFile(const std::string& path, const WeaponFile& file);

private:
    struct Place {
        std::string path;
        std::size_t line = 0;
        std::u16string weapon;
    };
    std::vector<Place> m_places;
    // Weapon names in small letters, and IDs, to their first place in m_places.
    std::unordered_map<std::u16string, std::size_t> m_names;
    std::unordered_map<double, std::size_t> m_ids;
};

} // namespace nirb::core
