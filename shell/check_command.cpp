#include "shell/check_command.h"

#include "core/catalog.h"
#include "core/file_listing.h"
#include "core/unit_files_check.h"
#include "core/weapon_files_check.h"
#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

namespace nirb::shell {

namespace fs = std::filesystem;

namespace {

struct CheckOptions {
    bool notes = false;
    std::optional<std::string> catalog;
    std::vector<std::string> paths;
};

// Units are checked by as many threads as the processor runs at once, up to four: reading and checking a
// folder of units is all the command does, and it is asked for on build servers and before commits.
std::size_t checkThreads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

std::string plural(std::size_t count, const char* one, const char* many) {
    return withThousands(count) + " " + (count == 1 ? one : many);
}

class CheckRun {
public:
    CheckRun(const core::Catalog& catalog, const core::Catalog* weaponCatalog, const CheckOptions& options,
             const CheckEnvironment& environment)
        : m_options(options), m_env(environment), m_check(catalog, options.notes, checkThreads()),
          m_weapons(weaponCatalog) {}

    void checkPath(const std::string& path) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (!error && status.type() == fs::file_type::directory) {
            core::FileListing listing = core::listFilesBelow(path, ".fbi");
            for (const core::UnreadablePath& failure : listing.unreadable)
                cannotRead(failure.path, failure.error);
            // Listed as regular files: read without looking at them first.
            const std::vector<core::CheckedUnitFile> checked = m_check.checkFiles(listing.files);
            for (std::size_t i = 0; i < checked.size(); ++i)
                report(listing.files[i], checked[i]);
            checkWeapons(weaponFilesWith(path, listing.files));
        } else if (core::hasExtension(path, ".tdf")) {
            checkWeapons({path});
        } else {
            // A file as given, whatever its name: the user named it.
            const core::FileBytes file = core::readWholeFile(path);
            if (file.error)
                cannotRead(path, file.error);
            else
                report(path, m_check.checkBytes(path, file.bytes));
        }
    }

    void cannotRead(const std::string& path, const std::error_code& error) {
        m_env.err << "nirb: cannot read '" << path << "': " << error.message() << "\n";
        m_unreadable = true;
    }

    int finish() {
        m_env.out << plural(m_files, "file", "files") << ", " << plural(m_problems, "problem", "problems")
                  << ", " << plural(m_notes, "note", "notes") << "\n";
        m_env.out.flush();
        if (m_unreadable)
            return 2;
        return m_problems > 0 ? 1 : 0;
    }

private:
    // The weapon files below a folder, and those of the mods of its units.
    static std::vector<std::string> weaponFilesWith(const std::string& folder,
                                                    const std::vector<std::string>& units) {
        core::FileListing listing = core::listFilesBelow(folder, ".tdf");
        std::vector<std::string> files = std::move(listing.files);
        std::string lastFolder;
        for (const std::string& unit : units) {
            const std::string unitFolder = fs::path(unit).parent_path().string();
            if (unitFolder == lastFolder)
                continue; // the listing is sorted: a folder's units stand together
            lastFolder = unitFolder;
            const std::vector<std::string> modFiles = core::modWeaponFiles(unit);
            files.insert(files.end(), modFiles.begin(), modFiles.end());
        }
        return files;
    }

    void checkWeapons(const std::vector<std::string>& paths) {
        for (const core::CheckedWeaponFile& file : m_weapons.checkFiles(paths)) {
            if (file.error) {
                cannotRead(file.path, file.error);
                continue;
            }
            ++m_files;
            m_lines.clear();
            for (const core::WeaponProblem& problem : file.problems) {
                const bool note = problem.level == core::CheckLevel::Note;
                ++(note ? m_notes : m_problems);
                if (note && !m_options.notes)
                    continue;
                m_lines +=
                    file.path + ':' + std::to_string(problem.line) + ':' + std::to_string(problem.column);
                m_lines += note                                       ? ": note: "
                           : problem.level == core::CheckLevel::Error ? ": error: "
                                                                      : ": warning: ";
                m_lines += problem.message + " [" + problem.rule + "]\n";
            }
            m_env.out.write(m_lines.data(), static_cast<std::streamsize>(m_lines.size()));
        }
    }

    void report(const std::string& path, const core::CheckedUnitFile& file) {
        if (file.error) {
            cannotRead(path, file.error);
            return;
        }
        // A weapon file that cannot be read would make its weapons look undefined in every unit.
        for (const core::UnreadablePath& failure : file.weaponFailures)
            cannotRead(failure.path, failure.error);
        ++m_files;
        m_problems += file.problemCount;
        m_notes += file.noteCount;
        m_lines.clear();
        for (const core::Problem& problem : file.problems) {
            if (problem.isNote() && !m_options.notes)
                continue;
            m_lines += path;
            m_lines += ':';
            m_lines += std::to_string(problem.line);
            m_lines += problem.isNote() ? ": note: " : ": warning: ";
            m_lines += problem.message;
            m_lines += '\n';
        }
        m_env.out.write(m_lines.data(), static_cast<std::streamsize>(m_lines.size()));
    }

