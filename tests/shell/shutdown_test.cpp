// Ending the program: File > Exit and close requests store the window placement, and edits are not lost
// without a question.
#include "shell/about_box.h"
#include "shell_harness.h"

#include <QDir>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

using namespace nirb;

namespace {

// The value each catalog list is expected to hold once the window has been emptied at shutdown: an
// array of one empty string.
const core::TextArray kOneEmpty{u""};

// A named way of ending the program. Tests loop over kEndings so that File > Exit and a close
// request are held to the same rules.
struct Ending {
    const char* name;
    std::function<void(test::ShellHarness&)> end;
};

const Ending kEndings[] = {
    {"File > Exit", [](test::ShellHarness& shell) { shell.choose("mnuFileExit"); }},
    {"close request", [](test::ShellHarness& shell) { EXPECT_TRUE(shell.window->close()); }},
};

// Compares the stored texts exactly, so a value stored as "1500.0" would not match "1500".
void expectStored(const test::ShellHarness& shell, const char* left, const char* top, const char* width,
                  const char* height) {
    EXPECT_EQ(shell.stored("MainLeft"), QLatin1String(left));
    EXPECT_EQ(shell.stored("MainTop"), QLatin1String(top));
    EXPECT_EQ(shell.stored("MainWidth"), QLatin1String(width));
    EXPECT_EQ(shell.stored("MainHeight"), QLatin1String(height));
}

TEST(Shutdown, ExitAndCloseRequestStoreThePlacementAndEmptyTheWindow) {
    for (const Ending& ending : kEndings) {
        for (const bool withUnit : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << ending.name << (withUnit ? " with a unit" : " with no unit"));
            test::ShellHarness shell;
            shell.seedShippedData();
            // The placement is stored before open. With the window left where it opened, the same
            // four texts are written back when it ends.
            shell.storePlacement("0", "0", "7200", "6000");
            shell::MainWindow& window = shell.open();
            if (withUnit)
                shell.choose("mnuNewLand");

            ending.end(shell);

            EXPECT_FALSE(window.isLoaded());
            EXPECT_FALSE(window.isVisible());
            expectStored(shell, "0", "0", "7200", "6000");
            EXPECT_TRUE(shell.fakes.messages.shown.empty()) << "nothing was edited, nothing is asked";
            // Each catalog list is reset to one empty string, while the loaded flag is left as it
            // was.
            for (const core::TextArray* array :
                 {&window.editor().catalog().fieldNames, &window.editor().catalog().fieldDefaults,
                  &window.editor().catalog().fieldTips, &window.editor().catalog().fieldHelp,
                  &window.editor().catalog().weaponList, &window.editor().catalog().explodeList,
                  &window.editor().catalog().selfDestructList})
                EXPECT_EQ(*array, kOneEmpty);
            EXPECT_TRUE(window.editor().catalog().loaded) << "keeps its value";
            // After emptying, no field rows remain, but one label, one value box and one choice
            // box are still there.
            EXPECT_EQ(window.editor().rows().rowCount(), 0);
            EXPECT_EQ(window.editor().rows().labels().count(), 1);
            EXPECT_EQ(window.editor().rows().valueBoxes().count(), 1);
            EXPECT_EQ(window.editor().rows().choiceBoxes().count(), 1);
        }
    }
}

TEST(Shutdown, StoresWhereTheUserMovedTheWindow) {
    test::ShellHarness shell;
    shell.storePlacement("3000", "2000", "7200", "6000");
    shell::MainWindow& window = shell.open();
    // move places the frame at pixel 100,50. At 15 twips a pixel (6500 twips are 433 1/3 pixels),
    // that is stored as 1500 and 750, while width and height keep their stored texts.
    window.move(100, 50);
    shell.choose("mnuFileExit");
    expectStored(shell, "1500", "750", "7200", "6000");
}

