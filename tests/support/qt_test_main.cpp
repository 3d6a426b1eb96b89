// Test entry point for everything that needs widgets: one QApplication on the offscreen platform, home,
// settings and data kept inside a temporary folder. Programs built with NIRB_REAL_SETTINGS test the real
// settings store and leave Qt's test mode off, which would send settings into a folder of the user's home.
#include "forms/application.h"
#include "forms/forms_style.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
#ifndef NIRB_REAL_SETTINGS
    QStandardPaths::setTestModeEnabled(true);
#endif
    nirb::forms::Application app(argc, argv); // as the program does
    nirb::forms::installFormsLook();          // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
