#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace nirb::forms {

enum class Answer { Yes, No, Cancel };

// Message boxes: OK only (or Yes, No and Cancel, or Yes and No), no icon. A CR LF in the text is a line
// break.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual void show(QWidget* owner, const QString& text, const QString& title) = 0;
    virtual Answer askYesNoCancel(QWidget* owner, const QString& text, const QString& title) = 0;
    // A question whose Yes cannot be undone (replacing a file): No is the default, and Esc or the close
    // box answer No.
    virtual Answer askYesNo(QWidget* owner, const QString& text, const QString& title) = 0;
    // A question with answers of its own, one button each in their order; gives the index of the answer
    // chosen. The first is the default, and Esc or the close box answer it: it must be the one that loses
    // nothing.
    virtual int askChoice(QWidget* owner, const QString& text, const QString& title,
                          const QStringList& answers) = 0;
};

// What the common file dialog asks of the user.
struct FilePickRequest {
    bool save = false;   // a Save dialog, else an Open dialog
    QString filter;      // "description|pattern" pairs, as the program writes them
    int flags = 0;       // FileMustExist, OverwritePrompt, HideReadOnly
    QString startFile;   // where the last use of the dialog left off
    bool folder = false; // an existing folder is chosen instead of a file (filter and flags unused)
};

// Shows a file dialog and waits; returns the confirmed full path, or the empty text when cancelled.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QString pick(QWidget* owner, const FilePickRequest& request) = 0;
};

// The per-user settings store: texts by application, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString getSetting(const QString& application, const QString& section, const QString& key,
                               const QString& defaultValue) = 0;
    virtual void saveSetting(const QString& application, const QString& section, const QString& key,
                             const QString& value) = 0;
};

// Opens an address with the user's default program. Returns a number above 32 on success, otherwise an
// error number of 32 or less.
class SystemShell {
public:
    virtual ~SystemShell() = default;
    virtual int open(QWidget* owner, const QString& target) = 0;
};

// The platform services a window needs; tests hand in their own.
struct Services {
    MessageBoxService& messages;
    FilePicker& filePicker;
    SettingsStore& settings;
    SystemShell& shell;
};

// The common file dialog of a window: its filter and flags stay as the last command set them, and each use
// starts where the last one left off.
class CommonDialog {
public:
    enum Flags : int { OverwritePrompt = 2, HideReadOnly = 4, FileMustExist = 4096 };

    explicit CommonDialog(FilePicker& picker) : m_picker(picker) {}
    Q_DISABLE_COPY_MOVE(CommonDialog)

    QString filter;
    int flags = 0;

    void showOpen(QWidget* owner) { show(owner, false); }
    void showSave(QWidget* owner) { show(owner, true); }
    // The next use starts at path (a proposed name in its folder) instead of where the last one left off.
    void setStartFile(const QString& path) { m_lastChosen = path; }
    // The confirmed file's full path, empty when the user cancelled.
    const QString& fileName() const { return m_fileName; }
    // The confirmed file's name with its extension, without its folder.
    QString fileTitle() const;

private:
    void show(QWidget* owner, bool save);

    FilePicker& m_picker;
    QString m_fileName;
    QString m_lastChosen;
};

} // namespace nirb::forms
