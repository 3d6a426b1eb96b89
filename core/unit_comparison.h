#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// The fields that units set at their own level (live rows, not in a sub-section, not after the brace that
// closes the unit), each once whatever its letter case, as its first appearance writes it without the
// blanks around it: the first unit's in file order, then those each next unit adds. units: the units'
// file bytes.
std::vector<std::u16string> fieldsOfUnits(const std::vector<std::string_view>& units);

// Whether units' values of one field differ: one sets it and another does not, or two values differ other
// than by the blanks around them; numbers are compared by their value ("1.50" and "1.5" are one value).
bool valuesDiffer(const std::vector<std::optional<std::u16string_view>>& values);

} // namespace nirb::core
