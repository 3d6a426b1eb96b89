// A file that is no regular file, met on every way a unit comes in besides the Open dialog (whose cases
// are in open_faults_test.cpp): named on the command line, dropped on the window, or in place of a
// template. Each is refused before a byte is read, and the window goes on with what it had.
#include "faults/fault_harness.h"
#include "shell/splash_window.h"
#include "shell/startup.h"
#include "support/non_regular_files.h"

#include <QMimeData>
#include <QUrl>

namespace nirb::test {
namespace {

const QString kOpenFailure = QStringLiteral("Error opening unit file: ");

TEST(NonRegularFile, NamedOnTheCommandLineItIsRefusedOnceTheWindowIsUp) {
    TempWorkDir work;
    FakeServices fakes;
    work.copyFrom(shippedData(QStringLiteral("nirb.cfg")), QStringLiteral("nirb.cfg"));
    const QString pipe = work.file(QStringLiteral("pipe.fbi"));
    ASSERT_TRUE(makeNamedPipe(pipe));
    shell::StartOptions options;
    options.fileToOpen = pipe;
    shell::showSplashWindow(fakes.services, options);
    auto* splash = dynamic_cast<shell::SplashWindow*>(forms::Form::loadedForms().back());
    ASSERT_NE(splash, nullptr);
    splash->openMainWindow();
    auto* window = dynamic_cast<shell::MainWindow*>(forms::Form::loadedForms().front());
    ASSERT_NE(window, nullptr);

    const QString text = expectOneReport(fakes.messages, kOpenFailure + pipe);
    EXPECT_TRUE(text.contains(QStringLiteral("named pipe"))) << text.toStdString();
    EXPECT_EQ(window->caption(), QStringLiteral("NIRB (Unit Field Editor)"));
    EXPECT_FALSE(window->editor().document().hasUnit());
    shell::closeAllAndEnd();
    deletePendingWindows();
}

TEST(NonRegularFile, DroppedOnTheWindowItIsRefusedAndTheUnitStays) {
    ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.open();
    shell.choose("mnuNewLand");
    const UnitState before = stateOf(window);
    const QString link = shell.work.file(QStringLiteral("zero.fbi"));
    ASSERT_TRUE(makeLink(QStringLiteral("/dev/zero"), link));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(link)});
    QWidget* target = window.editor().rowsCanvas().widget();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    const QString text = expectOneReport(shell.fakes.messages, kOpenFailure + link);
    EXPECT_TRUE(text.contains(QStringLiteral("device"))) << text.toStdString();
    EXPECT_EQ(stateOf(window), before);
}

TEST(NonRegularFile, InPlaceOfATemplateItIsRefusedAndTheUnitStays) {
    ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.open();
    shell.choose("mnuNewSea");
    const UnitState before = stateOf(window);
    ASSERT_TRUE(QFile::remove(shell.work.file(QStringLiteral("land unit.cfg"))));
    ASSERT_TRUE(makeNamedPipe(shell.work.file(QStringLiteral("land unit.cfg"))));

    shell.choose("mnuNewLand");
    const QString text =
        expectOneReport(shell.fakes.messages, kOpenFailure + QStringLiteral("land unit.cfg"));
    EXPECT_TRUE(text.contains(QStringLiteral("named pipe"))) << text.toStdString();
    EXPECT_EQ(stateOf(window), before);
}

} // namespace
} // namespace nirb::test
