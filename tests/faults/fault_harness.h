#pragma once

#include "editor/editor_window.h"
#include "shell/shell_harness.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <vector>

namespace nirb::test {

// What a user sees of the current unit: the caption, where it goes, its rows and whether it was edited.
struct UnitState {
    QString caption;
    QString path;
    QString title;
    std::vector<core::UnitRow> rows;
    bool changed = false;
    bool operator==(const UnitState&) const = default;
};

inline void PrintTo(const UnitState& state, std::ostream* os) {
    *os << '"' << state.caption.toStdString() << "\", " << state.rows.size() << " rows"
        << (state.changed ? ", changed" : "");
}

inline UnitState stateOf(const shell::MainWindow& window) {
    return {window.caption(), window.editor().document().location().path(),
            window.editor().document().location().title(), window.editor().document().currentRows(),
            window.editor().document().isChanged()};
}

// The messages shown, without the unsaved-edits questions.
inline std::vector<FakeMessages::Shown> reports(const FakeMessages& messages) {
    std::vector<FakeMessages::Shown> shown;
    for (const FakeMessages::Shown& message : messages.shown) {
        if (std::find(messages.questions.begin(), messages.questions.end(), message.text) ==
            messages.questions.end())
            shown.push_back(message);
    }
    return shown;
}

// Exactly one message box, titled "Nirb", whose text is lead, CR LF and a reason; its text, or "".
inline QString expectOneReport(const FakeMessages& messages, const QString& lead) {
    const std::vector<FakeMessages::Shown> shown = reports(messages);
    EXPECT_EQ(shown.size(), 1u);
    if (shown.size() != 1)
        return QString();
    const QString& text = shown.front().text;
    EXPECT_EQ(shown.front().title, QStringLiteral("Nirb"));
    EXPECT_TRUE(text.startsWith(lead + QStringLiteral("\r\n"))) << text.left(300).toStdString();
    EXPECT_FALSE(text.mid(lead.size() + 2).trimmed().isEmpty()) << "a reason follows the line break";
    return text;
}

// Starts body in a child process, a copy of this one with the main window as it stands, so that a fault
// set up there (a write limit, a memory limit) is real. The child leaves through _exit with what body
// returns, so nothing of the test program is torn down twice.
inline pid_t startChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    EXPECT_GT(pid, 0) << "fork failed";
    return pid;
}

// How the child ended: its exit code, or minus the signal that ended it.
inline int waitForChild(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// n lines, each its prefix, a number counting up from 0 and its suffix.
inline QByteArray numberedLines(int n, const QByteArray& prefix, const QByteArray& suffix) {
    QByteArray lines;
    lines.reserve(qsizetype(n) * (prefix.size() + suffix.size() + 6));
    for (int i = 0; i < n; ++i)
        lines += prefix + QByteArray::number(i) + suffix;
    return lines;
}

// The tank unit in the fixed layout, with a weapon row that gets a choice box.
inline QByteArray tankUnit() {
    return "[UNITINFO]\r\n\t{\r\n\tUnitName=tank;\r\n\tSide=ARM;\r\n\tWeapon1=ARM_LIGHTLASER;\r\n"
           "\tMaxDamage=2650;\r\n\t}\r\n";
}

} // namespace nirb::test
