// The menu bar of the main window, its shortcut keys, and Open and Save As with the common file dialog.
#include "shell_harness.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

struct Entry {
    const char* name;
    const char* caption; // "-" for a separator
    QKeySequence shortcut;
    bool shown;
};

void expectEntries(const QMenu& menu, const std::vector<Entry>& expected) {
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), qsizetype(expected.size())) << menu.objectName().toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Entry& entry = expected[i];
        const QAction& action = *actions[qsizetype(i)];
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(action.objectName(), QLatin1String(entry.name));
        if (QLatin1String(entry.caption) == QLatin1String("-"))
            EXPECT_TRUE(action.isSeparator());
        else
            EXPECT_EQ(action.text(), QLatin1String(entry.caption));
        EXPECT_EQ(action.shortcut(), entry.shortcut);
        EXPECT_EQ(action.isVisible(), entry.shown);
        // Qt counts a hidden action as disabled; the never shown separator is no command.
        EXPECT_EQ(action.isEnabled(), entry.shown);
        EXPECT_FALSE(action.isCheckable());
    }
}

TEST(Menus, FileEditAndHelpMenus) {
    test::ShellHarness shell;
    shell::MainWindow& window = shell.open();

    const QList<QAction*> bar = window.menuBar()->actions();
    ASSERT_EQ(bar.size(), 5);
    EXPECT_EQ(bar[0]->objectName(), QStringLiteral("mnuFile"));
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(bar[1]->objectName(), QStringLiteral("mnuEdit"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(bar[2]->objectName(), QStringLiteral("mnuWeapon"));
    EXPECT_EQ(bar[2]->text(), QStringLiteral("&Weapon"));
    EXPECT_EQ(bar[3]->objectName(), QStringLiteral("mnuView"));
    EXPECT_EQ(bar[3]->text(), QStringLiteral("&View"));
    EXPECT_EQ(bar[4]->objectName(), QStringLiteral("mnuHelp"));
    EXPECT_EQ(bar[4]->text(), QStringLiteral("&Help"));
    for (const QAction* menu : bar)
        ASSERT_NE(menu->menu(), nullptr);

    const QMenu& file = *bar[0]->menu();
    expectEntries(file,
                  {
                      {"mnuFileNew", "&New", {}, true},
                      {"mnuFileOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), true},
                      {"mnuFileOpenFolder", "Open &Folder...", {}, true},
                      {"mnuFileBar1", "-", {}, true},
                      {"mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), true},
                      {"mnuFileSaveAs", "Save &As...", {}, true},
                      {"mnuFileSaveAll", "Save A&ll", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), true},
                      {"mnuFileBar6", "-", {}, false},
                      {"mnuFileExit", "E&xit", {}, true},
                  });
    ASSERT_NE(file.actions()[0]->menu(), nullptr);
    expectEntries(*file.actions()[0]->menu(),
                  {
                      {"mnuNewAdvanced", "&Advanced", QKeySequence(Qt::Key_F6), true},
                      {"mnuNewLand", "&Land", QKeySequence(Qt::Key_F7), true},
                      {"mnuNewSea", "&Sea", QKeySequence(Qt::Key_F8), true},
                      {"mnuNewAir", "&Air", QKeySequence(Qt::Key_F9), true},
                  });
    expectEntries(*bar[3]->menu(),
                  {{"mnuViewFieldTable", "Field &Table", QKeySequence(Qt::CTRL | Qt::Key_T), true},
                   {"mnuViewCompareUnits", "Co&mpare Units", QKeySequence(Qt::CTRL | Qt::Key_D), true},
                   {"mnuViewChart", "&Chart", QKeySequence(Qt::CTRL | Qt::Key_G), true}});
    expectEntries(*bar[4]->menu(), {{"mnuHelpAbout", "&About NIRB ...", {}, true}});

    // Undo and Redo are there but disabled while there is nothing to undo or redo, and the problem
    // commands while there is no problem to go to; Add Field and Remove Field do nothing before a unit is
    // open.
    const QList<QAction*> edit = bar[1]->menu()->actions();
    ASSERT_EQ(edit.size(), 13);
    const struct {
        const char* name;
        const char* caption;
        QList<QKeySequence> shortcuts;
        bool enabled;
    } entries[] = {
        {"mnuEditUndo", "&Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, false},
        {"mnuEditRedo",
         "&Redo",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         false},
        {"mnuEditBar1", "", {}, true},
        {"mnuEditAddField", "&Add Field...", {QKeySequence(Qt::Key_Insert)}, true},
        {"mnuEditRemoveField", "Re&move Field", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)}, true},
        {"mnuEditBar2", "", {}, true},
        {"mnuEditFind", "&Find...", {QKeySequence(Qt::CTRL | Qt::Key_F)}, true},
        {"mnuEditFindNext", "Find &Next", {QKeySequence(Qt::Key_F3)}, true},
        {"mnuEditFindPrevious", "Find &Previous", {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, true},
        {"mnuEditFindInMod", "Find in &Mod...", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, true},
        {"mnuEditBar3", "", {}, true},
        {"mnuEditNextProblem", "Ne&xt Problem", {QKeySequence(Qt::CTRL | Qt::Key_Period)}, false},
        {"mnuEditPreviousProblem", "Pre&vious Problem", {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, false},
    };
    for (qsizetype i = 0; i < edit.size(); ++i) {
        const auto& entry = entries[i];
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(edit[i]->objectName(), QLatin1String(entry.name));
        EXPECT_EQ(edit[i]->isSeparator(), i == 2 || i == 5 || i == 10);
        EXPECT_EQ(edit[i]->text(), QLatin1String(entry.caption));
        EXPECT_EQ(edit[i]->shortcuts(), entry.shortcuts);
        EXPECT_EQ(edit[i]->isEnabled(), entry.enabled);
        EXPECT_TRUE(edit[i]->isVisible());
    }
}

TEST(Menus, NothingIsDisabledOrHiddenOnceAUnitIsOpenOrSaved) {
    test::ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.open();
    shell.choose("mnuNewLand");
    shell.choose("mnuFileSave");
    ASSERT_TRUE(QFile::exists(shell.work.file(QStringLiteral("land unit.fbi"))));
    for (const QAction* action : window.findChildren<QAction*>()) {
        // Undo and Redo follow the history, the problem commands the unit's problems; the rest of the
        // Edit menu is always there.
        // The Weapon menu's block commands follow whether a weapon file is open, Back whether there is a
        // way back.
        if (action->objectName().isEmpty() ||
            QStringList{"mnuEditUndo", "mnuEditRedo", "mnuEditNextProblem", "mnuEditPreviousProblem",
                        "mnuWeaponDuplicate", "mnuWeaponRemove", "mnuWeaponBack"}
                .contains(action->objectName()))
            continue;
        SCOPED_TRACE(action->objectName().toStdString());
        const bool shown = action->objectName() != QStringLiteral("mnuFileBar6");
        EXPECT_EQ(action->isVisible(), shown);
        EXPECT_EQ(action->isEnabled(), shown);
    }
}

// The Weapon menu: its commands on a weapon file are greyed out while a unit is open; Go to Definition (F12)
// from a unit's weapon row opens its weapon, and Back (Alt+Left) returns.
TEST(Menus, TheWeaponMenuFollowsTheOpenFile) {
    test::ShellHarness shell;
    shell.seedShippedData();
    QDir(shell.work.path()).mkpath(QStringLiteral("mod/units"));
    QDir(shell.work.path()).mkpath(QStringLiteral("mod/weapons"));
    shell.work.write(QStringLiteral("mod/units/tank.fbi"),
                     "[UNITINFO]\n{\n\tName=Tank;\n\tWeapon1=GUN;\n}\n");
    shell.work.write(QStringLiteral("mod/weapons/guns.tdf"), "[GUN]\n{\n\trange=300;\n}\n");
    shell::MainWindow& window = shell.openActive();
    const QMenu* menu = window.menuBar()->actions()[2]->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 8);
    const struct {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    } expected[] = {
        {"mnuWeaponDuplicate", "&Duplicate Weapon...", {}},
        {"mnuWeaponRemove", "&Remove Weapon", {}},
        {"mnuWeaponBar1", "", {}},
        {"mnuWeaponGoToDefinition", "&Go to Definition", QKeySequence(Qt::Key_F12)},
        {"mnuWeaponBack", "&Back", QKeySequence(Qt::ALT | Qt::Key_Left)},
        {"mnuWeaponBar2", "", {}},
        {"mnuWeaponFindUses", "Find &Uses", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
        {"mnuWeaponRename", "Re&name Weapon...", QKeySequence(Qt::Key_F2)},
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i]->objectName(), QLatin1String(expected[i].name));
        EXPECT_EQ(entries[i]->text(), QLatin1String(expected[i].caption));
        EXPECT_EQ(entries[i]->shortcut(), expected[i].shortcut);
    }
    const auto enabled = [&] {
        return QList<bool>{entries[0]->isEnabled(), entries[1]->isEnabled(), entries[4]->isEnabled()};
    };
    EXPECT_EQ(enabled(), QList<bool>({false, false, false}));

    window.editor().openFile(shell.work.file(QStringLiteral("mod/units/tank.fbi")));
    window.editor().rows().valueBox(1).setFocus();
    window.editor().navigator().goToRow(1, false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(window.editor().currentWeaponName(), QStringLiteral("GUN"));
    EXPECT_EQ(enabled(), QList<bool>({true, true, true}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window.editor().document().location().title(), QStringLiteral("tank.fbi"));
    EXPECT_EQ(window.editor().navigator().currentRow(), 1);
    EXPECT_EQ(enabled(), QList<bool>({false, false, false}));
    EXPECT_TRUE(shell.fakes.messages.shown.empty());
}

// The shortcut keys work wherever the focus is in the window, also in a row's edit box.
TEST(Menus, ShortcutKeysRunTheirCommandsFromAnEditBox) {
    struct Case {
        QKeyCombination key;
        const char* title;
    };
    const Case cases[] = {
        {QKeyCombination(Qt::Key_F6), "MyAdvUnit.fbi"},
        {QKeyCombination(Qt::Key_F9), "air unit.fbi"},
        {QKeyCombination(Qt::Key_F7), "land unit.fbi"},
    };
    test::ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.openActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(window.editor().document().location().title(), QLatin1String(c.title));
        EXPECT_GT(window.editor().rows().rowCount(), 0);
        window.editor().rows().valueBox(0).setFocus();
        ASSERT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(0).widget());
    }

    // Ctrl+S saves, Ctrl+O asks for a file to open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(shell.work.file(QStringLiteral("land unit.fbi"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(shell.fakes.filePicker.requests.size(), 1u);
    EXPECT_FALSE(shell.fakes.filePicker.requests[0].save);
}

class FileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        shell.seedShippedData();
        shell.work.copyFrom(test::testData(QStringLiteral("tank-crlf.fbi")), QStringLiteral("tank.fbi"));
        shell.openActive();
    }
    shell::MainWindow& window() { return *shell.window; }
    const std::vector<forms::FilePickRequest>& requests() const { return shell.fakes.filePicker.requests; }
    void willChoose(const QString& path) { shell.fakes.filePicker.choices.push_back(path); }

    test::ShellHarness shell;
};

