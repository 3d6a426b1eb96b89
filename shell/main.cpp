#include "forms/application.h"
#include "shell/check_command.h"
#include "shell/program.h"

#include <iostream>

int main(int argc, char* argv[]) {
    // The check runs on build servers without a display: it is answered before any Qt object exists.
    if (nirb::shell::isCheckCommand(argc, argv)) {
        return nirb::shell::runCheckCommand(
            std::vector<std::string>(argv + 1, argv + argc),
            {nirb::shell::installedDataFolders("/proc/self/exe"), std::cout, std::cerr});
    }
    nirb::shell::StartOptions options = nirb::shell::readCommandLine(argc, argv);
    // Running out of memory in an event ends that event with a message, not the program.
    nirb::forms::Application app(argc, argv);
    nirb::shell::PlatformServices platform;
    nirb::shell::startProgram(platform.services, std::move(options));
    return QApplication::exec();
}
