#include "shell/window_main.h"

#include "forms/application.h"
#include "shell/program.h"

extern "C" __attribute__((visibility("default"))) int nirbWindowMain(int argc, char* argv[]) {
    nirb::shell::StartOptions options = nirb::shell::readCommandLine(argc, argv);
    // Running out of memory in an event ends that event with a message, not the program.
    nirb::forms::Application app(argc, argv);
    nirb::shell::PlatformServices platform;
    nirb::shell::startProgram(platform.services, std::move(options));
    return QApplication::exec();
}
