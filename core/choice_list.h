#pragma once

#include <string>
#include <vector>

namespace nirb::core {

// Names sorted as people look them up in a list: by their small letters, names that differ only in letter
// case in a fixed order (capitals first).
std::vector<std::u16string> sortedWithoutCase(std::vector<std::u16string> names);

// The choices of a weapon, explosion or self-destruct box of a unit of a mod: the catalog's list as it
// stands, followed by the mod's own names sorted, each once, leaving out those the catalog's list already
// holds in any letter case (the catalog's spelling is the one offered).
std::vector<std::u16string> choicesWithModNames(const std::vector<std::u16string>& catalogList,
                                                const std::vector<std::u16string>& modNames);

} // namespace nirb::core
