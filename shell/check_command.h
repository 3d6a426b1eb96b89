#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace nirb::shell {

// `nirb --check PATH...`: checks unit files and every *.fbi below folders, on the core alone, so that it runs
// on a build server with no display. Prints "path:line: warning: message" per problem (and
// "path:line: note: message" per note with --notes), then one summary line. Weapon files are checked too:
// a *.tdf named, every *.tdf below a folder and those of the mods of the units found below it, each printed
// as "path:line:column: level: message [rule]" (weapons.cfg beside the unit catalog, else where it is
// installed, describes their keys; without it, keys are not checked). Returns the exit status: 0 with
// no problems, 1 with problems, 2 when a path, a file below a folder or the catalog cannot be read (each
// named on err with its reason) or the command line is wrong.
struct CheckEnvironment {
    // Where the shipped catalog lies when the working directory has no nirb.cfg, in order.
    std::vector<std::string> installedDataFolders;
    std::ostream& out;
    std::ostream& err;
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
