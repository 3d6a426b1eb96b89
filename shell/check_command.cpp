/*
 * Runs the command-line check. readOptions turns the arguments into CheckOptions. runCheckCommand
 * then loads the unit catalog, the config of each path, an optional baseline and the weapon
 * catalog, and hands each path to a single CheckRun. CheckRun reads folders, weapon files and
 * single units, and passes every problem through add, which applies the baseline, counts the
 * totals and prints or keeps the problem for the chosen format. finish writes the summary or
 * report and any new baseline. The exit code is 2 for bad arguments, unreadable inputs or failed
 * setup, 1 when a problem reaches the fail level, and 0 otherwise.
 */
#include "shell/check_command.h"

#include "core/catalog.h"
#include "core/catalog_files.h"
#include "core/check_baseline.h"
#include "core/check_config.h"
#include "core/file_listing.h"
#include "core/unit_file.h"
#include "core/unit_files_check.h"
#include "core/weapon_files_check.h"
#include "core/whole_file.h"
#include "shell/check_output.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace nirb::shell {

namespace fs = std::filesystem;

namespace {

// Defaults are text output, failing at Warning, with notes hidden. Each optional stays empty
// unless its option was given.
struct CheckOptions {
    bool notes = false;
    std::optional<std::string> catalog;
    std::optional<std::string> config;
    std::optional<std::string> baseline;
    std::optional<std::string> writeBaseline;
    CheckFormat format = CheckFormat::Text;
    core::CheckLevel failLevel = core::CheckLevel::Warning;
    std::vector<std::string> paths;
};

constexpr const char* kUsage =
    "usage: nirb --check [--notes] [--catalog FILE] [--config FILE] [--format=text|github|json|sarif]\n"
    "                    [--fail-level=error|warning|note] [--baseline FILE] [--write-baseline FILE] "
    "PATH...\n";

// Units are checked by as many threads as the processor runs at once, up to four: reading and checking a
// folder of units is all the command does, and it is asked for on build servers and before commits.
std::size_t checkThreads() {
    // hardware_concurrency returns 0 when the count is unknown, and the clamp turns that into one
    // thread.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

std::string reasonOf(const std::error_code& error) {
    // Only a file over the size limit gets a worded reason, with the limit written with thousands
    // separators by withThousands. Every other error uses its system message.
    if (error == core::FileRefusal::TooLarge)
        return std::string("It is too large: a unit file can hold at most ") +
               withThousands(core::kMaxUnitFileBytes) + " bytes.";
    return error.message();
}

class CheckRun {
public:
    CheckRun(const core::Catalog& catalog, const core::Catalog* weaponCatalog, const CheckOptions& options,
             const CheckEnvironment& environment, core::CheckBaseline* baseline)
        : m_options(options), m_env(environment), m_baseline(baseline),
          m_check(catalog, options.notes, checkThreads()), m_weapons(weaponCatalog) {}

    // A directory is listed for .fbi units. Any other path ending in .tdf is a weapon file, and
    // anything else is read as a single unit. If the status call fails, the path falls through to
    // the file branches, where the read reports the error.
    void checkPath(const std::string& path, const core::CheckConfig* config) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (!error && status.type() == fs::file_type::directory) {
            core::FileListing listing = core::listFilesBelow(path, ".fbi");
            // Each entry the listing could not read is reported on its own, and the rest of the
            // folder is still checked.
            for (const core::UnreadablePath& failure : listing.unreadable)
                cannotRead(failure.path, reasonOf(failure.error));
            // Skipped files are removed before the emptiness test, so a folder whose units are all
            // skipped is reported as holding none.
            if (config)
                std::erase_if(listing.files,
                              [config](const std::string& file) { return config->skips(file); });
            if (listing.files.empty() && listing.unreadable.empty()) {
                // A folder of no units passing the check would hide a wrong path in a CI step.
                cannotRead(path, "It holds no unit file (*.fbi) to check.");
                return;
            }
            // Listed as regular files: read without looking at them first.
            const std::vector<core::CheckedUnitFile> checked = m_check.checkFiles(listing.files, config);
            for (std::size_t i = 0; i < checked.size(); ++i)
                report(listing.files[i], checked[i]);
            // Weapon files are checked after the units. They come from the folder itself and from
            // each unit's mod.
            checkWeapons(weaponFilesWith(path, listing.files), config);
        } else if (core::hasExtension(path, ".tdf")) {
            checkWeapons({path}, config);
        } else {
            // A file as given, whatever its name: the user named it, and it is read as the window opens one.
            const core::FileBytes file = core::readWholeFile(path, core::kMaxUnitFileBytes);
            if (file.error)
                cannotRead(path, reasonOf(file.error));
            else if (file.bytes.find('\0') != std::string::npos)
                cannotRead(path, reasonOf(core::FileRefusal::NotText));
            else
                report(path, m_check.checkBytes(path, file.bytes, config));
        }
    }

    void cannotRead(const std::string& path, const std::string& reason) {
        m_env.err << "nirb: cannot read '" << printable(path) << "': " << printable(reason) << "\n";
        // A CI page shows the annotations, not standard error.
        if (m_options.format == CheckFormat::Github)
            m_env.out << githubLine({path,
                                     1,
                                     1,
                                     core::CheckLevel::Error,
                                     std::string(core::rule::kUnreadableFile),
                                     std::string("Cannot read this file: ") + reason,
                                     {}});
        // Every unreadable path is kept in m_unchecked. This makes finish return 2, and the path
        // is listed in the json and sarif reports.
        m_unchecked.push_back({path, reason});
    }

    int finish() {
        // The summary is built once. The text and github formats print it, while json and sarif
        // print their own report instead.
        const std::string summary = summaryLine(m_totals);
        switch (m_options.format) {
        case CheckFormat::Text:
            m_env.out << summary;
            break;
        case CheckFormat::Github:
            m_env.out << summary;
            if (!m_env.stepSummaryPath.empty()) {
                // Opened in append mode, so whatever the step summary page already holds is kept.
                std::ofstream page(m_env.stepSummaryPath, std::ios::app | std::ios::binary);
                page << markdownSummary(m_found, m_totals);
                // A failed write to the step summary is only reported; it does not change the exit
                // code.
                if (!page)
                    m_env.err << "nirb: cannot write the step summary '" << printable(m_env.stepSummaryPath)
                              << "'\n";
            }
            break;
        case CheckFormat::Json:
            m_env.out << jsonReport(m_found, m_totals, m_unchecked);
            break;
        case CheckFormat::Sarif:
            m_env.out << sarifReport(m_found, m_unchecked);
            break;
        }
        // Output is flushed before the baseline is written, so the report is complete even when
        // that write fails.
        m_env.out.flush();
        if (m_options.writeBaseline) {
            std::ofstream file(*m_options.writeBaseline, std::ios::binary | std::ios::trunc);
            file << core::CheckBaseline::write(m_everything);
            // Closed before the state test, so a failure while flushing the buffered text still
            // shows in the stream state.
            file.close();
            if (!file) {
                m_env.err << "nirb: cannot write the baseline '" << printable(*m_options.writeBaseline)
                          << "'\n";
                return 2;
            }
        }
        // Unreadable paths outrank both a fresh baseline and found problems: any of them gives 2.
        if (!m_unchecked.empty())
            return 2;
        if (m_options.writeBaseline)
            return 0; // every problem found is in the baseline just written
        return m_failing ? 1 : 0;
    }

private:
    // The weapon files below a folder, and those of the mods of its units.
    static std::vector<std::string> weaponFilesWith(const std::string& folder,
                                                    const std::vector<std::string>& units) {
        // The folder's own .tdf files come first, and only the listed files are used. The weapon
        // files of each unit folder's mod are then added after them.
        core::FileListing listing = core::listFilesBelow(folder, ".tdf");
        std::vector<std::string> files = std::move(listing.files);
        std::string lastFolder;
        for (const std::string& unit : units) {
            const std::string unitFolder = fs::path(unit).parent_path().string();
            // Example: units a/x.fbi, a/y.fbi and b/z.fbi call modWeaponFiles twice, once for a
            // and once for b.
            if (unitFolder == lastFolder)
                continue; // the listing is sorted: a folder's units stand together
            lastFolder = unitFolder;
            const std::vector<std::string> modFiles = core::modWeaponFiles(unit);
            files.insert(files.end(), modFiles.begin(), modFiles.end());
        }
        return files;
    }

    void checkWeapons(const std::vector<std::string>& paths, const core::CheckConfig* config) {
        // Unreadable weapon files are reported and are not counted in the totals.
        for (core::CheckedWeaponFile& file : m_weapons.checkFiles(paths)) {
            if (file.error) {
                cannotRead(file.path, reasonOf(file.error));
                continue;
            }
            // The skip is tested after the error, so a skipped weapon file that cannot be read is
            // still reported.
            if (config && config->skips(file.path))
                continue;
            ++m_totals.files;
            for (core::CheckProblem& problem : file.problems) {
                // levelOf can keep, raise or lower a rule's level, or return nothing so the
                // problem is dropped before add.
                if (config) {
                    const std::optional<core::CheckLevel> level =
                        config->levelOf(problem.rule, problem.level);
                    if (!level)
                        continue; // the mod turned the rule off
                    problem.level = *level;
                }
                add(problem);
            }
        }
    }

    void report(const std::string& path, const core::CheckedUnitFile& file) {
        if (file.error) {
            // A unit that could not be read adds no problems and is not counted as a checked file.
            cannotRead(path, reasonOf(file.error));
            return;
        }
        // The unit counts as checked even when its mod's weapon files fail just below.
        ++m_totals.files;
        // A weapon file that cannot be read: the mod's weapon names are not checked (UnitChecker), and the
        // file is named once.
        for (const core::UnreadablePath& failure : file.weaponFailures)
            add({failure.path,
                 1,
                 1,
                 core::CheckLevel::Error,
                 std::string(core::rule::kUnreadableFile),
                 std::string("Cannot read this weapon file (") + failure.error.message() +
                     "): weapon names of the mod's units are not checked",
                 {}});
        for (const core::CheckProblem& problem : file.findings)
            add(problem);
    }

    // When a baseline is being written, every problem goes into m_everything before the old
    // baseline filters it. The new file therefore also holds problems the old one already covered.
    void add(const core::CheckProblem& problem) {
        if (m_options.writeBaseline)
            m_everything.push_back(problem);
        // A problem the baseline takes only raises inBaseline: it is not counted by level, cannot
        // fail the run and is never printed.
        if (m_baseline && m_baseline->takes(problem)) {
            ++m_totals.inBaseline;
            return;
        }
        m_totals.count(problem.level);
        m_failing = m_failing || core::reaches(problem.level, m_options.failLevel);
        // A note is printed only with --notes or a fail level of note, but it has already been
        // counted in the totals either way.
        const bool shown = problem.level != core::CheckLevel::Note || m_options.notes ||
                           m_options.failLevel == core::CheckLevel::Note;
        switch (m_options.format) {
        case CheckFormat::Text:
            if (shown)
                m_env.out << textLine(problem);
            break;
        case CheckFormat::Github:
            if (shown)
                m_env.out << githubLine(problem);
            // The Github format keeps every problem, shown or not, for the markdown step summary
            // written in finish.
            m_found.push_back(problem);
            break;
        case CheckFormat::Json:
        case CheckFormat::Sarif:
            m_found.push_back(problem);
            break;
        }
    }

    const CheckOptions& m_options;
    const CheckEnvironment& m_env;
    core::CheckBaseline* m_baseline;
    // Shared by every unit: the catalog is prepared and a misspelling looked up once per checking thread, and
    // each mod's weapons are read once.
    core::UnitFilesCheck m_check;
    core::WeaponFilesCheck m_weapons;
    CheckTotals m_totals;
    std::vector<core::CheckProblem> m_found;      // for the reports written at the end
    std::vector<core::CheckProblem> m_everything; // for a baseline to write
    std::vector<UncheckedPath> m_unchecked;
    bool m_failing = false;
};

// The value of an option written "--name VALUE" or "--name=VALUE"; false when it is not that option.
bool optionValue(const std::vector<std::string>& arguments, std::size_t& i, std::string_view name,
                 std::optional<std::string>& value, bool& missing) {
    // Example: "--config a.cfg" sets value to a.cfg and moves i past it, "--config=a.cfg" takes
    // the text after '=', and "--configx" matches neither and returns false. A bare name as the
    // last argument sets missing and still returns true.
    const std::string& argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size()) {
            missing = true;
            return true;
        }
        value = arguments[++i];
        return true;
    }
    // Requiring '=' right after the name stops "--configuration" from matching "--config".
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    return false;
}

