#pragma once

#include "forms/services.h"
#include "shell/main_window.h"

#include <QTemporaryDir>

#include <memory>

namespace nirb::bench {

// Platform services that never show anything: a benchmark must not stop on a dialog.
class SilentServices : public forms::MessageBoxService,
                       public forms::FilePicker,
                       public forms::SettingsStore,
                       public forms::SystemShell {
public:
    void show(QWidget*, const QString& text, const QString&) override { lastMessage = text; }
    forms::Answer askYesNoCancel(QWidget*, const QString&, const QString&) override {
        return forms::Answer::No;
    }
    forms::Answer askYesNo(QWidget*, const QString&, const QString&) override { return forms::Answer::No; }
    int askChoice(QWidget*, const QString&, const QString&, const QStringList&) override { return 0; }
    QString pick(QWidget*, const forms::FilePickRequest&) override { return QString(); }
    QString getSetting(const QString&, const QString&, const QString&, const QString& value) override {
        return value;
    }
    void saveSetting(const QString&, const QString&, const QString&, const QString&) override {}
    int open(QWidget*, const QString&) override { return 42; }
    QString lastMessage;
    forms::Services services{*this, *this, *this, *this};
};

// The main window as the program shows it, in a working folder with a catalog whose choice lists hold 445
// names each and the shipped land template.
class EditorFixture {
public:
    static EditorFixture& instance();
    // Closes the window; must run before the application object goes.
    static void shutdown();

    QString writeUnit(const QString& name, int rows, int choiceEvery) const;
    // Writes bytes into the working folder; the path comes back.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    // Opens the unit as File > Open does and lets the window catch up with every event.
    void open(const QString& path);
    void newLand();
    shell::MainWindow& window() { return *m_window; }

private:
    EditorFixture();
    QTemporaryDir m_dir;
    SilentServices m_services;
    std::unique_ptr<shell::MainWindow> m_window;
};

} // namespace nirb::bench
