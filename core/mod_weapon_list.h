#pragma once

#include "core/catalog.h"
#include "core/file_listing.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nirb::core {

// One weapon of a mod as its list shows it.
struct ListedWeapon {
    std::string path;     // its weapon file
    std::string fileName; // the file's name without its folders
    std::u16string name;  // as its header writes it
    std::size_t line = 0; // its header's line, counted from 1
    std::size_t problemCount =
        0; // the problems of its lines: its own, and those against the mod's other weapons
};

struct ModWeaponList {
    std::vector<ListedWeapon> weapons; // file after file in the listing's order, each file's in file order
    std::vector<std::string> files;    // every weapon file read, sorted
    std::vector<UnreadablePath> unreadable;
};

// The "weapons" folders (any letter case) right inside a mod's folder, sorted.
std::vector<std::string> weaponFoldersOf(const std::string& modFolder);

// Every weapon of every "*.tdf" file (any letter case) below the mod's weapons folders, each with the count
// of the problems the weapon files' check finds on the lines from its header to its closing brace. Keys are
// checked against weaponCatalog when there is one (nullptr: they are not).
ModWeaponList listModWeapons(const std::string& modFolder, const Catalog* weaponCatalog);

} // namespace nirb::core
