#include "lsp/lsp_command.h"
#include "shell/check_command.h"
#include "shell/window_loader.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[]) {
    // The check runs on build servers without a display: it is answered with the core alone, and the GUI
    // libraries are never loaded for it.
    if (nirb::shell::isCheckCommand(argc, argv)) {
        const char* stepSummary = std::getenv("GITHUB_STEP_SUMMARY");
        return nirb::shell::runCheckCommand(std::vector<std::string>(argv + 1, argv + argc),
                                            {nirb::shell::installedDataFolders("/proc/self/exe"), std::cout,
                                             std::cerr, stepSummary ? stepSummary : ""});
    }
    // So does the language server, which an editor starts without asking whether there is a display.
    if (nirb::lsp::isLspCommand(argc, argv)) {
        return nirb::lsp::runLspCommand(
            std::vector<std::string>(argv + 1, argv + argc),
            {nirb::shell::installedDataFolders("/proc/self/exe"), std::cin, std::cout, std::cerr});
    }
    return nirb::shell::runWindowPart(argc, argv, std::cerr);
}
