#include "shell/startup.h"

#include "editor/program_texts.h"
#include "shell/splash_window.h"

namespace nirb::shell {

void showSplashWindow(forms::Services& services, const StartOptions& options) {
    auto* splash = new SplashWindow(services, options);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->showForm();
}

void closeAllAndEnd() {
    // Position 0 is the main window; the others go first, from the last loaded.
    for (auto i = static_cast<std::int16_t>(forms::Form::loadedForms().size() - 1); i >= 1; --i) {
        if (std::size_t(i) < forms::Form::loadedForms().size())
            forms::Form::loadedForms()[std::size_t(i)]->unload();
    }
    if (!forms::Form::loadedForms().empty())
        forms::Form::loadedForms().front()->unload();
}

namespace {

void openWithShell(forms::Form& owner, const QString& target, forms::Services& services,
                   const QString& failure) {
    const int result = services.shell.open(&owner, target);
    if (result > 32)
        return;
    services.messages.show(&owner, failure + QString::number(result), editor::kAppTitle);
}

} // namespace

void openInBrowser(forms::Form& owner, const QString& target, forms::Services& services) {
    openWithShell(owner, target, services, QStringLiteral("Error opening default browser: "));
}

void openInMailClient(forms::Form& owner, const QString& target, forms::Services& services) {
    openWithShell(owner, target, services, QStringLiteral("Error opening default email client: "));
}

} // namespace nirb::shell