TEST_F(FileDialog, OpenReadsTheChosenFileUnderItsName) {
    const QString path = shell.work.file(QStringLiteral("tank.fbi"));
    willChoose(path);
    shell.choose("mnuFileOpen");

    ASSERT_EQ(requests().size(), 1u);
    EXPECT_FALSE(requests()[0].save);
    EXPECT_EQ(requests()[0].filter, QStringLiteral("Unit and weapon files (*.fbi *.tdf)|*.fbi;*.tdf"));
    EXPECT_EQ(requests()[0].flags, 4100);
    EXPECT_EQ(window().editor().document().location().path(), path);
    EXPECT_EQ(window().editor().document().location().title(), QStringLiteral("tank.fbi"));
    EXPECT_EQ(window().caption(), QStringLiteral("NIRB (Unit Field Editor)     tank.fbi"));
    EXPECT_EQ(window().editor().rows().rowCount(), 19);
    EXPECT_EQ(window().editor().rows().valueBox(0).text(), QStringLiteral("ruthless"));
}

TEST_F(FileDialog, CancelledOpenChangesNothing) {
    shell.choose("mnuNewSea");
    const int rowCount = window().editor().rows().rowCount();
    const QString caption = window().caption();
    const QString path = window().editor().document().location().path();

    willChoose(QString());
    shell.choose("mnuFileOpen");

    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(window().editor().rows().rowCount(), rowCount);
    EXPECT_EQ(window().caption(), caption);
    EXPECT_EQ(window().editor().document().location().path(), path);
    EXPECT_EQ(window().editor().document().location().title(), QStringLiteral("sea unit.fbi"));
    EXPECT_TRUE(shell.fakes.messages.shown.empty());
}

