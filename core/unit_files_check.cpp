#include "core/unit_files_check.h"

#include "core/check_config.h"
#include "core/check_findings.h"
#include "core/file_reader.h"
#include "core/parallel_indexes.h"
#include "core/unit_file.h"
#include "core/unit_identities.h"
#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace nirb::core {

// The room one thread checks units in, used again from unit to unit: a checker for each mod, the rows of a
// unit, the bytes of its file.
class UnitFilesCheck::Worker {
public:
    Worker(const Catalog& catalog, bool notes) : m_catalog(catalog), m_notes(notes) {}

    void check(const std::string& path, std::string_view bytes, const ModWeapons* weapons,
               const ModReferences* references, const CheckConfig* config, CheckedUnitFile& result) {
        UnitChecker& checker = checkerFor(weapons);
        readUnitRowBytes(bytes, m_unit);
        checker.check(m_unit);
        result.problemCount = checker.problemCount();
        result.noteCount = checker.noteCount();
        UnitReferences pointed = unitReferences(path, bytes, m_unit, references);
        result.identities = std::move(pointed.identities);
        const bool any = result.problemCount + result.noteCount > 0;
        // Most units have nothing to say; a file of no problems is looked at again only for stale ignores.
        if (!any && pointed.problems.empty() && !holdsIgnoreComment(bytes))
            return;
        std::vector<Problem> problems = any ? checker.problems() : std::vector<Problem>();
        result.findings = unitFileFindings(path, bytes, problems, config, std::move(pointed.problems));
        if (result.problemCount > 0 || (m_notes && result.noteCount > 0))
            result.problems = std::move(problems);
    }

    void checkFile(const std::string& path, const ModWeapons* weapons, const ModReferences* references,
                   const CheckConfig* config, CheckedUnitFile& result) {
        result.error = m_reader.read(path);
        // As the window's Open: a unit file larger than any unit, or one holding NUL bytes, is not checked.
        if (!result.error && m_reader.bytes().size() > kMaxUnitFileBytes)
            result.error = make_error_code(FileRefusal::TooLarge);
        else if (!result.error && m_reader.bytes().find('\0') != std::string_view::npos)
            result.error = make_error_code(FileRefusal::NotText);
        if (!result.error)
            check(path, m_reader.bytes(), weapons, references, config, result);
    }

private:
    UnitChecker& checkerFor(const ModWeapons* weapons) {
        auto found = m_checkers.find(weapons);
        if (found == m_checkers.end())
            found = m_checkers.emplace(weapons, std::make_unique<UnitChecker>(m_catalog, weapons)).first;
        return *found->second;
    }

    CheckCatalog m_catalog;
    bool m_notes;
    std::map<const ModWeapons*, std::unique_ptr<UnitChecker>> m_checkers;
    FileReader m_reader;
    UnitFileBytes m_unit;
};

UnitFilesCheck::UnitFilesCheck(const Catalog& catalog, bool notes, std::size_t threads)
    : m_catalog(catalog), m_notes(notes), m_threads(std::clamp<std::size_t>(threads, 1, 16)) {
    m_workers.push_back(std::make_unique<Worker>(m_catalog, m_notes));
}

UnitFilesCheck::~UnitFilesCheck() = default;

std::vector<CheckedUnitFile> UnitFilesCheck::checkFiles(const std::vector<std::string>& paths,
                                                        const CheckConfig* config) {
    std::vector<CheckedUnitFile> results(paths.size());
    // Every mod is found and its weapons read here, before the threads start, which then only read them.
    std::vector<const ModWeapons*> weapons;
    std::vector<const ModOfFolder*> mods;
    weapons.reserve(paths.size());
    mods.reserve(paths.size());
    for (const std::string& path : paths) {
        weapons.push_back(m_weapons.weaponsFor(path));
        mods.push_back(&modOf(path));
    }

    constexpr std::size_t kFilesAtATime = 8;
    const std::size_t threads = threadsFor(paths.size(), m_threads, kFilesAtATime);
    while (m_workers.size() < threads)
        m_workers.push_back(std::make_unique<Worker>(m_catalog, m_notes));
    forEachIndex(paths.size(), threads, kFilesAtATime, [&](std::size_t worker, std::size_t i) {
        m_workers[worker]->checkFile(paths[i], weapons[i], mods[i]->references, config, results[i]);
        return true;
    });

    // In the files' order, as one thread would have found them.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!results[i].error) {
            m_weapons.used(weapons[i], results[i].weaponFailures);
            findDuplicates(paths[i], *mods[i], config, results[i]);
        }
    }
    return results;
}

CheckedUnitFile UnitFilesCheck::checkBytes(const std::string& path, std::string_view bytes,
                                           const CheckConfig* config) {
    CheckedUnitFile result;
    const ModWeapons* weapons = m_weapons.weaponsFor(path);
    const ModOfFolder& mod = modOf(path);
    m_workers[0]->check(path, bytes, weapons, mod.references, config, result);
    m_weapons.used(weapons, result.weaponFailures);
    findDuplicates(path, mod, config, result);
    return result;
}

const UnitFilesCheck::ModOfFolder& UnitFilesCheck::modOf(const std::string& unitPath) {
    // As WeaponsByFolder: the folder as the path writes it.
    const std::size_t slash = unitPath.rfind('/');
    const std::string unitFolder = slash == std::string::npos ? std::string() : unitPath.substr(0, slash);
    if (const auto known = m_modOfFolder.find(unitFolder); known != m_modOfFolder.end())
        return known->second;
    ModOfFolder mod;
    mod.root = modRootOf(unitPath);
    if (!mod.root.empty()) {
        auto found = m_references.find(mod.root);
        if (found == m_references.end())
            found =
                m_references.emplace(mod.root, std::make_unique<ModReferences>(readModReferences(mod.root)))
                    .first;
        mod.references = found->second.get();
    } else {
        std::error_code error;
        mod.root = std::filesystem::absolute(unitPath, error)
                       .lexically_normal()
                       .parent_path()
                       .parent_path()
                       .string();
    }
    return m_modOfFolder.emplace(unitFolder, std::move(mod)).first->second;
}

// In the files' order: the later of two units with one name is the one reported, naming the first.
void UnitFilesCheck::findDuplicates(const std::string& path, const ModOfFolder& mod,
                                    const CheckConfig* config, CheckedUnitFile& result) {
    bool added = false;
    for (const UnitIdentity& identity : result.identities) {
        std::string key = identity.value;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
        const auto [first, fresh] =
            m_identities.try_emplace({mod.root, identity.rule, std::move(key)}, path, identity.line);
        if (fresh)
            continue;
        if (identity.ignoredBy > 0) {
            // Silenced by its ignore comment, which is then no stale one.
            std::erase_if(result.findings, [&](const CheckProblem& problem) {
                return problem.rule == rule::kUnusedIgnore && problem.line == identity.ignoredBy;
            });
            continue;
        }
        const RuleInfo* info = findRule(identity.rule);
        const std::optional<CheckLevel> level =
            config ? config->levelOf(identity.rule, info->level) : std::optional<CheckLevel>(info->level);
        if (!level)
            continue;
        result.findings.push_back(
            duplicateUnitFinding(path, identity, *level, first->second.first, first->second.second));
        added = true;
    }
    if (added)
        std::stable_sort(result.findings.begin(), result.findings.end(),
                         [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
}

} // namespace nirb::core
