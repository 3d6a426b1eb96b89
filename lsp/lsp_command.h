#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace nirb::lsp {

// `nirb --lsp [--catalog FILE]`: the language server on standard input and output, on the core alone, so
// that an editor starts it without a display and without the window's libraries. The catalog is the one
// named, else the working directory's nirb.cfg, else the installed one; the weapon catalog (weapons.cfg) the
// one beside it, else the installed one (without one, weapon files' keys are not checked). Returns the exit
// status: 0 after the client's shutdown, 1 when the session ended without one, 2 when the command line is
// wrong or the catalog cannot be read (said on err).
struct LspEnvironment {
    // Where the shipped catalog lies when the working directory has no nirb.cfg, in order.
    std::vector<std::string> installedDataFolders;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};
int runLspCommand(const std::vector<std::string>& arguments, const LspEnvironment& environment);

// Whether the command line asks for the server (an argument "--lsp" before any "--").
bool isLspCommand(int argc, char* argv[]);

} // namespace nirb::lsp
