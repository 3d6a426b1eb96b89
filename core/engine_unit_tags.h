#pragma once

#include <string_view>
#include <vector>

namespace nirb::core {

// The type of a unit tag as the engine reads it.
enum class EngineTagType { Bool, Int, Float, Float3, String };

// A unit tag the open-source successor engine reads (data/engine-unit-tags.tsv).
struct EngineUnitTag {
    std::string_view folded; // the name in small letters
    std::string_view name;   // as the engine's own list writes it
    EngineTagType type;
};
const std::vector<EngineUnitTag>& engineUnitTags();

// The tag called name (ASCII letters in any case), or nullptr.
const EngineUnitTag* findEngineUnitTag(std::string_view name);
// "bool", "int", "float", "float[3]", "string".
std::string_view engineTagTypeName(EngineTagType type);
// Whether value (blanks around it removed) is of type: 0, 1, true or false for bool; an integer; a number;
// three numbers separated by blanks or commas; anything for a string.
bool fitsEngineTagType(EngineTagType type, std::string_view value);

} // namespace nirb::core
