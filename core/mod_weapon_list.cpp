#include "core/mod_weapon_list.h"

#include "core/weapon_checker.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace nirb::core {

namespace fs = std::filesystem;

std::vector<std::string> weaponFoldersOf(const std::string& modFolder) {
    std::vector<std::string> folders;
    std::error_code error;
    fs::directory_iterator it(modFolder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.size() == 7 && hasExtension(name, "weapons") && it->is_directory(typeError))
            folders.push_back(it->path().string());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

ModWeaponList listModWeapons(const std::string& modFolder, const Catalog* weaponCatalog) {
    ModWeaponList list;
    for (const std::string& folder : weaponFoldersOf(modFolder)) {
        FileListing listing = listFilesBelow(folder, ".tdf");
        list.files.insert(list.files.end(), listing.files.begin(), listing.files.end());
        for (UnreadablePath& failure : listing.unreadable)
            list.unreadable.push_back(std::move(failure));
    }
    std::sort(list.files.begin(), list.files.end());
    const std::unique_ptr<WeaponCheckCatalog> catalog =
        weaponCatalog ? std::make_unique<WeaponCheckCatalog>(*weaponCatalog) : nullptr;
    ModWeaponCheck acrossMod;
    for (const std::string& path : list.files) {
        const FileBytes bytes = readWholeFile(path);
        if (bytes.error) {
            list.unreadable.push_back({path, bytes.error});
            continue;
        }
        const WeaponFile file = readWeaponFile(bytes.bytes);
        std::vector<WeaponProblem> problems = checkWeaponFile(file, catalog.get());
        std::vector<WeaponProblem> across = acrossMod.addFile(path, file);
        problems.insert(problems.end(), across.begin(), across.end());
        const std::string fileName = fs::path(path).filename().string();
        for (const Weapon& weapon : file.weapons) {
            // A weapon the file does not close holds every line after its header.
            const std::size_t last = weapon.closeLine == 0 ? static_cast<std::size_t>(-1) : weapon.closeLine;
            const auto count = std::count_if(problems.begin(), problems.end(), [&](const WeaponProblem& p) {
                return p.line >= weapon.line && p.line <= last;
            });
            list.weapons.push_back(
                {path, fileName, weapon.name, weapon.line, static_cast<std::size_t>(count)});
        }
    }
    return list;
}

} // namespace nirb::core
