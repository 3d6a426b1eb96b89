#include "core/unit_mod.h"

#include "core/code_page.h"
#include "core/same_name.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>

namespace nirb::core {

namespace fs = std::filesystem;

namespace {

bool isWeaponsName(const std::string& name) {
    constexpr std::string_view kWeapons = "weapons";
    return name.size() == kWeapons.size() && hasExtension(name, kWeapons);
}

} // namespace

std::optional<UnitMod> modOfUnit(const std::string& unitPath) {
    std::error_code error;
    const fs::path unit = fs::absolute(unitPath, error).lexically_normal();
    if (error)
        return std::nullopt;
    const fs::path unitFolder = unit.parent_path();
    const fs::path modFolder = unitFolder.parent_path();
    if (modFolder == unitFolder)
        return std::nullopt; // a unit in the root folder has no folder above its own
    UnitMod mod{modFolder.string(), {}};
    fs::directory_iterator it(modFolder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (isWeaponsName(it->path().filename().string()) && it->is_directory(typeError))
            mod.weaponFolders.push_back(it->path().string());
    }
    if (mod.weaponFolders.empty())
        return std::nullopt;
    std::sort(mod.weaponFolders.begin(), mod.weaponFolders.end());
    return mod;
}

void ModWeapons::add(std::u16string_view name) {
    if (m_folded.insert(nameKey(name)).second)
        m_names.emplace_back(name);
}

bool ModWeapons::defines(std::u16string_view name) const {
    return m_folded.contains(nameKey(name));
}

const ModWeapons* checkableWeapons(const ModWeapons* weapons) {
    return weapons && weapons->unreadable.empty() ? weapons : nullptr;
}

ModWeapons readModWeapons(const UnitMod& mod) {
    ModWeapons weapons;
    for (const std::string& folder : mod.weaponFolders) {
        FileListing listing = listFilesBelow(folder, ".tdf");
        for (UnreadablePath& failure : listing.unreadable)
            weapons.unreadable.push_back(std::move(failure));
        for (const std::string& path : listing.files) {
            const FileBytes file = readWholeFile(path);
            if (file.error) {
                weapons.unreadable.push_back({path, file.error});
                continue;
            }
            for (const std::u16string& name : readWeaponNames(file.bytes))
                weapons.add(name);
        }
    }
    return weapons;
}

std::optional<UnitMod> modOfWeaponFile(const std::string& weaponPath) {
    std::error_code error;
    const fs::path path = fs::absolute(weaponPath, error).lexically_normal();
    if (error)
        return std::nullopt;
    for (fs::path folder = path.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        const std::string name = folder.filename().string();
        if (name.size() == 7 && hasExtension(name, "weapons")) {
            // The mod's other weapon folders count as well, as for a unit of the mod.
            return modOfUnit((folder.parent_path() / "units" / "x.fbi").string());
        }
    }
    return std::nullopt;
}

} // namespace nirb::core
