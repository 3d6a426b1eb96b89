#pragma once

#include "core/unit_mod.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nirb::core {

// Where a weapon is defined: its weapon file and the line of its header.
struct WeaponDefinition {
    std::string path;
    std::size_t line = 0; // counted from 1
    bool operator==(const WeaponDefinition&) const = default;
};

// The first definition of the weapon named name (blanks around it dropped, any letter case) in the mod's
// weapon files, in the order the mod's weapons are read (its weapon folders, each file below them sorted by
// path); nothing when no file that can be read defines it.
std::optional<WeaponDefinition> findWeaponDefinition(const UnitMod& mod, std::u16string_view name);

} // namespace nirb::core