TEST_F(FileDialog, SaveAsWritesUnderTheTypedNameWithFbiAddedAndTheCaptionNamesIt) {
    shell.choose("mnuNewLand");
    willChoose(shell.work.file(QStringLiteral("scout")));
    shell.choose("mnuFileSaveAs");

    ASSERT_EQ(requests().size(), 1u);
    EXPECT_TRUE(requests()[0].save);
    EXPECT_EQ(requests()[0].startFile, shell.work.file(QStringLiteral("land unit.fbi")))
        << "the unit's own save name in its own folder";
    EXPECT_EQ(requests()[0].filter, QStringLiteral("fbi Files (*.fbi)|*.fbi"));
    EXPECT_EQ(requests()[0].flags, 6);
    const QString saved = shell.work.file(QStringLiteral("scout.fbi"));
    EXPECT_EQ(window().editor().document().location().path(), saved);
    EXPECT_EQ(shell.work.read(QStringLiteral("scout.fbi")), shell.work.read(QStringLiteral("land unit.cfg")));
    EXPECT_FALSE(QFile::exists(shell.work.file(QStringLiteral("scout"))));
    EXPECT_EQ(window().caption(), QStringLiteral("NIRB (Unit Field Editor)     scout.fbi"));
    EXPECT_EQ(window().editor().document().location().title(), QStringLiteral("scout.fbi"));
    EXPECT_TRUE(shell.fakes.messages.shown.empty());

    // Save now writes to the chosen name, and the next Save As proposes it.
    test::ShellHarness::typeInto(window().editor().rows().valueBox(0), QStringLiteral("2"));
    shell.choose("mnuFileSave");
    willChoose(QString());
    shell.choose("mnuFileSaveAs");
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].startFile, saved);
    EXPECT_TRUE(shell.work.read(QStringLiteral("scout.fbi")).contains("\tUnitName=newtank2;\r\n"));
    EXPECT_FALSE(QFile::exists(shell.work.file(QStringLiteral("land unit.fbi"))));
}

