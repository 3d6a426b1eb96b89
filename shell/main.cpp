#include "forms/qt_services.h"
#include "shell/module1.h"
#include "shell/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

namespace {

// Where the shipped catalog and templates are read from when the working directory lacks them: beside the
// installed program, and in the source tree when the program runs from its build folder.
QStringList installedDataFolders() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList folders{QDir::cleanPath(programDir.filePath(QStringLiteral("../share/nirb")))};
    const QString buildDir = QDir::cleanPath(QStringLiteral(NIRB_BUILD_DIR));
    if (programDir.absolutePath().startsWith(buildDir + QLatin1Char('/')))
        folders << QStringLiteral(NIRB_SOURCE_DATA_DIR);
    return folders;
}

void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("Nirb"));
    QCoreApplication::setOrganizationName(QStringLiteral("Nirb"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(nirb::shell::kVersionMajor).arg(nirb::shell::kVersionMinor));
}

// Reads the command line; --help, --version and mistakes are answered here, without a display.
nirb::shell::StartOptions readCommandLine(int& argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    setApplicationNames();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("NIRB (Unit Field Editor): edits unit definition files."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A unit file (.fbi) to open."),
                                 QStringLiteral("[file]"));
    parser.process(app);
    nirb::shell::StartOptions options;
    if (!parser.positionalArguments().isEmpty())
        options.fileToOpen = parser.positionalArguments().constFirst();
    return options;
}

} // namespace

int main(int argc, char* argv[]) {
    nirb::shell::StartOptions options = readCommandLine(argc, argv);

    QApplication app(argc, argv);
    setApplicationNames();
    // The main window ends the program itself once it has stored its placement.
    QApplication::setQuitOnLastWindowClosed(false);
    options.dataFolders = installedDataFolders();

    nirb::forms::QtMessageBoxService messages;
    nirb::forms::QtFilePicker filePicker;
    nirb::forms::QtSettingsStore settings;
    nirb::forms::QtSystemShell shell;
    nirb::forms::Services services{messages, filePicker, settings, shell};

    nirb::shell::Module1::Main(services, options);
    return QApplication::exec();
}
