#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace nirb::core {

// When two names of a unit or weapon file are the same name: the blanks around a name are how the file lays
// it out, and letter case is folded as the code page pairs its letters (foldLetterCase), as the game reads
// names. Every comparison of field, key and weapon names goes through these, so that a row the window
// matches is the row a save writes and the row the check finds.
bool sameName(std::u16string_view a, std::u16string_view b);

// The name without the blanks around it, folded: two names are the same exactly when their keys are equal.
std::u16string nameKey(std::u16string_view name);

// Names in order of their keys, character by character (a name before the longer ones it begins): equivalent
// exactly when they are the same name, so that a sorted column keeps twins of one name together.
std::weak_ordering compareNames(std::u16string_view a, std::u16string_view b);

} // namespace nirb::core
