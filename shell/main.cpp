#include "shell/program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    nirb::shell::StartOptions options = nirb::shell::readCommandLine(argc, argv);
    QApplication app(argc, argv);
    nirb::shell::PlatformServices platform;
    nirb::shell::startProgram(platform.services, std::move(options));
    return QApplication::exec();
}
