// Saves that fail or are cut off, in a child process of the test so that the fault is real: a disk that
// fills up while the unit is written, and a process killed at any moment of its save. The file on disk is
// always either the old unit or the new one, whole.
#include "faults/fault_harness.h"

#include <QElapsedTimer>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

namespace nirb::test {
namespace {

QByteArray unitOf(const QStringList& rows) {
    QByteArray bytes = "[UNITINFO]\r\n\t{\r\n";
    for (const QString& row : rows)
        bytes += '\t' + row.toLatin1() + ";\r\n";
    return bytes + "\t}\r\n";
}

QStringList numberedRows(int n, const QString& value) {
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("Field%1=%2 %1").arg(i).arg(value);
    return rows;
}

// The main window with the shipped data and the unit `old` open from tank.fbi.
struct SavedUnit {
    ShellHarness shell;
    QString path;

    explicit SavedUnit(const QByteArray& old) {
        shell.seedShippedData();
        path = shell.work.file(QStringLiteral("tank.fbi"));
        shell.work.write(QStringLiteral("tank.fbi"), old);
        shell.open();
        shell.fakes.filePicker.choices.push_back(path);
        shell.choose("mnuFileOpen");
        shell.fakes.messages.shown.clear();
    }
    shell::MainWindow& window() const { return *shell.window; }
};

// A write that fails part way, as on a full disk: the child may write no file beyond the limit.
TEST(SaveFault, ADiskThatFillsUpWhileSavingLeavesTheOldFileAndSaysSo) {
    struct Case {
        const char* what;
        QByteArray old; // as on disk, and read into the window
    };
    const QByteArray fixed = unitOf({"UnitName=tank", "Side=ARM", "Notes=", "MaxDamage=2650"});
    const Case cases[] = {
        {"a unit in the fixed layout", fixed},
        {"a unit written back into its own text", "// the tank\r\n" + fixed},
    };
    constexpr rlim_t kLimit = 48 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedUnit unit(c.old);
        shell::MainWindow& window = unit.window();
        ASSERT_EQ(window.editor().rows().rowCount(), 4);
        window.editor().rows().valueBox(2).setText(
            QString(30000, QLatin1Char('n'))); // the new file needs 60 KB
        window.editor().rows().valueBox(3).setText(QString(30000, QLatin1Char('9')));
        const QStringList files = filesIn(unit.shell.work.path());

        const pid_t child = startChild([&] {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kLimit;
            std::signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 10;
            unit.shell.choose("mnuFileSave");
            const std::vector<FakeMessages::Shown>& shown = unit.shell.fakes.messages.shown;
            if (shown.size() != 1)
                return 11;
            if (shown.front().title != QStringLiteral("Nirb") ||
                shown.front().text != QStringLiteral("Error saving unit file: ") + unit.path +
                                          QStringLiteral("\r\nFile too large")) {
                std::cerr << "the child was told: " << shown.front().text.toStdString() << '\n';
                return 12;
            }
            return 0;
        });
        EXPECT_EQ(waitForChild(child), 0)
            << "10: no limit set, 11: not one message, 12: not the save error with the system's reason";
        EXPECT_EQ(unit.shell.work.read(QStringLiteral("tank.fbi")), c.old);
        EXPECT_EQ(filesIn(unit.shell.work.path()), files) << "nothing else left behind";
    }
}

// A save in a child process, stopped after a given number of its system calls and then killed.
class KilledSave {
public:
    explicit KilledSave(std::function<int()> save) : m_save(std::move(save)) {}

    // Lets the save run to its end, counting the stops at the entry and the exit of each system call;
    // false when this system does not let a process trace its child.
    bool countStops() {
        const pid_t child = start(true);
        if (!m_traced) {
            // That child has ended without saving: the save runs untraced.
            EXPECT_EQ(waitForChild(start(false)), 0) << "the save failed";
            return false;
        }
        m_stops = 0;
        while (resumeToNextStop(child))
            ++m_stops;
        EXPECT_EQ(m_end, 0) << "the save failed";
        return m_stops > 0;
    }
    int stops() const { return m_stops; }

