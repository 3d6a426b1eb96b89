#include "shell/program.h"

#include "core/catalog_preload.h"
#include "editor/data_files.h"
#include "editor/unit_document.h"
#include "forms/forms_style.h"
#include "shell/pictures.h"
#include "shell/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <exception>

namespace nirb::shell {

QStringList installedDataFolders() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList folders{QDir::cleanPath(programDir.filePath(QStringLiteral("../share/nirb")))};
    const QString buildDir = QDir::cleanPath(QStringLiteral(NIRB_BUILD_DIR));
    if (programDir.absolutePath().startsWith(buildDir + QLatin1Char('/')))
        folders << QStringLiteral(NIRB_SOURCE_DATA_DIR);
    return folders;
}

namespace {

// The names QSettings and the command line use.
void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("Nirb"));
    QCoreApplication::setOrganizationName(QStringLiteral("Nirb"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(kVersionMajor).arg(kVersionMinor));
}

} // namespace

std::shared_ptr<core::CatalogPreload> startReadingCatalog(const QStringList& dataFolders) {
    try {
        return std::make_shared<core::CatalogPreload>(editor::DataFiles(dataFolders).catalogPath(),
                                                      editor::UnitDocument::kMaxFileBytes);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void startProgram(forms::Services& services, StartOptions options) {
    setApplicationNames();
    forms::installFormsLook();
    // The main window ends the program itself once it has stored its placement.
    QApplication::setQuitOnLastWindowClosed(false);
    options.dataFolders = installedDataFolders();
    // The splash window's fonts keep this core busy for several milliseconds: meanwhile others decode the
    // pictures and read the catalog.
    startDecodingPictures();
    options.catalogPreload = startReadingCatalog(options.dataFolders);
    showSplashWindow(services, options);
}

StartOptions readCommandLine(int& argc, char* argv[]) {
    setApplicationNames();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("NIRB (Unit Field Editor): edits unit definition files."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Answered in main() before this parser runs; listed here so that --help shows it.
    parser.addOption(QCommandLineOption(
        QStringLiteral("check"),
        QStringLiteral(
            "Checks unit files and every *.fbi below folders without a window: nirb --check [--notes] "
            "[--catalog FILE] [--config FILE] [--format=text|github|json|sarif] "
            "[--fail-level=error|warning|note] [--baseline FILE] [--write-baseline FILE] PATH... prints "
            "path:line:column: level: message [rule] per problem and a summary; exit status 0 when nothing "
            "reached the fail level, 1 when something did, 2 when something could not be checked.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("lsp"),
        QStringLiteral("Runs the language server for unit and weapon files on standard input and output, for "
                       "text editors: nirb --lsp [--catalog FILE].")));
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A unit file (.fbi) to open, or a mod's folder to list its units."),
        QStringLiteral("[file|folder]"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help, the version and mistakes are answered by Qt, which needs an application object for it; a plain
    // start does without one and costs nothing here.
    if (!parser.parse(arguments) || parser.isSet(QStringLiteral("help")) ||
        parser.isSet(QStringLiteral("version"))) {
        QCoreApplication app(argc, argv);
        parser.process(app);
    }
    StartOptions options;
    if (!parser.positionalArguments().isEmpty())
        options.fileToOpen = parser.positionalArguments().constFirst();
    return options;
}

} // namespace nirb::shell
