// The way databases test running out of memory: for a command, every allocation the program's code makes
// fails in turn, one per run, each run in a child process of its own. For every one the program stays
// alive, says that memory ran out (or finishes the command, when the failing allocation was one it could do
// without), holds either the unit it had before the command or the one the command makes, whole (its rows,
// values, changed mark and history agree), and stopped the command in its own code: nothing ran out of
// memory inside Qt's code on the way (see allocation_failure.h for why Qt's own allocations never fail here).
//
// To look at one run: NIRB_NTH_AT=N runs only the Nth allocation's; NIRB_NTH_DEBUG=1 shows the stack of a
// child that hangs or ends through std::terminate, and the rows of a unit that is neither; NIRB_NTH_GDB=1
// shows, through gdb, the stack of the failing allocation and of a child that crashes.
#include "faults/allocation_failure.h"
#include "faults/fault_harness.h"

#include "forms/application.h"

#include <QComboBox>
#include <QDataStream>

#include <csignal>
#include <exception>
#include <execinfo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

namespace nirb::test {
namespace {

// ---- The main window, as the commands below need it. Everything that names its members is here.

using MainWindow = shell::MainWindow;

// What a user sees of the unit: the caption, where it goes, whether it was edited, what Undo and Redo can
// do, the document's rows and the rows on screen (each field name with the value its box shows, and the
// marks beside it).
QByteArray shownUnit(const MainWindow& window) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const editor::UnitDocument& document = window.editor().document();
    out << window.caption() << document.location().path() << document.location().title()
        << document.isChanged() << window.editor().canUndo() << window.editor().canRedo();
    for (const core::UnitRow& row : document.currentRows())
        out << QString::fromStdU16String(row.name) << QString::fromStdU16String(row.value);
    const editor::FieldRows& rows = window.editor().rows();
    out << rows.rowCount();
    const editor::RowMarks& marks = window.editor().marks();
    for (int k = 0; k < rows.rowCount(); ++k)
        out << rows.label(k).caption() << rows.value(k) << marks.hasMark(k, editor::RowMark::Changed)
            << marks.hasMark(k, editor::RowMark::Problem);
    return bytes;
}

bool openUnit(MainWindow& window, const QString& path, const QString& title) {
    return window.editor().document().loadUnitFile(path, title);
}

forms::Control& valueBoxOf(MainWindow& window, int row) {
    return window.editor().rows().valueControl(row);
}

// ---- The harness

constexpr const char* kNotEnoughMemory = "not enough memory";

// How a child ended, beyond a clean exit (0).
enum ChildResult : int {
    WindowGone = 2,
    NeitherUnit = 3,   // the unit shown is neither the one before nor the one after, whole
    SilentFailure = 4, // the command did not happen and nothing was said
    FileTorn = 5,      // the file on disk is neither its old nor its new bytes
    Escaped = 6,       // std::bad_alloc left the program's command guard
    EndedInQt = 7,     // std::bad_alloc passed through Qt's code to the application's last resort
};

struct Outcome {
    int result = 0;
    long allocations = 0;
    QByteArray unit;
};

// One command of the main window, as a user gives it.
struct Command {
    const char* what;
    std::function<void(ShellHarness&)> prepare; // brings the window to where the command starts, once
    std::function<void(ShellHarness&)> run;
    QString file; // the file the command writes, in the working folder; "" when it writes none
};

class NthAllocation : public ::testing::Test {
protected:
    void SetUp() override {
        if (!allocations::replaceable())
            GTEST_SKIP() << "AddressSanitizer keeps operator new to itself; the plain build runs this";
    }