TEST(Shutdown, MinimisedWindowStoresNothing) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        test::ShellHarness shell;
        shell.storePlacement("3000", "2000", "8000", "7000");
        shell::MainWindow& window = shell.open();
        // The move to 10,10 is not stored: a minimised window writes no placement, so the keys
        // keep the texts from before open.
        window.move(10, 10);
        window.showMinimized();
        ASSERT_TRUE(window.isMinimised());

        ending.end(shell);

        EXPECT_FALSE(window.isLoaded());
        expectStored(shell, "3000", "2000", "8000", "7000");
    }
}

// A maximised window stores the bounds it restores to and that it was maximised; the next start opens it
// maximised, and restoring it gives the stored bounds back.
TEST(Shutdown, MaximisedWindowStoresItsNormalBoundsAndComesBackMaximised) {
    test::ShellHarness shell;
    shell.storePlacement("3000", "2000", "8000", "7000");
    shell::MainWindow& window = shell.open();
    window.showMaximized();
    const QRect screen = window.screen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().size() == screen.size(); }));
    EXPECT_TRUE(window.close());
    // The normal bounds, to the pixel.
    expectStored(shell, "3000", "1995", "7995", "7005");
    EXPECT_EQ(shell.stored("MainMaximized"), QLatin1String("1"));

    // The first window is closed by now. A second harness expects no loaded window, and it is
    // given the stored settings as the next start reads them.
    test::ShellHarness next;
    next.fakes.settings.values = shell.fakes.settings.values;
    shell::MainWindow& again = next.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.frameGeometry().size() == screen.size(); }));
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    again.showNormal();
    // Restoring gives back the normal frame from the stored bounds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.frameGeometry() == QRect(200, 133, 533, 467); }));
    EXPECT_TRUE(again.close());
    // Closed from the normal state, the flag is stored as "0" and the same bounds are written
    // again.
    EXPECT_EQ(next.stored("MainMaximized"), QLatin1String("0"));
    expectStored(next, "3000", "1995", "7995", "7005");
}

// Records which windows are still loaded when the main window stores its placement.
class SettingsAtShutdown : public test::FakeSettings {
public:
    // Holds the forms that were loaded at the first saveSetting call only. Later saves leave it as
    // it is and are still recorded by FakeSettings.
    std::vector<forms::Form*> loadedAtFirstSave;
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override {
        if (loadedAtFirstSave.empty())
            loadedAtFirstSave = forms::Form::loadedForms();
        FakeSettings::saveSetting(application, section, key, value);
    }
};

TEST(Shutdown, OtherWindowsAreUnloadedBeforeTheMainWindow) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        test::ShellHarness shell;
        SettingsAtShutdown settings;
        // The services are built with this settings object in place of fakes.settings so that its
        // override sees every save. For the same reason, the window is made here rather than
        // through open().
        forms::Services services{shell.fakes.messages, shell.fakes.filePicker, settings, shell.fakes.shell};
        shell.window = std::make_unique<shell::MainWindow>(services);
        shell.window->showForm();
        shell::AboutBox about(*shell.window, services);
        about.showForm();
        ASSERT_EQ(forms::Form::loadedForms().size(), 2u);

        ending.end(shell);

        EXPECT_FALSE(about.isLoaded());
        EXPECT_FALSE(shell.window->isLoaded());
        EXPECT_TRUE(forms::Form::loadedForms().empty());
        // At the first save only the main window was still loaded, so the about box was unloaded
        // before any placement was stored.
        EXPECT_EQ(settings.loadedAtFirstSave, std::vector<forms::Form*>{shell.window.get()});
        // The settings object started empty, so these are all the values the ending writes.
        EXPECT_EQ(settings.values.size(), 5);
    }
}

// The commands that replace or close the current unit.
struct Command {
    const char* name;
    std::function<void(test::ShellHarness&)> run;
    // Reports whether the command did its work, judged by what it leaves behind: the title, the
    // first value, or whether the window is still loaded.
    std::function<bool(test::ShellHarness&)> wentOn; // whether the command did its work
};

const QString kTank = QStringLiteral("tank.fbi");

