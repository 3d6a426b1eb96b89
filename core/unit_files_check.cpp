#include "core/unit_files_check.h"

#include "core/check_findings.h"
#include "core/file_reader.h"
#include "core/unit_file.h"
#include "core/whole_file.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace nirb::core {

// The room one thread checks units in, used again from unit to unit: a checker for each mod, the rows of a
// unit, the bytes of its file.
class UnitFilesCheck::Worker {
public:
    Worker(const Catalog& catalog, bool notes) : m_catalog(catalog), m_notes(notes) {}

    void check(const std::string& path, std::string_view bytes, const ModWeapons* weapons,
               const CheckConfig* config, CheckedUnitFile& result) {
        UnitChecker& checker = checkerFor(weapons);
        readUnitRowBytes(bytes, m_unit);
        checker.check(m_unit);
        result.problemCount = checker.problemCount();
        result.noteCount = checker.noteCount();
        const bool any = result.problemCount + result.noteCount > 0;
        // Most units have nothing to say; a file of no problems is looked at again only for stale ignores.
        if (!any && !holdsIgnoreComment(bytes))
            return;
        std::vector<Problem> problems = any ? checker.problems() : std::vector<Problem>();
        result.findings = unitFileFindings(path, bytes, problems, config);
        if (result.problemCount > 0 || (m_notes && result.noteCount > 0))
            result.problems = std::move(problems);
    }

    void checkFile(const std::string& path, const ModWeapons* weapons, const CheckConfig* config,
                   CheckedUnitFile& result) {
        result.error = m_reader.read(path);
        // As the window's Open: a unit file larger than any unit, or one holding NUL bytes, is not checked.
        if (!result.error && m_reader.bytes().size() > kMaxUnitFileBytes)
            result.error = make_error_code(FileRefusal::TooLarge);
        else if (!result.error && m_reader.bytes().find('\0') != std::string_view::npos)
            result.error = make_error_code(FileRefusal::NotText);
        if (!result.error)
            check(path, m_reader.bytes(), weapons, config, result);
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
    weapons.reserve(paths.size());
    for (const std::string& path : paths)
        weapons.push_back(m_weapons.weaponsFor(path));

    // Files are handed out a few at a time: one at a time would have the threads meet at the counter for
    // every small unit, and long runs would leave one thread idle at the end.
    constexpr std::size_t kFilesAtATime = 8;
    std::atomic<std::size_t> next = 0;
    const auto work = [&](Worker& worker) {
        for (;;) {
            const std::size_t first = next.fetch_add(kFilesAtATime, std::memory_order_relaxed);
            if (first >= paths.size())
                return;
            for (std::size_t i = first; i < std::min(first + kFilesAtATime, paths.size()); ++i)
                worker.checkFile(paths[i], weapons[i], config, results[i]);
        }
    };
    const std::size_t threads = std::min(m_threads, (paths.size() + kFilesAtATime - 1) / kFilesAtATime);
    while (m_workers.size() < threads)
        m_workers.push_back(std::make_unique<Worker>(m_catalog, m_notes));
    {
        std::vector<std::jthread> helpers;
        for (std::size_t k = 1; k < threads; ++k)
            helpers.emplace_back([&work, &worker = *m_workers[k]] { work(worker); });
        work(*m_workers[0]);
    } // the helpers are joined here

    // In the files' order, as one thread would have found them.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!results[i].error)
            m_weapons.used(weapons[i], results[i].weaponFailures);
    }
    return results;
}

CheckedUnitFile UnitFilesCheck::checkBytes(const std::string& path, std::string_view bytes,
                                           const CheckConfig* config) {
    CheckedUnitFile result;
    const ModWeapons* weapons = m_weapons.weaponsFor(path);
    m_workers[0]->check(path, bytes, weapons, config, result);
    m_weapons.used(weapons, result.weaponFailures);
    return result;
}

} // namespace nirb::core
