#pragma once

#include "core/unit_checker.h"
#include "lsp/document_text.h"
#include "lsp/weapon_index.h"

#include <nlohmann/json.hpp>

#include <string>

namespace nirb::lsp {

// What the answers about a unit's text look at: the catalog and, when the unit's mod is known, its weapons.
struct UnitContext {
    core::CheckCatalog& catalog;
    const ModWeaponIndex* weapons = nullptr; // nullptr: the unit's mod is not known
    std::string modFolder;                   // where weapon files are named from in hover texts
};

// The protocol's answers about one place in a unit; null when there is nothing to say there.
// Hover: a field name's tooltip and help; a weapon name's file and main values.
nlohmann::json unitHover(const DocumentText& text, TextPosition at, const UnitContext& context);
// Completion: field names (matched in any letter case, inserted as the catalog spells them), the weapon
// names of weapon, explosion and self-destruct rows, 0 and 1 for switches.
nlohmann::json unitCompletion(const DocumentText& text, TextPosition at, const UnitContext& context);
// Definition: the heading of the weapon a weapon, explosion or self-destruct row names.
nlohmann::json unitDefinition(const DocumentText& text, TextPosition at, const UnitContext& context);
// Symbols: the unit and its sub-sections.
nlohmann::json unitSymbols(const DocumentText& text);

// Symbols of a weapon file: each weapon.
nlohmann::json weaponSymbols(const DocumentText& text);
// The weapon whose heading holds at, or nothing.
std::optional<WeaponHeading> weaponHeadingAt(const DocumentText& text, TextPosition at);

} // namespace nirb::lsp
