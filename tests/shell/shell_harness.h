#pragma once

#include "shell/main_window.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace nirb::test {

// Removes windows whose deletion was put off to the event loop (DeleteOnClose windows, unloaded).
inline void deletePendingWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes window the active window, the one that gets the keys, and waits until Qt counts it as such.
inline void activate(QWidget& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

// A main window as the program opens it, over a temporary working folder and fake platform services.
// The window is made by open(), after the test has put what it needs into the folder and the settings.
class ShellHarness {
public:
    ShellHarness() {
        EXPECT_TRUE(forms::Form::loadedForms().empty()) << "a window of an earlier test is loaded";
    }
    ~ShellHarness() {
        if (window != nullptr && window->isLoaded())
            window->unload();
        window.reset();
        deletePendingWindows();
    }
    ShellHarness(const ShellHarness&) = delete;
    ShellHarness& operator=(const ShellHarness&) = delete;

    // The shipped catalog and the three templates, as a user's working folder holds them.
    void seedShippedData() const {
        for (const char* name : {"nirb.cfg", "land unit.cfg", "sea unit.cfg", "air unit.cfg"})
            work.copyFrom(shippedData(QString::fromLatin1(name)), QString::fromLatin1(name));
    }

    void storePlacement(const QString& left, const QString& top, const QString& width,
                        const QString& height) {
        fakes.settings.values.insert(QStringLiteral("Nirb/Settings/MainLeft"), left);
        fakes.settings.values.insert(QStringLiteral("Nirb/Settings/MainTop"), top);
        fakes.settings.values.insert(QStringLiteral("Nirb/Settings/MainWidth"), width);
        fakes.settings.values.insert(QStringLiteral("Nirb/Settings/MainHeight"), height);
    }
    QString stored(const char* key) const {
        return fakes.settings.values.value(QStringLiteral("Nirb/Settings/") + QLatin1String(key));
    }

    // Loads and shows the main window.
    shell::MainWindow& open() {
        window = std::make_unique<shell::MainWindow>(fakes.services);
        window->editor().setCatalogPreload(std::exchange(catalogPreload, nullptr));
        window->showForm();
        return *window;
    }
    // Loads and shows the main window and makes it the active window, so that it gets the keys.
    shell::MainWindow& openActive() {
        activate(open());
        return *window;
    }

    QAction& action(const char* name) const {
        auto* found = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void choose(const char* menuEntry) const { action(menuEntry).trigger(); }

    // Types text at the end of an edit box or choice box, as the user does.
    static void typeInto(forms::Control& control, const QString& text) {
        control.setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_End);
        QTest::keyClicks(focus, text);
    }

    // The row whose field name is name; -1 when there is none.
    int rowOf(const QString& name) const {
        for (int k = 0; k < window->editor().rows().rowCount(); ++k) {
            if (window->editor().rows().label(k).caption() == name)
                return k;
        }
        return -1;
    }

    TempWorkDir work;
    FakeServices fakes;
    // The catalog read ahead, as the program's start reads it, for the next window open() makes.
    std::shared_ptr<core::CatalogPreload> catalogPreload;
    std::unique_ptr<shell::MainWindow> window;
};

} // namespace nirb::test