std::optional<CheckOptions> readOptions(const std::vector<std::string>& arguments, std::ostream& err) {
    CheckOptions options;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // These are reset for each argument, so only the option just read is seen. A repeated
        // --format or --fail-level overwrites the earlier one.
        std::optional<std::string> format, failLevel;
        bool missing = false;
        // After "--", an empty argument, one not starting with '-', or a lone "-" is taken as a
        // path.
        if (optionsEnd || argument.empty() || argument[0] != '-' || argument == "-") {
            options.paths.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--check") {
            // --check itself may appear anywhere among the options and is skipped here.
            continue;
        } else if (argument == "--notes") {
            options.notes = true;
        } else if (optionValue(arguments, i, "--catalog", options.catalog, missing) ||
                   optionValue(arguments, i, "--config", options.config, missing) ||
                   optionValue(arguments, i, "--baseline", options.baseline, missing) ||
                   optionValue(arguments, i, "--write-baseline", options.writeBaseline, missing)) {
            // The four file options share one branch. The || chain stops at the first option that
            // matches, and missing says whether that option lacked its value.
            if (missing) {
                err << "nirb: " << argument << " needs a file\n";
                return std::nullopt;
            }
        } else if (optionValue(arguments, i, "--format", format, missing)) {
            // "--format" as the last argument sets missing and leaves format empty, so the lookup
            // is skipped and the same message is printed.
            const std::optional<CheckFormat> named = format ? checkFormatNamed(*format) : std::nullopt;
            if (!named) {
                err << "nirb: --format is one of text, github, json, sarif\n";
                return std::nullopt;
            }
            options.format = *named;
        } else if (optionValue(arguments, i, "--fail-level", failLevel, missing)) {
            const std::optional<core::CheckLevel> named =
                failLevel ? core::levelNamed(*failLevel) : std::nullopt;
            if (!named) {
                err << "nirb: --fail-level is one of error, warning, note\n";
                return std::nullopt;
            }
            options.failLevel = *named;
        } else {
            err << "nirb: unknown option '" << printable(argument) << "' of --check\n" << kUsage;
            return std::nullopt;
        }
    }
    // Options alone are not enough: at least one path must be named.
    if (options.paths.empty()) {
        err << "nirb: --check needs a unit or weapon file or a folder of them\n" << kUsage;
        return std::nullopt;
    }
    return options;
}

