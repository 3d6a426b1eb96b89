#pragma once

#include "forms/services.h"

namespace nirb::forms {

class QtMessageBoxService : public MessageBoxService {
public:
    void show(QWidget* owner, const QString& text, const QString& title) override;
    Answer askYesNoCancel(QWidget* owner, const QString& text, const QString& title) override;
    Answer askYesNo(QWidget* owner, const QString& text, const QString& title) override;
    int askChoice(QWidget* owner, const QString& text, const QString& title,
                  const QStringList& answers) override;
};

class QtFilePicker : public FilePicker {
public:
    QString pick(QWidget* owner, const FilePickRequest& request) override;
};

// Keeps settings in an INI file, $XDG_CONFIG_HOME/<application>/<application>.conf (Qt's native format
// on Linux).
class QtSettingsStore : public SettingsStore {
public:
    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override;
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override;
};

// Opens addresses with QDesktopServices: no shell and no command line is ever built from the text.
// 42 on success; 2 when the text is no valid address; 31 when no program could open it.
class QtSystemShell : public SystemShell {
public:
    static constexpr int kSuccess = 42;
    static constexpr int kInvalidAddress = 2;
    static constexpr int kNoProgram = 31;
    int open(QWidget* owner, const QString& target) override;
};

// Turns the program's "description|pattern|description|pattern" filter into Qt's name filters.
QString qtNameFilters(const QString& filter);

} // namespace nirb::forms
