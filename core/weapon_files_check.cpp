#include "core/weapon_files_check.h"

#include "core/file_listing.h"
#include "core/unit_mod.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>

namespace nirb::core {

namespace fs = std::filesystem;

namespace {

// The path a file is known by, whichever way it was written.
std::string identity(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error).lexically_normal().string() : canonical.string();
}

// The mod a weapon file belongs to: the folder above the nearest folder called "weapons".
std::string modOfWeaponFile(const std::string& identityPath) {
    const fs::path file(identityPath);
    for (fs::path folder = file.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        const std::string name = folder.filename().string();
        if (name.size() == 7 && hasExtension(name, "weapons"))
            return folder.parent_path().string();
    }
    return file.parent_path().string();
}

} // namespace

WeaponFilesCheck::WeaponFilesCheck(const Catalog* catalog)
    : m_catalog(catalog ? std::make_unique<WeaponCheckCatalog>(*catalog) : nullptr) {}

WeaponFilesCheck::~WeaponFilesCheck() = default;

std::vector<CheckedWeaponFile> WeaponFilesCheck::checkFiles(const std::vector<std::string>& paths) {
    std::vector<CheckedWeaponFile> results;
    for (const std::string& path : paths) {
        const std::string known = identity(path);
        if (!m_checked.insert(known).second)
            continue;
        CheckedWeaponFile result{path, {}, {}};
        const FileBytes file = readWholeFile(path);
        if (file.error) {
            result.error = file.error;
            results.push_back(std::move(result));
            continue;
        }
        const WeaponFile weapons = readWeaponFile(file.bytes);
        result.problems = checkWeaponFile(weapons, m_catalog.get());
        std::vector<WeaponProblem> acrossMod = m_mods[modOfWeaponFile(known)].addFile(path, weapons);
        result.problems.insert(result.problems.end(), acrossMod.begin(), acrossMod.end());
        std::stable_sort(result.problems.begin(), result.problems.end(),
                         [](const WeaponProblem& a, const WeaponProblem& b) { return a.line < b.line; });
        results.push_back(std::move(result));
    }
    return results;
}

std::vector<std::string> modWeaponFiles(const std::string& unitPath) {
    const std::optional<UnitMod> mod = modOfUnit(unitPath);
    if (!mod)
        return {};
    // The mod's folder as the unit's path writes it, when the path names it.
    const fs::path unitFolder = fs::path(unitPath).parent_path();
    const bool named =
        unitFolder.has_parent_path() && unitFolder.filename() != ".." && unitFolder.filename() != ".";
    std::vector<std::string> files;
    for (const std::string& folder : mod->weaponFolders) {
        const fs::path written =
            named ? unitFolder.parent_path() / fs::path(folder).filename() : fs::path(folder);
        FileListing listing = listFilesBelow(written.string(), ".tdf");
        files.insert(files.end(), listing.files.begin(), listing.files.end());
    }
    return files;
}

} // namespace nirb::core
