// Files the editor must not take, chosen in the Open dialog of the main window: each is refused with a
// message box, and the unit that was open stays as it was, edits and all. Large files are read quickly.
#include "faults/fault_harness.h"
#include "support/non_regular_files.h"

#include <QElapsedTimer>
#include <QImage>

#include <functional>

namespace nirb::test {
namespace {

// The main window with the shipped data and tank.fbi open, one value edited and not saved.
class OpenFault : public ::testing::Test {
protected:
    void SetUp() override {
        shell.seedShippedData();
        shell.work.write(QStringLiteral("tank.fbi"), tankUnit());
        shell.openActive();
        openInDialog(shell.work.file(QStringLiteral("tank.fbi")));
        ASSERT_EQ(window().editor().rows().rowCount(), 4);
        ShellHarness::typeInto(window().editor().rows().valueBox(1), QStringLiteral("X"));
        ASSERT_TRUE(window().editor().document().isChanged());
        before = stateOf(window());
        shell.fakes.messages.shown.clear();
        shell.fakes.messages.questions.clear();
    }

    shell::MainWindow& window() const { return *shell.window; }

    // File > Open, the dialog giving path; unsaved edits are not saved first. Returns the milliseconds
    // the command took.
    qint64 openInDialog(const QString& path) {
        if (window().editor().document().isChanged())
            shell.fakes.messages.answers.push_back(forms::Answer::No);
        shell.fakes.filePicker.choices.push_back(path);
        QElapsedTimer timer;
        timer.start();
        shell.choose("mnuFileOpen");
        return timer.elapsed();
    }

    ShellHarness shell;
    UnitState before;
};

QByteArray unitAround(const QByteArray& rowLines) {
    return "[UNITINFO]\r\n\t{\r\n" + rowLines + "\t}\r\n";
}

QByteArray everyByteBut(const QByteArray& left) {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        if (!left.contains(char(b)))
            bytes += char(b);
    }
    return bytes;
}

constexpr qsizetype k50MB = 50 * 1024 * 1024;

TEST_F(OpenFault, FilesThatCannotBeUnitsAreRefusedAndTheUnitStaysAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* reason; // words the reason holds
    };
    const auto write = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        };
    };
    const Case cases[] = {
        {"a file gone after the dialog",
         [&](const QString& path) {
             write(tankUnit())(path);
             ASSERT_TRUE(QFile::remove(path));
         },
         "No such file"},
        {"every byte value", write(unitAround("\tName=" + everyByteBut("") + ";\r\n")), "not a text file"},
        {"a PNG picture",
         [](const QString& path) {
             QImage picture(16, 16, QImage::Format_RGB32);
             picture.fill(Qt::darkGreen);
             ASSERT_TRUE(picture.save(path, "PNG"));
         },
         "not a text file"},
        {"50 MB of row lines", write(unitAround(QByteArray("\tA=1;\r\n").repeated(k50MB / 7))), "32766"},
        {"a row line of 100,000 characters",
         write(unitAround("\tName=Tank;\r\n\tNotes=" + QByteArray(100000, 'n') + ";\r\n")), "too long"},
        // Not a byte of these is read: a pipe would wait for a writer for good, a device never ends.
        {"a named pipe", [](const QString& path) { ASSERT_TRUE(makeNamedPipe(path)); }, "named pipe"},
        {"a link to /dev/zero", [](const QString& path) { ASSERT_TRUE(makeLink("/dev/zero", path)); },
         "device"},
        {"a socket", [](const QString& path) { ASSERT_TRUE(makeSocketFile(path)); }, "socket"},
        {"a link to a folder", [&](const QString& path) { ASSERT_TRUE(makeLink(shell.work.path(), path)); },
         "directory"},
        {"a file one byte larger than the largest unit",
         [](const QString& path) {
             ASSERT_TRUE(makeSparseFile(path, qint64(editor::UnitDocument::kMaxFileBytes) + 1));
         },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = shell.work.file(QStringLiteral("bad.fbi"));
        c.make(path);
        const qint64 ms = openInDialog(path);
        const QString text =
            expectOneReport(shell.fakes.messages, QStringLiteral("Error opening unit file: ") + path);
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.left(300).toStdString();
        EXPECT_EQ(stateOf(window()), before);
        EXPECT_LT(ms, 10000) << "refused at once";
        shell.fakes.messages.shown.clear();
        shell.fakes.messages.questions.clear();
        QFile::remove(path);
    }
    // The editor goes on: the edited unit is saved as it stands.
    shell.choose("mnuFileSave");
    EXPECT_TRUE(reports(shell.fakes.messages).empty());
    EXPECT_EQ(shell.work.read(QStringLiteral("tank.fbi")),
              QByteArray(tankUnit()).replace("Side=ARM", "Side=ARMX"));
}

TEST_F(OpenFault, LargeAndOddFilesThatAreUnitsOpenAndSaveBackWhole) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int rows;
        QByteArray saved; // what Save writes back
    };
    const QByteArray oddBytes = everyByteBut(QByteArray("\0\r\n;=", 5));
    const QByteArray oddUnit = unitAround("\tName=" + oddBytes + ";\r\n");
    QByteArray longRows;
    for (int k = 0; k < 32766; ++k)
        longRows += "\tField" + QByteArray::number(k) + '=' + QByteArray(1590, 'v') + ";\r\n";
    const QByteArray fewRows = "\tName=Tank;\r\n\tSide=ARM;\r\n";
    const QByteArray comments = QByteArray("// " + QByteArray(1021, 'c') + "\r\n").repeated(k50MB / 1026);
    const Case cases[] = {
        {"every byte value but NUL, the line ends, ';' and '='", oddUnit, 1, oddUnit},
        {"50 MB in 32,766 long rows", unitAround(longRows), 32766, unitAround(longRows)},
        {"50 MB of comments around two rows", unitAround(fewRows + comments + fewRows), 4,
         unitAround(fewRows + comments + fewRows)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = shell.work.file(QStringLiteral("big.fbi"));
        shell.work.write(QStringLiteral("big.fbi"), c.bytes);
        const qint64 ms = openInDialog(path);
        EXPECT_TRUE(reports(shell.fakes.messages).empty());
        EXPECT_EQ(window().caption(),
                  editor::withProblemCount(QStringLiteral("NIRB (Unit Field Editor)     big.fbi"),
                                           window().editor().problems().problemCount()));
        EXPECT_EQ(window().editor().rows().rowCount(), c.rows);
        EXPECT_LT(ms, 30000) << "opened in reasonable time";

        shell.choose("mnuFileSave");
        EXPECT_TRUE(shell.work.read(QStringLiteral("big.fbi")) == c.saved) << "the saved bytes differ";
        EXPECT_TRUE(reports(shell.fakes.messages).empty());
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
    }
}

} // namespace
} // namespace nirb::test