TEST_F(FileDialog, CancelledSaveAsWritesNothing) {
    shell.choose("mnuNewAir");
    willChoose(QString());
    shell.choose("mnuFileSaveAs");
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(window().editor().document().location().path(), QStringLiteral("air unit.cfg"));
    EXPECT_EQ(QDir(shell.work.path()).entryList({QStringLiteral("*.fbi")}),
              QStringList{QStringLiteral("tank.fbi")});
}

TEST_F(FileDialog, FailedSaveAsIsReported) {
    shell.choose("mnuNewLand");
    willChoose(shell.work.file(QStringLiteral("no such folder/scout.fbi")));
    shell.choose("mnuFileSaveAs");
    ASSERT_EQ(shell.fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(shell.fakes.messages.shown[0].text.startsWith(QStringLiteral("Error saving unit file: ")))
        << shell.fakes.messages.shown[0].text.toStdString();
    EXPECT_EQ(shell.fakes.messages.shown[0].title, QStringLiteral("Nirb"));
}

// Open and Save As share one dialog, which starts each time where the last confirmed use left it, and
// keeps the filter and flags the last command set.
TEST_F(FileDialog, OneDialogKeepsItsStateBetweenUses) {
    const QString tank = shell.work.file(QStringLiteral("tank.fbi"));
    const QString copy = shell.work.file(QStringLiteral("copy.fbi"));
    willChoose(tank);
    shell.choose("mnuFileOpen");
    willChoose(copy);
    shell.choose("mnuFileSaveAs");
    EXPECT_EQ(window().editor().fileCommands().fileDialog().flags, 6);
    willChoose(QString());
    shell.choose("mnuFileOpen");
    EXPECT_EQ(window().editor().fileCommands().fileDialog().flags, 4100);
    EXPECT_EQ(window().editor().fileCommands().fileDialog().filter,
              QStringLiteral("Unit and weapon files (*.fbi *.tdf)|*.fbi;*.tdf"));
    willChoose(QString());
    shell.choose("mnuFileSaveAs");

    ASSERT_EQ(requests().size(), 4u);
    EXPECT_TRUE(requests()[0].startFile.isEmpty());
    EXPECT_EQ(requests()[1].startFile, tank);
    EXPECT_EQ(requests()[2].startFile, copy);
    EXPECT_EQ(requests()[3].startFile, copy) << "the unit's own file since it was saved there";
    EXPECT_EQ(window().editor().document().location().title(), QStringLiteral("copy.fbi"));
}

} // namespace
