#pragma once

#include "forms/qt_services.h"
#include "shell/startup.h"

#include <QStringList>

#include <memory>

namespace nirb::shell {

// The steps of the program's start that come before its windows, shared by main() and the start-up
// benchmark so that both start the same way.

// Where the shipped catalog and templates are read from when the working directory lacks them: beside the
// installed program, and in the source tree when the program runs from its build folder.
QStringList installedDataFolders();

// Reads the command line; --help, --version and mistakes are answered here, without a display.
StartOptions readCommandLine(int& argc, char* argv[]);

// Everything the start does once the application object exists: the names, the look of the controls, the
// rule that the main window, not its closing, ends the program, the data folders, and the splash window
// (showSplashWindow). The caller runs the event loop; services must outlive it.
void startProgram(forms::Services& services, StartOptions options);

// The catalog of the data folders (as the main window finds it) read on a thread of its own from now on;
// nullptr when no thread can be had, and the main window reads the catalog itself.
std::shared_ptr<core::CatalogPreload> startReadingCatalog(const QStringList& dataFolders);

// The platform services of a real run: message boxes, file dialogs, settings and the system shell.
struct PlatformServices {
    forms::QtMessageBoxService messages;
    forms::QtFilePicker filePicker;
    forms::QtSettingsStore settings;
    forms::QtSystemShell shell;
    forms::Services services{messages, filePicker, settings, shell};
};

} // namespace nirb::shell
