// A settings file the editor cannot use, read by the real settings store: the main window opens where it
// opens on a first start, and Exit still ends the program. A program of its own, without Qt's test mode,
// with the settings under a temporary XDG_CONFIG_HOME.
#include "forms/qt_services.h"
#include "shell/main_window.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace nirb;

namespace {

QString settingsFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Nirb/Nirb.conf");
}

void writeSettings(const QByteArray& bytes) {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray garbage() {
    std::mt19937 random(6);
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += char(random() & 0xFF);
    // Pieces of the format among the rubbish, the keys too.
    return bytes + "\n[Settings\nMainLeft\n=\\\nMainTop=\"\n[Settings]\nMainWidth=\\x\\0\n" + bytes;
}

TEST(SettingsFault, UnusableSettingsOpenTheWindowAsOnAFirstStartAndExitStillEnds) {
    struct Case {
        const char* what;
        std::function<void()> make;
        float left;           // a usable value is still taken
        bool storesPlacement; // Exit can write the file again
    };
    const Case cases[] = {
        {"garbage", [] { writeSettings(garbage()); }, 1000, true},
        {"huge numbers",
         [] {
             writeSettings("[Settings]\nMainLeft=1e308\nMainTop=99999999999999999999999999\n"
                           "MainWidth=340282366920938463463374607431768211456\nMainHeight=1e39\n");
         },
         1000, true},
        {"negative sizes",
         [] { writeSettings("[Settings]\nMainLeft=3000\nMainTop=-1e9\nMainWidth=-6500\nMainHeight=-1\n"); },
         3000, true},
        {"values of other types",
         [] {
             writeSettings("[Settings]\nMainLeft=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5garbage)\n"
                           "MainTop=@Rect(1 2 3 4)\nMainWidth=7000, 8000\nMainHeight=@Invalid()\n");
         },
         1000, true},
        {"a folder in its place", [] { ASSERT_TRUE(QDir().mkpath(settingsFile())); }, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempWorkDir work;
        work.copyFrom(test::shippedData(QStringLiteral("nirb.cfg")), QStringLiteral("nirb.cfg"));
        QDir(settingsFile()).removeRecursively();
        QFile::remove(settingsFile());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
        c.make();

        test::FakeServices fakes; // messages and dialogs; the settings are the real ones
        forms::QtSettingsStore settings;
        forms::Services services{fakes.messages, fakes.filePicker, settings, fakes.shell};
        shell::MainWindow window(services);
        window.showForm();
        EXPECT_EQ(window.windowLeft(), c.left);
        EXPECT_EQ(window.windowTop(), 1000);
        EXPECT_EQ(window.windowWidth(), 6500);
        EXPECT_EQ(window.windowHeight(), 6500);
        EXPECT_TRUE(fakes.messages.shown.empty());

        auto* exit = window.findChild<QAction*>(QStringLiteral("mnuFileExit"));
        ASSERT_NE(exit, nullptr);
        exit->trigger();
        EXPECT_FALSE(window.isLoaded()) << "Exit ends the program";
        EXPECT_TRUE(fakes.messages.shown.empty());
        // Where it could, Exit stored the placement over what was there.
        if (c.storesPlacement) {
            QFile file(settingsFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray stored = file.readAll();
            const QByteArray left = "MainLeft=" + QByteArray::number(c.left);
            for (const QByteArray& line : {left, QByteArray("MainTop=1000"), QByteArray("MainWidth=6500"),
                                           QByteArray("MainHeight=6500")})
                EXPECT_TRUE(stored.contains(line)) << line.toStdString();
        } else {
            EXPECT_TRUE(QFileInfo(settingsFile()).isDir());
        }
    }
}

} // namespace
