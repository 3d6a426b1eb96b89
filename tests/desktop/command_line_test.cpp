#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/startup.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// Starts the program as main() does and accepts the splash window; returns the main window.
shell::MainWindow* startWith(test::FakeServices& fakes, const QString& file) {
    shell::StartOptions options;
    options.fileToOpen = file;
    shell::showSplashWindow(fakes.services, options);
    auto* splash = dynamic_cast<shell::SplashWindow*>(forms::Form::loadedForms().back());
    if (splash == nullptr)
        return nullptr;
    splash->openMainWindow();
    return dynamic_cast<shell::MainWindow*>(forms::Form::loadedForms().front());
}

void closeAll() {
    shell::closeAllAndEnd();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString runProgram(const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // No display of any kind: these answers must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NIRB_EXECUTABLE), arguments);
    process.waitForFinished(30000);
    *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

TEST(CommandLine, AFileNamedAtStartOpensOnceTheMainWindowIsUp) {
    test::TempWorkDir work;
    work.copyFrom(test::testData("tank-crlf.fbi"), "tank.fbi");
    test::FakeServices fakes;
    shell::MainWindow* window = startWith(fakes, QStringLiteral("tank.fbi"));
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->caption(), QStringLiteral("NIRB (Unit Field Editor)     tank.fbi"));
    EXPECT_EQ(window->editor().document().location().path(), work.file("tank.fbi"));
    EXPECT_EQ(window->editor().rows().label(0).caption(), QStringLiteral("UnitName"));
    EXPECT_EQ(forms::Form::loadedForms().size(), 1u); // the splash window is gone
    closeAll();
}

TEST(CommandLine, AFileThatCannotBeReadIsReportedAndTheWindowStaysEmpty) {
    test::TempWorkDir work;
    test::FakeServices fakes;
    shell::MainWindow* window = startWith(fakes, QStringLiteral("missing.fbi"));
    ASSERT_NE(window, nullptr);

    ASSERT_FALSE(fakes.messages.shown.empty());
    EXPECT_TRUE(fakes.messages.shown.back().text.startsWith(QStringLiteral("Error opening unit file: ")));
    EXPECT_TRUE(fakes.messages.shown.back().text.contains(QStringLiteral("missing.fbi")));
    EXPECT_EQ(window->caption(), QStringLiteral("NIRB (Unit Field Editor)"));
    closeAll();
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
    int exitCode = -1;
    const QString version = runProgram({QStringLiteral("--version")}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(version.trimmed(), QStringLiteral("Nirb 1.0"));

    const QString help = runProgram({QStringLiteral("--help")}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(help.contains(QStringLiteral("[file|folder]"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("--check"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("--lsp"))) << help.toStdString();

    const QString wrong = runProgram({QStringLiteral("--no-such-option")}, &exitCode);
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(wrong.contains(QStringLiteral("no-such-option"))) << wrong.toStdString();
}