bool catalogHoldsAField(const core::Catalog& catalog) {
    // A catalog counts as usable when at least one field name is not empty.
    return std::any_of(catalog.fieldNames.begin(), catalog.fieldNames.end(),
                       [](const std::u16string& name) { return !name.empty(); });
}

// The mod's own rules for each path: the file named by --config, else the nearest nirb-check.cfg of each
// path, each read once. Nothing when one cannot be taken: its line is named on err.
class ConfigsOfPaths {
public:
    // Adds exactly one entry to m_ofPath for each path, in order, with nullptr when no config
    // applies. The first config that cannot be parsed stops the loop with false, and
    // runCheckCommand then ends before of() is used.
    bool read(const CheckOptions& options, std::ostream& err) {
        for (const std::string& path : options.paths) {
            const std::optional<std::string> file =
                options.config ? options.config : core::findCheckConfig(path);
            if (!file) {
                m_ofPath.push_back(nullptr);
                continue;
            }
            // Configs are keyed by file name, so paths that share a config file share one parsed
            // CheckConfig.
            auto known = m_configs.find(*file);
            if (known == m_configs.end()) {
                auto read = core::readCheckConfig(*file);
                if (const auto* error = std::get_if<core::CheckConfigError>(&read)) {
                    err << printable(error->path);
                    // A line of 0 means the error has no position, so only the file is named.
                    if (error->line > 0)
                        err << ':' << error->line << ':' << error->column;
                    err << ": error: " << printable(error->message) << " [bad-config]\n";
                    return false;
                }
                // Each config is owned by the map through a unique_ptr, so the raw pointers kept
                // in m_ofPath stay valid while later configs are added.
                known = m_configs
                            .emplace(*file, std::make_unique<core::CheckConfig>(
                                                std::move(std::get<core::CheckConfig>(read))))
                            .first;
            }
            m_ofPath.push_back(known->second.get());
        }
        return true;
    }
    const core::CheckConfig* of(std::size_t pathIndex) const { return m_ofPath[pathIndex]; }

private:
    std::map<std::string, std::unique_ptr<core::CheckConfig>> m_configs;
    std::vector<const core::CheckConfig*> m_ofPath;
};

} // namespace