    // Runs command in a child, the failAt-th allocation failing (0: none), and says how it ended.
    static Outcome runInChild(ShellHarness& shell, const Command& command, long failAt,
                              allocations::Failing failing, const QByteArray& before, const QByteArray& after,
                              const QByteArray& fileBefore, const QByteArray& fileAfter) {
        int channel[2];
        if (pipe(channel) != 0)
            return {-1000, 0, {}};
        const pid_t child = startChild([&]() -> int {
            close(channel[0]);
            // A child that hangs (waiting on a lock the failure left held, looping) ends as a crash.
            if (qEnvironmentVariableIsSet("NIRB_NTH_DEBUG"))
                std::set_terminate([] {
                    void* frames[64];
                    backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
                    _exit(98);
                });
            if (qEnvironmentVariableIsSet("NIRB_NTH_DEBUG"))
                signal(SIGALRM, [](int) {
                    void* frames[64];
                    backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
                    _exit(99);
                });
            alarm(20);
            // A crash shows where it happened, when asked for: gdb looks at the child before it ends.
            if (qEnvironmentVariableIsSet("NIRB_NTH_GDB")) {
                const auto attach = [](int) {
                    char command[200];
                    std::snprintf(command, sizeof command, "gdb -p %d -batch -ex 'thread apply all bt' 1>&2",
                                  int(getpid()));
                    if (std::system(command) != 0)
                        _exit(97);
                    _exit(96);
                };
                signal(SIGSEGV, attach);
                signal(SIGABRT, attach);
            }
            shell.fakes.messages.shown.clear();
            // The test's own record of the messages takes no memory while they are shown: with memory gone
            // for good it could not grow.
            shell.fakes.messages.shown.reserve(64);
            shell.fakes.messages.questions.reserve(64);
            const long endedInQtBefore = forms::Application::eventsEndedOutOfMemory();
            // The command comes through the event loop, as every command of the program does, and so
            // does the work it leaves to the event loop; the failure is armed once the command's event is
            // on its way.
            bool escaped = false;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    allocations::arm(failAt, failing);
                    command.run(shell);
                },
                Qt::QueuedConnection);
            try {
                QApplication::processEvents();
                // What that left to the event loop in turn (a choice box puts its old text back once it is
                // done with the choice). Only calls: painting would wait for the threads of Qt's raster
                // engine, which a child process does not have.
                for (int round = 0; round < 2; ++round)
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            } catch (const std::bad_alloc&) {
                escaped = true;
            }
            const long counted = allocations::disarm();
            const QByteArray unit = shownUnit(*shell.window);
            QByteArray report;
            QDataStream(&report, QIODevice::WriteOnly) << qint64(counted) << unit;
            for (qsizetype written = 0; written < report.size();) {
                const ssize_t n = write(channel[1], report.constData() + written, report.size() - written);
                if (n <= 0)
                    break;
                written += n;
            }
            close(channel[1]);
            if (escaped)
                return Escaped;
            if (!shell.window->isLoaded())
                return WindowGone;
            if (forms::Application::eventsEndedOutOfMemory() != endedInQtBefore)
                return EndedInQt;
            if (before.isEmpty())
                return 0; // the counting run
            bool told = false;
            for (const FakeMessages::Shown& message : reports(shell.fakes.messages))
                told = told || message.text.contains(QLatin1String(kNotEnoughMemory));
            if (unit != before && unit != after) {
                if (qEnvironmentVariableIsSet("NIRB_NTH_DEBUG")) {
                    const MainWindow& w = *shell.window;
                    const editor::UnitDocument& document = w.editor().document();
                    const editor::FieldRows& rows = w.editor().rows();
                    std::cerr << "N=" << failAt << " caption=" << w.caption().toStdString()
                              << " changed=" << document.isChanged() << " rows=" << rows.rowCount() << "/"
                              << document.currentRows().size() << "\n";
                    for (int k = 0; k < rows.rowCount(); ++k)
                        std::cerr << "  " << rows.label(k).caption().toStdString() << "="
                                  << rows.value(k).toStdString() << "\n";
                    for (const core::UnitRow& row : document.currentRows())
                        std::cerr << "  doc " << QString::fromStdU16String(row.name).toStdString() << "="
                                  << QString::fromStdU16String(row.value).toStdString() << "\n";
                }
                return NeitherUnit;
            }
            if (unit == before && !told)
                return SilentFailure;
            if (!command.file.isEmpty()) {
                const QByteArray onDisk = shell.work.read(command.file);
                if (onDisk != fileBefore && onDisk != fileAfter)
                    return FileTorn;
            }
            return 0;
        });
        close(channel[1]);
        QByteArray report;
        char buffer[65536];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, n);
        close(channel[0]);
        Outcome outcome;
        outcome.result = waitForChild(child);
        qint64 counted = 0;
        QDataStream(report) >> counted >> outcome.unit;
        outcome.allocations = counted;
        return outcome;
    }

    // Steps the failure through every allocation of the command; stride > 1 takes every stride-th only.
    // With memory gone for good (every allocation from the failing one on fails too) only where failing
    // says so: see the callers.
    static void failEachAllocation(const Command& command, long stride = 1,
                                   std::initializer_list<allocations::Failing> failings = {
                                       allocations::Failing::Once, allocations::Failing::FromThenOn}) {
        ShellHarness shell;
        shell.seedShippedData();
        shell.work.write(QStringLiteral("tank.fbi"), tankUnit());
        shell.work.copyFrom(QStringLiteral(NIRB_TEST_DATA_DIR "/tank-crlf.fbi"), QStringLiteral("real.fbi"));
        MainWindow& window = shell.open();
        ASSERT_TRUE(
            openUnit(window, shell.work.file(QStringLiteral("tank.fbi")), QStringLiteral("tank.fbi")));
        command.prepare(shell);
        QApplication::processEvents();
        shell.fakes.messages.shown.clear();
        const QByteArray before = shownUnit(window);
        const QByteArray fileBefore = command.file.isEmpty() ? QByteArray() : shell.work.read(command.file);

        // The whole command once, counting: what it makes and how many allocations that takes.
        const Outcome whole = runInChild(shell, command, 0, allocations::Failing::Once, {}, {}, {}, {});
        ASSERT_EQ(whole.result, 0) << "the command fails without any failing allocation";
        ASSERT_GT(whole.allocations, 0);
        ASSERT_NE(whole.unit, before) << "the command changes nothing that can be seen";
        // A child writes the real file: what the whole command wrote is the file after, and each run
        // starts from the file before.
        const QByteArray fileAfter = command.file.isEmpty() ? QByteArray() : shell.work.read(command.file);
        const auto restoreFile = [&] {
            if (!command.file.isEmpty())
                shell.work.write(command.file, fileBefore);
        };
        std::cerr << command.what << ": " << whole.allocations << " allocations\n";

        const auto start = std::chrono::steady_clock::now();
        // How children ended badly, and at which allocations: with one allocation failing, and with every
        // allocation from that one on failing.
        std::map<std::pair<allocations::Failing, int>, std::vector<long>> faults;
        long first = 1;
        long last = whole.allocations;
        if (qEnvironmentVariableIsSet("NIRB_NTH_AT"))
            first = last = qEnvironmentVariableIntValue("NIRB_NTH_AT");
        for (const allocations::Failing failing : failings) {
            for (long n = first; n <= last; n += stride) {
                restoreFile();
                const Outcome outcome =
                    runInChild(shell, command, n, failing, before, whole.unit, fileBefore, fileAfter);
                if (outcome.result != 0)
                    faults[{failing, outcome.result}].push_back(n);
            }
        }
        restoreFile();
        for (const auto& [how, at] : faults) {
            const auto& [failing, result] = how;
            std::ostringstream where;
            for (std::size_t i = 0; i < at.size() && i < 20; ++i)
                where << (i == 0 ? "" : ", ") << at[i];
            std::ostringstream text;
            text << command.what << ": " << describe(result) << " (" << result << ") when allocation "
                 << where.str() << (at.size() > 20 ? ", ..." : "") << " of " << whole.allocations
                 << (failing == allocations::Failing::Once ? " fails" : " and every later one fail") << " ("
                 << at.size() << " in all)";
            ADD_FAILURE() << text.str();
        }
        std::cerr << command.what << ": stepped through in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                           start)
                         .count()
                  << " ms\n";
    }

    static const char* describe(int result) {
        switch (result) {
        case WindowGone:
            return "the window is gone";
        case NeitherUnit:
            return "the unit shown is neither the old one nor the new one, whole";
        case SilentFailure:
            return "the command did not happen and nothing was said";
        case FileTorn:
            return "the file is neither its old nor its new bytes";
        case Escaped:
            return "std::bad_alloc escaped the command guard";
        case EndedInQt:
            return "std::bad_alloc passed through Qt's code before it was caught";
        case -SIGALRM:
            return "the program hung";
        default:
            return result < 0 ? "the program crashed (killed by a signal)" : "the child failed";
        }
    }
};

