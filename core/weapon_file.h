#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// The weapons a weapon file (*.tdf) defines, in file order as the file writes them (blanks around a name
// dropped): every header "[NAME]" at the outermost level that is followed by its braces. Headers inside a
// weapon's braces ("[DAMAGE]") describe that weapon and are no weapons; a header without braces after it
// defines nothing. Text from "//" to the end of its line is a comment. Any bytes are read without failing:
// braces that do not pair end the file's weapons where they stand.
std::vector<std::u16string> readWeaponNames(std::string_view bytes);

} // namespace nirb::core
