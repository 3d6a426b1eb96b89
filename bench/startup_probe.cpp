// The program's real start-up, as main() does it, up to the main window shown with its catalog read and no
// event left to handle; the splash window is accepted from inside, as a user would click OK at once.
#include "ready_mark.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/splash_window.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    nirb::shell::StartOptions options = nirb::shell::readCommandLine(argc, argv);
    QApplication app(argc, argv);
    nirb::shell::PlatformServices platform;
    nirb::shell::startProgram(platform.services, std::move(options));

    auto* splash = dynamic_cast<nirb::shell::SplashWindow*>(nirb::forms::Form::loadedForms().back());
    QTimer::singleShot(0, splash, [splash] { splash->openMainWindow(); });
    // Ready: once the main window is up and the queue has nothing left, the measurement ends.
    QTimer::singleShot(0, &app, [&app] {
        QTimer::singleShot(0, &app, [&app] {
            auto* window = dynamic_cast<nirb::shell::MainWindow*>(nirb::forms::Form::loadedForms().front());
            const bool ready = window != nullptr && window->isVisible() && window->editor().catalog().loaded;
            if (ready)
                nirb::bench::reportReady();
            app.exit(ready ? 0 : 1);
        });
    });
    return QApplication::exec();
}