const Command kCommands[] = {
    {"Open",
     [](test::ShellHarness& shell) {
         // The file picker answers with the queued choice, so tank.fbi is queued before Open asks
         // for a file.
         shell.fakes.filePicker.choices.push_back(shell.work.file(kTank));
         shell.choose("mnuFileOpen");
     },
     [](test::ShellHarness& shell) { return shell.window->editor().document().location().title() == kTank; }},
    {"New Advanced", [](test::ShellHarness& shell) { shell.choose("mnuNewAdvanced"); },
     [](test::ShellHarness& shell) {
         return shell.window->editor().document().location().title() == QStringLiteral("MyAdvUnit.fbi");
     }},
    {"New Land", [](test::ShellHarness& shell) { shell.choose("mnuNewLand"); },
     [](test::ShellHarness& shell) {
         // The edited unit already has the land-template title, so New Land is judged by the first
         // value returning from newtankx to newtank.
         return shell.window->editor().rows().valueBox(0).text() == QStringLiteral("newtank");
     }},
    {"New Sea", [](test::ShellHarness& shell) { shell.choose("mnuNewSea"); },
     [](test::ShellHarness& shell) {
         return shell.window->editor().document().location().title() == QStringLiteral("sea unit.fbi");
     }},
    {"New Air", [](test::ShellHarness& shell) { shell.choose("mnuNewAir"); },
     [](test::ShellHarness& shell) {
         return shell.window->editor().document().location().title() == QStringLiteral("air unit.fbi");
     }},
    {"Exit", [](test::ShellHarness& shell) { shell.choose("mnuFileExit"); },
     [](test::ShellHarness& shell) { return !shell.window->isLoaded(); }},
    {"close request", [](test::ShellHarness& shell) { shell.window->close(); },
     [](test::ShellHarness& shell) { return !shell.window->isLoaded(); }},
};

// A land unit from the template, its name edited by the user.
void openEditedLandUnit(test::ShellHarness& shell) {
    // Copies tank.fbi for Open, makes a land unit and types "x" at the end of its first value. The
    // document then counts as changed.
    shell.seedShippedData();
    shell.work.copyFrom(test::testData(QStringLiteral("tank-crlf.fbi")), kTank);
    shell.openActive();
    shell.choose("mnuNewLand");
    ASSERT_EQ(shell.window->editor().rows().valueBox(0).text(), QStringLiteral("newtank"));
    test::ShellHarness::typeInto(shell.window->editor().rows().valueBox(0), QStringLiteral("x"));
    ASSERT_EQ(shell.window->editor().rows().valueBox(0).text(), QStringLiteral("newtankx"));
}