    // Runs the save up to its stop number `stop` (0: its start), lets it go on for the given time and
    // kills it. Returns how it ended: minus the signal, or 0 when it ended first.
    int killAfter(int stop, std::chrono::microseconds time) {
        const pid_t child = start(m_stops > 0);
        for (int passed = 0; passed < stop; ++passed) {
            if (!resumeToNextStop(child))
                return m_end;
        }
        if (m_traced)
            ptrace(PTRACE_DETACH, child, nullptr, nullptr);
        std::this_thread::sleep_for(time);
        ::kill(child, SIGKILL);
        return waitForChild(child);
    }

private:
    static constexpr int kNotTraced = 20;

    // Starts the child, traced and stopped before the save when traced is true.
    pid_t start(bool traced) {
        m_traced = false;
        const pid_t child = startChild([&] {
            if (traced) {
                if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                    return kNotTraced;
                raise(SIGSTOP);
            }
            return m_save();
        });
        if (traced) {
            int status = 0;
            if (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
                m_traced = true;
                ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
            }
        }
        m_signal = 0;
        return child;
    }

    // Lets the traced child run to its next system call stop; false, with m_end set, when it ended.
    bool resumeToNextStop(pid_t child) {
        for (;;) {
            ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(std::intptr_t(m_signal)));
            m_signal = 0;
            int status = 0;
            if (waitpid(child, &status, 0) != child) {
                m_end = -1000;
                return false;
            }
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                m_end = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
                return false;
            }
            if (WSTOPSIG(status) == (SIGTRAP | 0x80))
                return true;
            m_signal = WSTOPSIG(status); // a signal for the child: it gets it as it goes on
        }
    }

    std::function<int()> m_save;
    bool m_traced = false;
    int m_signal = 0;
    int m_stops = 0;
    int m_end = 0;
};

// A save killed at 50 moments from before it begins to after it ends: each time the file holds the old
// unit or the new one, byte for byte. The file changes only in system calls, so each kill comes after a
// number of them, spread evenly over the whole save, and then a random time; the numbers and times are
// drawn from a fixed seed, so a failure repeats. Where a process may not trace its child, the kills come
// at random times from the start of the save.
TEST(CrashSafeSave, ASaveKilledAtAnyMomentLeavesTheOldUnitOrTheNewOneWhole) {
    constexpr int kRows = 2000;
    constexpr int kKills = 50;
    const QString oldValue = QStringLiteral("the old value of a field ").repeated(6);
    const QString newValue = QStringLiteral("the new value, somewhat longer ").repeated(6);
    const QByteArray oldUnit = unitOf(numberedRows(kRows, oldValue));
    const QByteArray newUnit = unitOf(numberedRows(kRows, newValue));
    SavedUnit unit(oldUnit);
    shell::MainWindow& window = unit.window();
    ASSERT_EQ(window.editor().rows().rowCount(), kRows);
    for (int k = 0; k < kRows; ++k)
        window.editor().rows().valueBox(k).setText(QStringLiteral("%1 %2").arg(newValue).arg(k));
    KilledSave save([&] {
        unit.shell.choose("mnuFileSave");
        return unit.shell.fakes.messages.shown.empty() ? 0 : 1;
    });

    // A save left alone writes the new unit.
    QElapsedTimer timer;
    timer.start();
    const bool traced = save.countStops();
    const qint64 saveTime = timer.nsecsElapsed() / 1000;
    ASSERT_EQ(unit.shell.work.read(QStringLiteral("tank.fbi")), newUnit);

    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    int oldWhole = 0;
    int newWhole = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        unit.shell.work.write(QStringLiteral("tank.fbi"), oldUnit);
        const int stop = traced ? int((kill + within(random)) * save.stops() / kKills) : 0;
        const auto time =
            std::chrono::microseconds(qint64(within(random) * (traced ? 1000 : saveTime * 1.25)));
        const int end = save.killAfter(stop, time);
        EXPECT_TRUE(end == -SIGKILL || end == 0) << "the save ended with " << end;

        const QByteArray onDisk = unit.shell.work.read(QStringLiteral("tank.fbi"));
        if (onDisk == oldUnit)
            ++oldWhole;
        else if (onDisk == newUnit)
            ++newWhole;
        else
            ADD_FAILURE() << "killed " << time.count() << " us after system call stop " << stop << " of "
                          << save.stops() << ": the file holds " << onDisk.size() << " bytes, neither unit";
    }
    // The kills fell on both sides of the moment the new file takes the old one's place.
    EXPECT_GT(oldWhole, 0) << newWhole << " kills came after the save";
    EXPECT_GT(newWhole, 0) << oldWhole << " kills came before the save was done";
}

} // namespace
} // namespace nirb::test
