#include "forms/qt_services.h"
#include "shell/module1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nirb"));
    QApplication::setOrganizationName(QStringLiteral("Nirb"));
    // The main window ends the program itself once it has stored its placement.
    QApplication::setQuitOnLastWindowClosed(false);

    nirb::forms::QtMessageBoxService messages;
    nirb::forms::QtFilePicker filePicker;
    nirb::forms::QtSettingsStore settings;
    nirb::forms::QtSystemShell shell;
    nirb::forms::Services services{messages, filePicker, settings, shell};

    nirb::shell::Module1::Main(services);
    return QApplication::exec();
}