void nothing(ShellHarness&) {}

// Commands that do not yet hold with memory gone for good: Open and New Land put the rows of the unit they
// replace back with memory of their own (the controls' room, the links that send a value box's focus to its
// choice box), and a row added in view needs a widget before the clean-up can mark it. They are stepped
// with single failures only, until that work needs none.
constexpr std::initializer_list<allocations::Failing> kOnceOnly = {allocations::Failing::Once};

// Puts the cursor at the end of the value of the row named name, as a user does before typing there.
void focusRowEnd(ShellHarness& shell, const QString& name) {
    activate(*shell.window);
    forms::Control& box = valueBoxOf(*shell.window, shell.rowOf(name));
    box.setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
}

void focusMaxDamage(ShellHarness& shell) {
    focusRowEnd(shell, QStringLiteral("MaxDamage"));
}

// Types one digit where the cursor is: one key, one command.
void typeDigit(ShellHarness&) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
}

void goToLastRow(ShellHarness& shell) {
    editor::UnitEditor& editor = shell.window->editor();
    editor.navigator().goToRow(editor.rows().rowCount() - 1, false);
    QApplication::processEvents(); // the rows scrolled out of view give their widgets back
}

// An edit of the first row of a unit longer than the window, then the focus on the last row: Undo and Redo
// bring the first row back into view, which gives widgets to the rows that come with it.
void editFarRow(ShellHarness& shell) {
    shell.work.write(QStringLiteral("long.fbi"),
                     "[UNITINFO]\r\n\t{\r\n" + numberedLines(200, "\tField", "=1;\r\n") + "\t}\r\n");
    ASSERT_TRUE(
        openUnit(*shell.window, shell.work.file(QStringLiteral("long.fbi")), QStringLiteral("long.fbi")));
    QApplication::processEvents();
    focusRowEnd(shell, QStringLiteral("Field0"));
    typeDigit(shell);
    goToLastRow(shell);
}