    const CheckOptions& m_options;
    const CheckEnvironment& m_env;
    // Shared by every unit: the catalog is prepared and a misspelling looked up once per checking thread, and
    // each mod's weapons are read once.
    core::UnitFilesCheck m_check;
    core::WeaponFilesCheck m_weapons;
    std::string m_lines;
    std::size_t m_files = 0;
    std::size_t m_problems = 0;
    std::size_t m_notes = 0;
    bool m_unreadable = false;
};

std::optional<CheckOptions> readOptions(const std::vector<std::string>& arguments, std::ostream& err) {
    CheckOptions options;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnd || argument.empty() || argument[0] != '-' || argument == "-") {
            options.paths.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--check") {
            continue;
        } else if (argument == "--notes") {
            options.notes = true;
        } else if (argument == "--catalog") {
            if (i + 1 >= arguments.size()) {
                err << "nirb: --catalog needs a file\n";
                return std::nullopt;
            }
            options.catalog = arguments[++i];
        } else if (argument.starts_with("--catalog=")) {
            options.catalog = argument.substr(std::string_view("--catalog=").size());
        } else {
            err << "nirb: unknown option '" << argument << "' of --check\n";
            return std::nullopt;
        }
    }
    if (options.paths.empty()) {
        err << "nirb: --check needs a unit or weapon file or a folder of them\n"
               "usage: nirb --check [--notes] [--catalog FILE] PATH...\n";
        return std::nullopt;
    }
    return options;
}

// The catalog file: the one named, else the working directory's, else the installed one.
std::string catalogPath(const CheckOptions& options, const std::vector<std::string>& installedFolders) {
    if (options.catalog)
        return *options.catalog;
    const std::string name = "nirb.cfg";
    std::error_code error;
    if (fs::exists(name, error))
        return name;
    for (const std::string& folder : installedFolders) {
        const std::string path = (fs::path(folder) / name).string();
        if (fs::is_regular_file(path, error))
            return path;
    }
    return name;
}

bool readWeaponCatalog(const std::string& unitCatalogPath, const std::vector<std::string>& installedFolders,
                       core::Catalog& catalog) {
    std::vector<std::string> candidates{(fs::path(unitCatalogPath).parent_path() / "weapons.cfg").string()};
    for (const std::string& folder : installedFolders)
        candidates.push_back((fs::path(folder) / "weapons.cfg").string());
    for (const std::string& path : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            continue;
        const core::FileBytes bytes = core::readWholeFile(path);
        if (bytes.error)
            continue;
        core::parseCatalogBytes(bytes.bytes, catalog);
        catalog.loaded = true;
        return true;
    }
    return false;
}

} // namespace

std::string withThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(digits.begin() + std::ptrdiff_t(at - 3), ',');
    return digits;
}

bool isCheckCommand(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "--check")
            return true;
    }
    return false;
}

std::vector<std::string> installedDataFolders(const std::string& programPath) {
    std::error_code error;
    fs::path program = fs::canonical(programPath, error);
    if (error)
        program = fs::absolute(programPath, error);
    const fs::path programDir = program.parent_path();
    std::vector<std::string> folders{(programDir / "../share/nirb").lexically_normal().string()};
#if defined(NIRB_BUILD_DIR) && defined(NIRB_SOURCE_DATA_DIR)
    const std::string buildDir = fs::path(NIRB_BUILD_DIR).lexically_normal().string();
    if (programDir.string().starts_with(buildDir + "/"))
        folders.push_back(NIRB_SOURCE_DATA_DIR);
#endif
    return folders;
}

int runCheckCommand(const std::vector<std::string>& arguments, const CheckEnvironment& environment) {
    const std::optional<CheckOptions> options = readOptions(arguments, environment.err);
    if (!options)
        return 2;

    const std::string cataloguePath = catalogPath(*options, environment.installedDataFolders);
    const core::FileBytes catalogBytes = core::readWholeFile(cataloguePath);
    if (catalogBytes.error) {
        environment.err << "nirb: cannot read '" << cataloguePath << "': " << catalogBytes.error.message()
                        << "\n";
        return 2;
    }
    core::Catalog catalog;
    core::parseCatalogBytes(catalogBytes.bytes, catalog);
    catalog.loaded = true;

    // The weapon catalog beside the unit catalog, else where it is installed; without one, the keys of
    // weapon files are not checked but everything else is.
    core::Catalog weaponCatalog;
    const bool haveWeaponCatalog =
        readWeaponCatalog(cataloguePath, environment.installedDataFolders, weaponCatalog);
    CheckRun run(catalog, haveWeaponCatalog ? &weaponCatalog : nullptr, *options, environment);
    for (const std::string& path : options->paths)
        run.checkPath(path);
    return run.finish();
}

} // namespace nirb::shell
