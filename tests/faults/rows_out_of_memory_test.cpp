// Running out of memory while the rows of a unit are made: the blocks that hold the rows' controls are
// what a large unit needs most of, and each is had with new[]. This program has its own new[], which can be
// told to fail once, at its Nth call from now; for every N along Open and New Land the command either ends
// with the new unit whole, or with one message and the unit that was open before exactly as it was.
#include "faults/fault_harness.h"

#include <cstdlib>
#include <iostream>
#include <new>

namespace {
// The new[] call, counted down from the moment the test sets it, that fails; 0: none fails.
long g_failingArrayAllocation = 0;
} // namespace

void* operator new[](std::size_t size) {
    if (g_failingArrayAllocation > 0 && --g_failingArrayAllocation == 0)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace nirb::test {
namespace {

// A unit of many rows, some of them choice rows, and every name its own.
QByteArray largeUnit() {
    QByteArray rows;
    for (int i = 0; i < 600; ++i)
        rows += i % 7 == 3 ? "\tWeapon" + QByteArray::number(i) + "=ARM_LASER;\r\n"
                           : "\tField" + QByteArray::number(i) + "=" + QByteArray::number(i) + ";\r\n";
    return "[UNITINFO]\r\n\t{\r\n" + rows + "\t}\r\n";
}

enum Outcome { NewUnit = 0, OldUnitKept = 1, NoLimitReached = 2 };

TEST(RowsOutOfMemory, AUnitWhoseRowsCannotBeMadeLeavesTheOpenUnitAsItWas) {
    struct Case {
        const char* what;
        const char* command;
        QString title; // the caption's title of the new unit
        bool fullPath; // whether the message about a file that could not be read names its full path
        QString file;  // the file the unit is read from
    };
    const Case cases[] = {
        {"Open", "mnuFileOpen", QStringLiteral("big.fbi"), true, QStringLiteral("big.fbi")},
        {"New Land", "mnuNewLand", QStringLiteral("land unit.fbi"), false, QStringLiteral("land unit.cfg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellHarness shell;
        shell.seedShippedData();
        shell.work.write(QStringLiteral("land unit.cfg"), largeUnit());
        shell.work.write(QStringLiteral("big.fbi"), largeUnit());
        shell.work.write(QStringLiteral("tank.fbi"), tankUnit());
        shell::MainWindow& window = shell.open();
        editor::UnitEditor& editor = window.editor();
        ASSERT_TRUE(editor.document().loadUnitFile(shell.work.file(QStringLiteral("tank.fbi")),
                                                   QStringLiteral("tank.fbi")));
        editor.rows().valueBox(1).setText(QStringLiteral("CORE"));
        editor.document().markChanged();
        editor.layout().scrollTo(3);
        const UnitState before = stateOf(window);
        std::vector<editor::FieldRow> recordsBefore;
        for (int k = 0; k < editor.rows().rowCount(); ++k)
            recordsBefore.push_back(editor.rows().record(k));
        const int scrolledBefore = editor.layout().scrollValue();
        shell.fakes.messages.shown.clear();

        int keptOldUnit = 0;
        for (long n = 1;; ++n) {
            const pid_t child = startChild([&] {
                shell.fakes.messages.answers.push_back(forms::Answer::No); // the edit is not saved first
                shell.fakes.filePicker.choices.push_back(shell.work.file(QStringLiteral("big.fbi")));
                g_failingArrayAllocation = n;
                shell.choose(c.command);
                const bool reached = g_failingArrayAllocation == 0;
                g_failingArrayAllocation = 0;
                const std::vector<FakeMessages::Shown> shown = reports(shell.fakes.messages);
                if (shown.empty() && stateOf(window).title == c.title && editor.rows().rowCount() == 600 &&
                    editor.rows().record(3).choiceBox == 0 && editor.rowsCanvas().visible())
                    return reached ? 10 : int(NewUnit);
                // Stopped: one message, and the unit as it was, scrolled as it was.
                const QString stopped =
                    QStringLiteral("The command was stopped: there is not enough memory for it.");
                const QString notRead = QStringLiteral("Error opening unit file: ") +
                                        (c.fullPath ? shell.work.file(c.file) : c.file) +
                                        QStringLiteral("\r\nThere is not enough memory for it.");
                if (!reached || shown.size() != 1 ||
                    (shown.front().text != stopped && shown.front().text != notRead)) {
                    std::cerr << "allocation " << n << (reached ? " failed" : " was not reached") << "; "
                              << shown.size() << " message(s)";
                    for (const FakeMessages::Shown& message : shown)
                        std::cerr << ": \"" << message.text.left(200).toStdString() << '"';
                    std::cerr << '\n';
                    return 11;
                }
                if (stateOf(window) != before || !editor.rowsCanvas().visible() ||
                    editor.layout().scrollValue() != scrolledBefore)
                    return 12;
                for (int k = 0; k < editor.rows().rowCount(); ++k) {
                    if (editor.rows().record(k) != recordsBefore[std::size_t(k)])
                        return 13;
                }
                // The window goes on: the unit as it stands is saved.
                shell.fakes.messages.shown.clear();
                shell.choose("mnuFileSave");
                if (!reports(shell.fakes.messages).empty() ||
                    shell.work.read(QStringLiteral("tank.fbi")) !=
                        QByteArray(tankUnit()).replace("ARM;", "CORE;"))
                    return 14;
                return int(OldUnitKept);
            });
            const int outcome = waitForChild(child);
            if (outcome == NewUnit)
                break;
            ASSERT_EQ(outcome, OldUnitKept)
                << "the allocation " << n
                << " failed: 10: it failed yet the new unit was shown, 11: not the one "
                   "message, 12: the old unit or its place changed, 13: a row's record changed, 14: the unit "
                   "could "
                   "not be saved after; a negative number: the signal that ended the program";
            ++keptOldUnit;
        }
        EXPECT_GT(keptOldUnit, 3) << "the rows' blocks are had in several steps";
    }
}

} // namespace
} // namespace nirb::test