TEST(UnsavedEdits, EveryCommandAsksAndFollowsTheAnswer) {
    enum class Reply { Yes, YesButSaveFails, No, Cancel };
    const struct {
        const char* name;
        Reply reply;
    } replies[] = {{"Yes", Reply::Yes},
                   {"Yes, save fails", Reply::YesButSaveFails},
                   {"No", Reply::No},
                   {"Cancel", Reply::Cancel}};
    // The name the new land unit is saved under when the answer is Yes.
    const QString saved = QStringLiteral("land unit.fbi");

    for (const Command& command : kCommands) {
        for (const auto& reply : replies) {
            SCOPED_TRACE(::testing::Message() << command.name << ", " << reply.name);
            test::ShellHarness shell;
            openEditedLandUnit(shell);
            if (reply.reply == Reply::YesButSaveFails) {
                // A folder taking the file's name makes the save fail.
                ASSERT_TRUE(QDir(shell.work.path()).mkdir(saved)); // nothing can be written under that name
            }
            // The answer is queued before the command asks. A failing save still answers Yes; only
            // the save behind it differs.
            shell.fakes.messages.answers.push_back(reply.reply == Reply::No       ? forms::Answer::No
                                                   : reply.reply == Reply::Cancel ? forms::Answer::Cancel
                                                                                  : forms::Answer::Yes);

            command.run(shell);

            // Each command asks exactly one question, and the first shown message, that question,
            // carries the title Nirb.
            EXPECT_EQ(shell.fakes.messages.questions,
                      std::vector<QString>{QStringLiteral("Save changes to land unit.fbi?")});
            EXPECT_EQ(shell.fakes.messages.shown.at(0).title, QStringLiteral("Nirb"));
            // Yes and No let the command go on. Cancel and a failed save stop it.
            const bool goesOn = reply.reply == Reply::Yes || reply.reply == Reply::No;
            EXPECT_EQ(command.wentOn(shell), goesOn);
            if (reply.reply == Reply::Yes) {
                EXPECT_TRUE(shell.work.read(saved).contains("\tUnitName=newtankx;\r\n"));
            } else if (reply.reply == Reply::YesButSaveFails) {
                // When the save fails, the second message is the save error, after the question.
                ASSERT_EQ(shell.fakes.messages.shown.size(), 2u);
                EXPECT_TRUE(shell.fakes.messages.shown[1].text.startsWith(
                    QStringLiteral("Error saving unit file: ")));
            } else {
                EXPECT_FALSE(QFile::exists(shell.work.file(saved))) << "nothing is saved";
            }
            // A stopped command leaves the edit and the changed state in place and asks the picker
            // for nothing. It also writes no placement, which is stored only when the window
            // closes.
            if (!goesOn) {
                EXPECT_TRUE(shell.window->isLoaded());
                EXPECT_EQ(shell.window->editor().rows().valueBox(0).text(), QStringLiteral("newtankx"))
                    << "the edit is kept";
                EXPECT_TRUE(shell.window->editor().document().isChanged());
                EXPECT_TRUE(shell.fakes.filePicker.requests.empty()) << "Open asks for no file";
                EXPECT_TRUE(shell.stored("MainWidth").isEmpty()) << "the window did not close";
            }
        }
    }
}

TEST(UnsavedEdits, UnchangedOrSavedUnitIsNeverAskedAbout) {
    for (const Command& command : kCommands) {
        for (const bool editedAndSaved : {false, true}) {
            SCOPED_TRACE(::testing::Message() << command.name << (editedAndSaved ? " after saving" : ""));
            test::ShellHarness shell;
            shell.seedShippedData();
            shell.work.copyFrom(test::testData(QStringLiteral("tank-crlf.fbi")), kTank);
            shell.openActive();
            shell.choose("mnuNewLand");
            if (editedAndSaved) {
                // Typing "2" in the second value box and saving writes land unit.fbi. After that,
                // the commands must go on without a question, as they do for an unedited unit.
                test::ShellHarness::typeInto(shell.window->editor().rows().valueBox(1), QStringLiteral("2"));
                shell.choose("mnuFileSave");
                ASSERT_TRUE(QFile::exists(shell.work.file(QStringLiteral("land unit.fbi"))));
            }
            command.run(shell);
            EXPECT_TRUE(shell.fakes.messages.questions.empty());
            EXPECT_TRUE(command.wentOn(shell));
        }
    }
}

TEST(UnsavedEdits, TypingInAChoiceBoxCountsAsAnEdit) {
    test::ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.openActive();
    shell.choose("mnuNewLand");
    const int row = shell.rowOf(QStringLiteral("ExplodeAs"));
    ASSERT_GE(row, 0);
    // The row record holds the index of its choice box, and a negative index would mean the row
    // has none.
    const int box = window.editor().rows().record(row).choiceBox;
    ASSERT_GE(box, 0);
    test::ShellHarness::typeInto(window.editor().rows().choiceBox(box), QStringLiteral("2"));
    // Typing "2" at the end turns BIG_UNITEX into BIG_UNITEX2. This typed text must mark the unit
    // as changed, just as an edit in a value box does.
    ASSERT_EQ(window.editor().rows().choiceBox(box).text(), QStringLiteral("BIG_UNITEX2"));

    // With Cancel queued, Exit asks once and stops, so the window stays loaded.
    shell.fakes.messages.answers.push_back(forms::Answer::Cancel);
    shell.choose("mnuFileExit");
    EXPECT_EQ(shell.fakes.messages.questions.size(), 1u);
    EXPECT_TRUE(window.isLoaded());
}

} // namespace
