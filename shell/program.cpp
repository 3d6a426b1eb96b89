#include "shell/program.h"

#include "shell/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

namespace nirb::shell {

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
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(kVersionMajor).arg(kVersionMinor));
}

StartOptions readCommandLine(int& argc, char* argv[]) {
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
    StartOptions options;
    if (!parser.positionalArguments().isEmpty())
        options.fileToOpen = parser.positionalArguments().constFirst();
    return options;
}

} // namespace nirb::shell