// Inserts a comma every three digits, counting from the right. For 1234567 the size is 7: a comma
// goes in at index 4, then at 1, giving "1,234,567". Numbers of three digits or fewer are returned
// unchanged.
std::string withThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(digits.begin() + std::ptrdiff_t(at - 3), ',');
    return digits;
}

bool isCheckCommand(int argc, char* argv[]) {
    // argv[0] is skipped. "--check" counts only before a "--", because every argument after "--"
    // is a path.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "--check")
            return true;
    }
    return false;
}

// Resolves the program's real path, falling back to its absolute path if canonical fails, and
// gives ../share/nirb beside its folder. For example, /usr/bin/nirb gives /usr/share/nirb.
std::vector<std::string> installedDataFolders(const std::string& programPath) {
    std::error_code error;
    fs::path program = fs::canonical(programPath, error);
    if (error)
        program = fs::absolute(programPath, error);
    const fs::path programDir = program.parent_path();
    std::vector<std::string> folders{(programDir / "../share/nirb").lexically_normal().string()};
#if defined(NIRB_BUILD_DIR) && defined(NIRB_SOURCE_DATA_DIR)
    const std::string buildDir = fs::path(NIRB_BUILD_DIR).lexically_normal().string();
    // The trailing "/" keeps a sibling such as build2 from matching build. A program run from
    // inside the build tree also gets the source data folder, after the installed one.
    if (programDir.string().starts_with(buildDir + "/"))
        folders.push_back(NIRB_SOURCE_DATA_DIR);
#endif
    return folders;
}

