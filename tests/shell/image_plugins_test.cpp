// Start-up reads the program's own pictures and makes its menus without loading any image format plugin:
// loading them all is what Qt does when it reads an image by file name, and it costs the start-up several
// milliseconds. This program holds only this test, so nothing before it has loaded a plugin.
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/startup.h"
#include "shell_harness.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>

using namespace nirb;

namespace {

// Whether a library from Qt's image format plugin folder is loaded into this process.
bool imagePluginLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/imageformats/") != nullptr)
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

TEST(ImagePlugins, StartUpToTheMainWindowLoadsNone) {
    ASSERT_FALSE(imagePluginLoaded());
    {
        test::ShellHarness shell;
        shell.seedShippedData();
        shell::showSplashWindow(shell.fakes.services);
        auto* splash = dynamic_cast<shell::SplashWindow*>(forms::Form::loadedForms().front());
        ASSERT_NE(splash, nullptr);
        splash->openMainWindow();
        auto* window = dynamic_cast<shell::MainWindow*>(forms::Form::loadedForms().front());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        QApplication::processEvents();
        EXPECT_FALSE(imagePluginLoaded());
        window->unload();
        test::deletePendingWindows();
    }

    // The check sees plugins when Qt does load them: reading a picture by file name, the usual way.
    QPixmap picture;
    ASSERT_TRUE(picture.load(QStringLiteral(":/nirb/banner.png")));
    EXPECT_TRUE(imagePluginLoaded())
        << "no image format plugin is installed, so the check above proves nothing";
}

} // namespace
