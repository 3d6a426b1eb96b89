#pragma once

#include "core/blanks.h"

#include <string_view>

namespace nirb::core {

// Which list of names a row's value is chosen from.
enum class ChoiceKind { None, Weapon, Explosion, SelfDestruct };

// What a row's name says about the row, as the game reads it: real files write blanks around names
// ("FootprintX = 3;", "\t\tBuildTime=2;") and comment rows out ("//weapon2=LASER;"), and both must still be
// recognised as the field they name.
struct FieldName {
    // The name the catalog is asked for: without the spaces and TABs around it, and for a commented-out row
    // the name after "//", trimmed the same way.
    std::u16string_view field;
    // The game does not read a row whose name starts with "//" (after blanks).
    bool commentedOut = false;
    // The list the row chooses from; always None for a commented-out row, which is text, not a choice.
    ChoiceKind choice = ChoiceKind::None;
};

// Reads a row's name as it stands in the file.
FieldName classifyFieldName(std::u16string_view rowName);

// The list a field of this (trimmed) name chooses from: a weapon slot is "Weapon", "Weapons" or "Weapon"
// followed by digits only, so that "WeaponMainDir1" (a direction) or "WeaponFuelUsage1" (a number) are
// plain fields; "ExplodeAs" and "SelfDestructAs" choose explosions. Any letter case.
ChoiceKind choiceKindOf(std::u16string_view field);

} // namespace nirb::core