TEST_F(NthAllocation, OpenOfARealUnit) {
    failEachAllocation({"Open",
                        [](ShellHarness& shell) {
                            shell.fakes.filePicker.choices.push_back(
                                shell.work.file(QStringLiteral("real.fbi")));
                        },
                        [](ShellHarness& shell) { shell.choose("mnuFileOpen"); }, QString()},
                       1, kOnceOnly);
}

TEST_F(NthAllocation, NewLand) {
    failEachAllocation(
        {"New Land", nothing, [](ShellHarness& shell) { shell.choose("mnuNewLand"); }, QString()}, 1,
        kOnceOnly);
}

TEST_F(NthAllocation, TypingAValue) {
    failEachAllocation({"typing", focusMaxDamage, typeDigit, QString()});
}

TEST_F(NthAllocation, ChoosingFromAList) {
    failEachAllocation({"choosing", nothing,
                        [](ShellHarness& shell) {
                            // The next weapon of the row's list, as a click on it in the dropped-down list
                            // chooses it.
                            auto* box = static_cast<QComboBox*>(
                                valueBoxOf(*shell.window, shell.rowOf(QStringLiteral("Weapon1"))).widget());
                            box->setCurrentIndex((box->currentIndex() + 1) % box->count());
                        },
                        QString()});
}

TEST_F(NthAllocation, UndoInARowOutOfView) {
    failEachAllocation(
        {"Undo", editFarRow, [](ShellHarness& shell) { shell.choose("mnuEditUndo"); }, QString()});
}

TEST_F(NthAllocation, RedoInARowOutOfView) {
    failEachAllocation({"Redo",
                        [](ShellHarness& shell) {
                            editFarRow(shell);
                            shell.choose("mnuEditUndo");
                            goToLastRow(shell);
                        },
                        [](ShellHarness& shell) { shell.choose("mnuEditRedo"); }, QString()});
}

TEST_F(NthAllocation, AddingAField) {
    // What Return in the Add Field box does with the name, in the window's command guard as there. (The box
    // itself stays out: it is a window of its own, and painting it in a child process would wait for the
    // threads of Qt's raster engine, which the child does not have.)
    failEachAllocation({"Add Field", focusMaxDamage,
                        [](ShellHarness& shell) {
                            shell.window->runCommand([&shell] {
                                shell.window->editor().addFieldNamed(QStringLiteral("NewField"));
                            });
                        },
                        QString()},
                       1, kOnceOnly);
}

TEST_F(NthAllocation, RemovingAField) {
    failEachAllocation({"Remove Field", focusMaxDamage,
                        [](ShellHarness& shell) { shell.choose("mnuEditRemoveField"); }, QString()});
}

TEST_F(NthAllocation, UndoOfAnAddedField) {
    failEachAllocation({"Undo of Add Field",
                        [](ShellHarness& shell) {
                            focusMaxDamage(shell);
                            ASSERT_TRUE(shell.window->editor().addFieldNamed(QStringLiteral("NewField")));
                        },
                        [](ShellHarness& shell) { shell.choose("mnuEditUndo"); }, QString()});
}

TEST_F(NthAllocation, RedoOfARemovedField) {
    failEachAllocation({"Redo of Remove Field",
                        [](ShellHarness& shell) {
                            focusMaxDamage(shell);
                            shell.choose("mnuEditRemoveField");
                            shell.choose("mnuEditUndo");
                        },
                        [](ShellHarness& shell) { shell.choose("mnuEditRedo"); }, QString()});
}

TEST_F(NthAllocation, Save) {
    failEachAllocation({"Save",
                        [](ShellHarness& shell) {
                            focusMaxDamage(shell);
                            typeDigit(shell);
                        },
                        [](ShellHarness& shell) { shell.choose("mnuFileSave"); },
                        QStringLiteral("tank.fbi")});
}

} // namespace
} // namespace nirb::test
