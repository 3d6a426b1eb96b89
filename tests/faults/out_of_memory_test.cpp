// Running out of memory, for real: a child process of the test is held to a little more address space
// than it uses, and then starts the editor with a huge catalog or runs a command that needs more. The
// command ends with a message, never the program, and the window goes on working.
#include "faults/fault_harness.h"

#include <malloc.h>
#include <sys/resource.h>

#include <iostream>

namespace nirb::test {
namespace {

// AddressSanitizer reserves far more address space than any limit here would leave, so these tests only
// run in builds without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceLimitWorks = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif

// Lets the process take only room more bytes of memory than it holds now; false when that cannot be set.
// Memory the process freed but keeps mapped for its heap is taken first, so it counts against room.
bool limitAddressSpaceTo(rlim_t room) {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    const rlim_t mapped = statm.readAll().split(' ').value(0).toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
    const rlim_t keptFree = mallinfo2().fordblks;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = mapped + (room > keptFree ? room - keptFree : 0);
    return mapped > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

constexpr rlim_t kMB = 1024 * 1024;

// Whether the child was shown exactly one message, text, titled "Nirb"; if not, says what it was shown.
bool toldExactly(const FakeMessages& messages, const QString& text) {
    const std::vector<FakeMessages::Shown> shown = reports(messages);
    if (shown.size() == 1 && shown.front().text == text && shown.front().title == QStringLiteral("Nirb"))
        return true;
    std::cerr << "the child was shown " << shown.size() << " message(s)";
    for (const FakeMessages::Shown& message : shown)
        std::cerr << "; \"" << message.text.left(200).toStdString() << '"';
    std::cerr << '\n';
    return false;
}

TEST(OutOfMemory, ACatalogTooLargeForTheMemoryIsReportedAndTheEditorStartsWithout) {
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << "an address space limit cannot be set under AddressSanitizer";
    ShellHarness shell;
    shell.seedShippedData();
    // 64 MB of field lines, each kept whole: the catalog needs twice that once it is read.
    shell.work.write(QStringLiteral("nirb.cfg"),
                     "[UNITINFO]\r\n" +
                         numberedLines(32000, "Field", "=" + QByteArray(2000, 'd') + ";tip;help\r\n"));

    const pid_t child = startChild([&] {
        if (!limitAddressSpaceTo(64 * kMB + 32 * kMB))
            return 10;
        shell::MainWindow& window = shell.open();
        if (!toldExactly(shell.fakes.messages,
                         QStringLiteral("Error opening NIRB configuration file: nirb.cfg\r\nThere is not "
                                        "enough memory for it.")))
            return 11;
        if (window.editor().catalog().loaded || !window.editor().catalog().fieldNames.empty())
            return 12;
        shell.fakes.messages.shown.clear();
        shell.choose("mnuNewLand");
        if (!reports(shell.fakes.messages).empty() || window.editor().rows().rowCount() < 30 ||
            !window.editor().rowsCanvas().visible())
            return 13;
        return 0;
    });
    EXPECT_EQ(waitForChild(child), 0) << "10: no limit set, 11: not the catalog's message, 12: a catalog "
                                         "was kept, 13: the editor did not go on working";
}

// The main window with the tank unit open and edited, and a command that needs more memory than the child
// is given.
TEST(OutOfMemory, ACommandThatRunsOutEndsWithAMessageAndTheUnitStays) {
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << "an address space limit cannot be set under AddressSanitizer";
    struct Case {
        const char* what;
        const char* command;
        rlim_t room;     // the address space the child may map beyond what it has
        QString message; // exactly what the child is told; %1 stands for the file's path
    };
    const Case cases[] = {
        // The file is read whole, but its rows do not fit.
        {"opening a unit of 100 MB", "mnuFileOpen", 100 * kMB + 32 * kMB,
         QStringLiteral("Error opening unit file: %1\r\nThere is not enough memory for it.")},
        // A unit of every field of a catalog of 100 MB, each with a default of 3,000 characters, does not
        // fit beside it.
        {"New Advanced from a large catalog", "mnuNewAdvanced", 32 * kMB,
         QStringLiteral("The command was stopped: there is not enough memory for it.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellHarness shell;
        shell.seedShippedData();
        const QByteArray longValue(3000, 'v');
        if (QByteArray(c.command) == "mnuNewAdvanced")
            shell.work.write(QStringLiteral("nirb.cfg"),
                             "[UNITINFO]\r\n" +
                                 numberedLines(16000, "Field", "=" + longValue + ";tip;help\r\n"));
        const QString big = shell.work.file(QStringLiteral("big.fbi"));
        shell.work.write(QStringLiteral("big.fbi"),
                         "[UNITINFO]\r\n\t{\r\n" +
                             numberedLines(32000, "\tField", "=" + longValue + ";\r\n") + "\t}\r\n");
        shell.work.write(QStringLiteral("tank.fbi"), tankUnit());
        shell::MainWindow& window = shell.open();
        ASSERT_TRUE(window.editor().document().loadUnitFile(shell.work.file(QStringLiteral("tank.fbi")),
                                                            QStringLiteral("tank.fbi")));
        window.editor().rows().valueBox(1).setText(QStringLiteral("CORE"));
        window.editor().document().markChanged();
        const UnitState before = stateOf(window);
        shell.fakes.messages.shown.clear();

        const pid_t child = startChild([&] {
            shell.fakes.messages.answers.push_back(forms::Answer::No); // the edit is not saved first
            shell.fakes.filePicker.choices.push_back(big);
            if (!limitAddressSpaceTo(c.room))
                return 10;
            shell.choose(c.command);
            if (!toldExactly(shell.fakes.messages, QString(c.message).replace(QStringLiteral("%1"), big)))
                return 11;
            if (stateOf(window) != before || !window.editor().rowsCanvas().visible())
                return 12;
            // The window goes on: the unit as it stands is saved.
            shell.fakes.messages.shown.clear();
            shell.choose("mnuFileSave");
            if (!reports(shell.fakes.messages).empty() || shell.work.read(QStringLiteral("tank.fbi")) !=
                                                              QByteArray(tankUnit()).replace("ARM;", "CORE;"))
                return 13;
            return 0;
        });
        EXPECT_EQ(waitForChild(child), 0) << "10: no limit set, 11: not the one message, 12: the unit or "
                                             "the window changed, 13: the unit could not be saved after";
    }
}

} // namespace
} // namespace nirb::test
