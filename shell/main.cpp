#include "forms/forms_style.h"
#include "shell/module1.h"
#include "shell/program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    nirb::shell::StartOptions options = nirb::shell::readCommandLine(argc, argv);

    QApplication app(argc, argv);
    nirb::shell::setApplicationNames();
    nirb::forms::installFormsLook();
    // The main window ends the program itself once it has stored its placement.
    QApplication::setQuitOnLastWindowClosed(false);
    options.dataFolders = nirb::shell::installedDataFolders();

    nirb::shell::PlatformServices platform;
    nirb::shell::Module1::Main(platform.services, options);
    return QApplication::exec();
}
