#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace nirb::shell {

// `nirb --check PATH...`: checks unit files and every *.fbi below folders, on the core alone, so that it runs
// on a build server with no display. Prints "path:line:column: level: message [rule]" per problem (notes with
// --notes), then one summary line; or GitHub workflow commands, a JSON document or a SARIF log (--format).
// Weapon files are checked too: a *.tdf named, every *.tdf below a folder and those of the mods of the units
// found below it (weapons.cfg beside the unit catalog, else where it is installed, describes their keys;
// without it, keys are not checked).
// Returns the exit status: 0 when nothing reached --fail-level (warning by default), 1 when something did,
// 2 when something could not be checked (a path, a file below a folder, the catalog or a catalog without
// fields, a folder without units, the mod's nirb-check.cfg or the baseline; each named on err with its
// reason) or the command line is wrong.
struct CheckEnvironment {
    // Where the shipped catalog lies when the working directory has no nirb.cfg, in order.
    std::vector<std::string> installedDataFolders;
    std::ostream& out;
    std::ostream& err;
    // Where GitHub Actions wants a Markdown summary of the step ($GITHUB_STEP_SUMMARY), or empty.
    std::string stepSummaryPath = {};
};
int runCheckCommand(const std::vector<std::string>& arguments, const CheckEnvironment& environment);

// Whether the command line asks for the check (an argument "--check" before any "--").
bool isCheckCommand(int argc, char* argv[]);

// The folders the installed catalog is looked for in: "../share/nirb" beside the program, and the source
// tree's data folder when the program runs from inside its build folder (as the window finds them).
std::vector<std::string> installedDataFolders(const std::string& programPath);

// "1,485"
std::string withThousands(std::size_t number);

} // namespace nirb::shell
