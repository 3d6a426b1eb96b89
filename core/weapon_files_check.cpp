#include "core/weapon_files_check.h"

#include "core/file_listing.h"
#include "core/text_lines.h"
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
std::string modFolderOfWeaponFile(const std::string& identityPath) {
    const fs::path file(identityPath);
    for (fs::path folder = file.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        const std::string name = folder.filename().string();
        if (name.size() == 7 && hasExtension(name, "weapons"))
            return folder.parent_path().string();
    }
    return file.parent_path().string();
}

// The file's lines, without their line ends.
std::vector<std::string_view> linesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    ByteLineReader reader(bytes);
    for (std::string_view line; reader.next(line);)
        lines.push_back(line);
    return lines;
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
        std::vector<WeaponProblem> problems = checkWeaponFile(weapons, m_catalog.get());
        std::vector<WeaponProblem> acrossMod = m_mods[modFolderOfWeaponFile(known)].addFile(path, weapons);
        problems.insert(problems.end(), acrossMod.begin(), acrossMod.end());
        std::stable_sort(problems.begin(), problems.end(),
                         [](const WeaponProblem& a, const WeaponProblem& b) { return a.line < b.line; });
        const std::vector<std::string_view> lines =
            problems.empty() ? std::vector<std::string_view>() : linesOf(file.bytes);
        for (WeaponProblem& problem : problems) {
            const std::string_view text = problem.line >= 1 && problem.line <= lines.size()
                                              ? lines[problem.line - 1]
                                              : std::string_view();
            result.problems.push_back({path, problem.line, problem.column, problem.level,
                                       std::move(problem.rule), std::move(problem.message),
                                       std::string(text)});
        }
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

ModWeaponCheck
weaponFilesBefore(const std::string& weaponPath,
                  const std::function<std::optional<std::string>(const std::string&)>& textOf) {
    ModWeaponCheck check;
    const std::optional<UnitMod> mod = modOfWeaponFile(weaponPath);
    if (!mod)
        return check;
    std::error_code error;
    const fs::path self = fs::weakly_canonical(weaponPath, error);
    for (const std::string& folder : mod->weaponFolders) {
        for (const std::string& other : listFilesBelow(folder, ".tdf").files) {
            if (fs::weakly_canonical(other, error) == self)
                return check;
            if (const std::optional<std::string> text = textOf(other))
                check.addFile(fs::path(other).lexically_relative(mod->folder).generic_string(),
                              readWeaponFile(*text));
        }
    }
    return check;
}

} // namespace nirb::core
