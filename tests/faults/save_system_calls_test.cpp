// A save whose system calls fail one at a time: each call that opens, writes, flushes, truncates, links or
// renames a file is made to fail in turn (EIO, as a failing disk answers), in a child process traced by the
// test. Whatever fails, the file on disk is the old unit or the new one, byte for byte, nothing else is left
// in the folder, and the window says which: a save that reports success wrote the new unit and leaves the
// unit unchanged; one that did not says so in a message and keeps the unit changed.
#include "faults/fault_harness.h"

#include <QApplication>
#include <QTest>

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <set>

namespace nirb::test {
namespace {

#if defined(__x86_64__)

// The calls through which a save changes what is on disk. Taking a file away is left out: a temporary file
// that cannot be removed stays behind whatever the program does.
bool changesFiles(long call) {
    static const std::set<long> kCalls = {
        SYS_open,      SYS_openat,    SYS_creat,     SYS_write,     SYS_pwrite64, SYS_writev,
        SYS_fsync,     SYS_fdatasync, SYS_ftruncate, SYS_fallocate, SYS_rename,   SYS_renameat,
        SYS_renameat2, SYS_link,      SYS_linkat,    SYS_fchmod,
    };
    return kCalls.contains(call);
}

// How the child's save ended, as it saw it.
enum SaveResult : int {
    Saved = 0,    // no message, the unit unchanged
    NotSaved = 1, // a message, the unit still changed
    SavedButChanged = 2,
    FailedSilently = 3, // no message, yet the unit still changed
    SaidFailedButSaved = 4,
    NotTraced = 20,
};

// Runs save in a traced child, making its failAt-th file-changing system call fail (0: none). Returns how the
// child ended and, through calls, how many such calls it made.
int runWithFailingCall(const std::function<int()>& save, int failAt, int& calls) {
    const pid_t child = startChild([&] {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            return int(NotTraced);
        raise(SIGSTOP);
        return save();
    });
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return waitForChild(child);
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    calls = 0;
    bool entering = true;
    bool failing = false;
    int signal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(std::intptr_t(signal)));
        signal = 0;
        if (waitpid(child, &status, 0) != child)
            return -1000;
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            return -WTERMSIG(status);
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // the child's own signal, handed on
            continue;
        }
        user_regs_struct regs{};
        ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        if (entering) {
            if (changesFiles(long(regs.orig_rax)) && ++calls == failAt) {
                // No call at all: the kernel answers an unknown number, and the answer is put right below.
                failing = true;
                regs.orig_rax = std::uint64_t(-1);
                ptrace(PTRACE_SETREGS, child, nullptr, &regs);
            }
        } else if (failing) {
            failing = false;
            regs.rax = std::uint64_t(-EIO);
            ptrace(PTRACE_SETREGS, child, nullptr, &regs);
        }
        entering = !entering;
    }
}

// A mode the program would not give a new file of its own (umask 022 gives 0644).
constexpr QFile::Permissions kMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther;
constexpr QFile::Permissions kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

TEST(SaveSystemCalls, EachFailingCallLeavesTheOldUnitOrTheNewOneAndTheWindowSaysWhich) {
    struct Case {
        const char* what;
        QByteArray old;
    };
    const QByteArray fixed =
        "[UNITINFO]\r\n\t{\r\n\tUnitName=tank;\r\n\tSide=ARM;\r\n\tMaxDamage=2650;\r\n\t}\r\n";
    const Case cases[] = {
        {"a unit in the fixed layout", fixed},
        {"a unit written back into its own text", "// the tank\r\n" + fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellHarness shell;
        shell.seedShippedData();
        const QString name = QStringLiteral("tank.fbi");
        shell.work.write(name, c.old);
        QFile::setPermissions(shell.work.file(name), kMode);
        shell.open();
        shell.fakes.filePicker.choices.push_back(shell.work.file(name));
        shell.choose("mnuFileOpen");
        shell::MainWindow& window = *shell.window;
        ASSERT_EQ(window.editor().rows().rowCount(), 3);
        // A value typed, as a user changes it.
        activate(window);
        window.editor().rows().valueBox(2).setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        ASSERT_TRUE(window.editor().document().isChanged());
        shell.fakes.messages.shown.clear();
        const QStringList files = filesIn(shell.work.path());
        const auto save = [&]() -> int {
            shell.choose("mnuFileSave");
            const bool told = !reports(shell.fakes.messages).empty();
            const bool changed = window.editor().document().isChanged();
            if (!told)
                return changed ? FailedSilently : Saved;
            if (!changed)
                return SavedButChanged;
            return shell.work.read(name) == c.old ? NotSaved : SaidFailedButSaved;
        };

        int calls = 0;
        const int whole = runWithFailingCall(save, 0, calls);
        if (whole == NotTraced)
            GTEST_SKIP() << "this system does not let a process trace its child";
        ASSERT_EQ(whole, Saved);
        ASSERT_GT(calls, 0) << "the save changed no file through the calls watched";
        const QByteArray newUnit = shell.work.read(name);
        ASSERT_NE(newUnit, c.old);

        int failedSaves = 0;
        for (int failAt = 1; failAt <= calls; ++failAt) {
            SCOPED_TRACE(testing::Message() << "call " << failAt << " of " << calls << " fails");
            shell.work.write(name, c.old);
            QFile::setPermissions(shell.work.file(name), kMode);
            int counted = 0;
            const int result = runWithFailingCall(save, failAt, counted);
            const QByteArray onDisk = shell.work.read(name);
            EXPECT_TRUE(result == Saved || result == NotSaved) << "the child ended with " << result;
            if (result == Saved)
                EXPECT_EQ(onDisk, newUnit) << "a save said to be done left another file";
            else
                EXPECT_EQ(onDisk, c.old) << "a failed save changed the file";
            failedSaves += result == NotSaved;
            EXPECT_EQ(filesIn(shell.work.path()), files) << "nothing else left behind";
            EXPECT_EQ(QFileInfo(shell.work.file(name)).permissions() & kModeBits, kMode)
                << "the file keeps its mode";
        }
        EXPECT_GT(failedSaves, 0) << "no failing call made the save fail";
    }
}

#endif

} // namespace
} // namespace nirb::test
