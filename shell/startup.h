#pragma once

#include "forms/form.h"
#include "forms/services.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace nirb::core {
class CatalogPreload;
}

namespace nirb::shell {

// What the program is started with: a unit file named on the command line, the folders the shipped
// catalog and templates were installed in, and the catalog being read since the start (nullptr when the
// main window is to read it itself).
struct StartOptions {
    QString fileToOpen;
    QStringList dataFolders;
    std::shared_ptr<core::CatalogPreload> catalogPreload;
};

// Starts the program: shows the splash window, which leads on to the main window.
void showSplashWindow(forms::Services& services, const StartOptions& options = {});

// Unloads every window, the main window last, which ends the program.
void closeAllAndEnd();

// Opens target with the user's default browser, or a "mailto:" target with the default mail client; a
// failure is shown with the shell's error number.
void openInBrowser(forms::Form& owner, const QString& target, forms::Services& services);
void openInMailClient(forms::Form& owner, const QString& target, forms::Services& services);

} // namespace nirb::shell
