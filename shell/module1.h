#pragma once

#include "forms/form.h"
#include "forms/services.h"

#include <QString>

namespace nirb::shell {

// Procedures that belong to no one window.
namespace Module1 {

// Starts the program: shows the splash window, which leads on to the main window.
void Main(forms::Services& services);

// Unloads every window, the main window last, which ends the program.
void CloseAllAndEnd();

// Opens target with the user's default browser, or a "mailto:" target with the default mail client; a
// failure is shown with the shell's error number.
void ShellOpenBrowser(forms::Form& owner, const QString& target, forms::Services& services);
void ShellOpenMail(forms::Form& owner, const QString& target, forms::Services& services);

} // namespace Module1
} // namespace nirb::shell