int runCheckCommand(const std::vector<std::string>& arguments, const CheckEnvironment& environment) {
    const std::optional<CheckOptions> options = readOptions(arguments, environment.err);
    if (!options)
        return 2;

    const std::string cataloguePath =
        core::unitCatalogPath(options->catalog, environment.installedDataFolders);
    const core::FileBytes catalogBytes = core::readWholeFile(cataloguePath);
    if (catalogBytes.error) {
        environment.err << "nirb: cannot read '" << printable(cataloguePath)
                        << "': " << printable(catalogBytes.error.message()) << "\n";
        return 2;
    }
    core::Catalog catalog;
    core::parseCatalogBytes(catalogBytes.bytes, catalog);
    catalog.loaded = true;
    // Against a catalog of no field every unit would be all notes, and the check would pass.
    if (!catalogHoldsAField(catalog)) {
        environment.err << "nirb: the catalog '" << printable(cataloguePath)
                        << "' holds no field entry (name=default;tooltip;help)\n";
        return 2;
    }

    ConfigsOfPaths configs;
    if (!configs.read(*options, environment.err))
        return 2;

    std::optional<core::CheckBaseline> baseline;
    if (options->baseline) {
        // The baseline file is read up to 256u << 20 = 268,435,456 bytes.
        const core::FileBytes file = core::readWholeFile(*options->baseline, 256u << 20);
        std::string why;
        // why holds the failure from either the read or the parse. A non-empty why always ends the
        // run with 2, and a failed parse also resets the baseline.
        if (file.error)
            why = file.error.message();
        else if (!baseline.emplace().parse(file.bytes, why,
                                           std::filesystem::path(*options->baseline).parent_path().string()))
            baseline.reset();
        if (!why.empty()) {
            environment.err << "nirb: cannot use the baseline '" << printable(*options->baseline)
                            << "': " << why << "\n";
            return 2;
        }
    }

    // The weapon catalog beside the unit catalog, else where it is installed; without one, the keys of
    // weapon files are not checked but everything else is.
    core::Catalog weaponCatalog;
    const bool haveWeaponCatalog =
        core::readWeaponCatalog(cataloguePath, environment.installedDataFolders, weaponCatalog);
    // weaponCatalog, baseline, options and environment all outlive run, so the pointers and
    // references CheckRun keeps stay valid through finish.
    CheckRun run(catalog, haveWeaponCatalog ? &weaponCatalog : nullptr, *options, environment,
                 baseline ? &*baseline : nullptr);
    // configs.of(i) lines up with paths[i] because ConfigsOfPaths::read added one entry per path,
    // in order.
    for (std::size_t i = 0; i < options->paths.size(); ++i)
        run.checkPath(options->paths[i], configs.of(i));
    return run.finish();
}

} // namespace nirb::shell
