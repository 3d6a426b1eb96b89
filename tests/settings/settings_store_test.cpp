#include "forms/qt_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nirb;

namespace {
QString configHome() {
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}
} // namespace

// Settings land in $XDG_CONFIG_HOME/Nirb/Nirb.conf, group [Settings], as decimal texts.
TEST(SettingsStore, KeepsThePlacementInNirbConfUnderTheConfigHome) {
    forms::QtSettingsStore store;
    store.saveSetting(QStringLiteral("Nirb"), QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                      QStringLiteral("1500"));
    QFile file(configHome() + QStringLiteral("/Nirb/Nirb.conf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Settings]")) << text.toStdString();
    EXPECT_TRUE(text.contains("MainLeft=1500")) << text.toStdString();
    EXPECT_EQ(store.getSetting(QStringLiteral("Nirb"), QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                               QStringLiteral("1000")),
              QStringLiteral("1500"));
    EXPECT_EQ(store.getSetting(QStringLiteral("Nirb"), QStringLiteral("Settings"), QStringLiteral("MainTop"),
                               QStringLiteral("1000")),
              QStringLiteral("1000"));
}

// A run that ends stores the window where the next run opens it, to the twip.
TEST(SettingsStore, TheNextRunOpensWhereTheLastOneEnded) {
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    test::FakeServices fakes; // messages and dialogs; the settings are the real ones
    forms::QtSettingsStore settings;
    forms::Services services{fakes.messages, fakes.filePicker, settings, fakes.shell};
    {
        settings.saveSetting("Nirb", "Settings", "MainLeft", "3000");
        settings.saveSetting("Nirb", "Settings", "MainTop", "2000");
        settings.saveSetting("Nirb", "Settings", "MainWidth", "8000");
        settings.saveSetting("Nirb", "Settings", "MainHeight", "7000");
        shell::MainWindow window(services);
        window.showForm();
        EXPECT_EQ(window.windowWidth(), 8000);
        window.resize(window.width() + 20, window.height() + 10);
        QCoreApplication::processEvents();
        shell::closeAllAndEnd();
    }
    EXPECT_EQ(settings.getSetting("Nirb", "Settings", "MainWidth", ""), QStringLiteral("8295"));
    EXPECT_EQ(settings.getSetting("Nirb", "Settings", "MainHeight", ""), QStringLiteral("7155"));
    shell::MainWindow again(services);
    again.showForm();
    EXPECT_EQ(again.windowWidth(), 8295); // 553 pixels: 533 and the 20 added
    EXPECT_EQ(again.windowHeight(), 7155);
    again.unload();
}
