#pragma once

#include "core/check_problem.h"
#include "core/file_listing.h"
#include "core/mod_references.h"
#include "core/unit_checker.h"
#include "core/weapons_by_folder.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

namespace nirb::core {

struct Catalog;
struct CheckConfig;

// What the check of one unit file found.
struct CheckedUnitFile {
    std::error_code error; // the file could not be read; nothing below is set then
    // Weapon files of the unit's mod that could not be read, named with the first unit of the mod that was
    // read (its weapons look undefined in every unit of the mod).
    std::vector<UnreadablePath> weaponFailures;
    std::size_t problemCount = 0;
    std::size_t noteCount = 0;
    // Problems and notes by line, written only when there are problems, or notes that were asked for:
    // most units have none.
    std::vector<Problem> problems;
    // What the check reports of the file: every problem and note placed at its line and column with its
    // rule and level, under the mod's own rules, without the lines its ignore comments silence
    // (unitFileFindings). Empty for most units.
    std::vector<CheckProblem> findings;
    // The unit's UnitName and UnitNumber, which no other unit of its mod may have.
    std::vector<UnitIdentity> identities;
};

// The check of many unit files against one catalog, as the command line does it: each file read, checked
// against the catalog and its mod's weapons (not when one of the mod's weapon files cannot be read: see
// UnitChecker), with the results in the files' order whichever thread
// checked a file. Each mod's weapons are read once for the whole life of the checker.
class UnitFilesCheck {
public:
    // catalog must outlive this. notes: whether the problems of a file with notes alone are wanted.
    // threads: how many threads check a list of files at most, the calling one among them.
    UnitFilesCheck(const Catalog& catalog, bool notes, std::size_t threads = 2);
    ~UnitFilesCheck();
    UnitFilesCheck(const UnitFilesCheck&) = delete;
    UnitFilesCheck& operator=(const UnitFilesCheck&) = delete;

    // Files a listing found to be regular files, each read without looking at it first (FileReader).
    // config: the rules of the mod the files belong to, or nullptr; it must outlive the call.
    std::vector<CheckedUnitFile> checkFiles(const std::vector<std::string>& paths,
                                            const CheckConfig* config = nullptr);
    // A file the caller read: path names it and finds its mod.
    CheckedUnitFile checkBytes(const std::string& path, std::string_view bytes,
                               const CheckConfig* config = nullptr);

private:
    class Worker;

    const Catalog& m_catalog;
    bool m_notes;
    std::size_t m_threads;
    WeaponsByFolder m_weapons;
    // What each mod defines in its other folders (features, sounds, moves, models, pictures), read once per
    // mod, looked for once per folder of units; by root, and the root of each folder of units.
    struct ModOfFolder {
        std::string root; // the unit folder's parent when no mod root is found
        const ModReferences* references = nullptr;
    };
    const ModOfFolder& modOf(const std::string& unitPath);
    std::map<std::string, std::unique_ptr<ModReferences>> m_references;
    std::map<std::string, ModOfFolder> m_modOfFolder;
    // The first unit of each mod root, rule and name in small letters: "path", line.
    std::map<std::tuple<std::string, std::string_view, std::string>, std::pair<std::string, std::size_t>>
        m_identities;
    void findDuplicates(const std::string& path, const ModOfFolder& mod, const CheckConfig* config,
                        CheckedUnitFile& result);
    // One for each thread, made as a list first needs it and kept: each keeps the answers it found, and a
    // mod repeats its mistakes.
    std::vector<std::unique_ptr<Worker>> m_workers;
};

} // namespace nirb::core
