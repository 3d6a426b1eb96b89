#pragma once

#include "core/catalog.h"
#include "core/check_problem.h"
#include "core/weapon_checker.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace nirb::core {

// What the check of one weapon file found.
struct CheckedWeaponFile {
    std::string path;
    std::error_code error; // the file could not be read; no problems then
    // By line: its own, then those against the mod's files before it; each with its line's text, as the
    // command line's problems carry it (a baseline keeps it).
    std::vector<CheckProblem> problems;
};

// The check of weapon files as the command line does it: each file on its own, and the files of each mod
// (the folder above a folder called "weapons" in any letter case, else the file's own folder) together, for
// weapons and IDs defined twice. A file is checked once however often it is asked for.
class WeaponFilesCheck {
public:
    // catalog: the weapon catalog, or nullptr when there is none (keys are then not checked); it must
    // outlive this.
    explicit WeaponFilesCheck(const Catalog* catalog);
    ~WeaponFilesCheck();
    WeaponFilesCheck(const WeaponFilesCheck&) = delete;
    WeaponFilesCheck& operator=(const WeaponFilesCheck&) = delete;

    // The files not checked before, in the order given.
    std::vector<CheckedWeaponFile> checkFiles(const std::vector<std::string>& paths);

private:
    std::unique_ptr<WeaponCheckCatalog> m_catalog;
    std::map<std::string, ModWeaponCheck> m_mods;
    std::set<std::string> m_checked;
};

// The weapon files (every *.tdf in any letter case) of the mod of the unit at unitPath, written from the
// unit's path as given ("mod/units/tank.fbi" gives "mod/weapons/..."), sorted; none when the unit's mod is
// not known. Files that cannot be listed are left out: the unit check names them already.
std::vector<std::string> modWeaponFiles(const std::string& unitPath);

// The weapons of the mod's weapon files that come before the weapon file at weaponPath (every "*.tdf" below
// the mod's weapon folders, in the order the check reads them), each added under its path from the mod's
// folder: a weapon name or ID of the file that one of them gave already is defined twice there. textOf gives
// a file's text (an editor's own for a file it holds open), nothing for one that cannot be read (left out).
ModWeaponCheck weaponFilesBefore(const std::string& weaponPath,
                                 const std::function<std::optional<std::string>(const std::string&)>& textOf);

} // namespace nirb::core
