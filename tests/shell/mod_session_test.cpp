// A mod's folder opened in the main window: the unit list beside the rows, a unit opened from it, the field
// table, and the folder kept for the next start.
#include "editor/editor_window.h"
#include "editor/field_table.h"
#include "editor/field_table_model.h"
#include "editor/mod_panel.h"
#include "shell_harness.h"

#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// The fixture mod copied into the working folder.
QString copyFixtureMod(const test::TempWorkDir& work) {
    const QString source = test::testData(QStringLiteral("table-mod"));
    const QString target = work.file(QStringLiteral("mod"));
    EXPECT_TRUE(test::copyTree(source, target));
    return target;
}

bool waitForUnits(const editor::ModPanel& panel) {
    return QTest::qWaitFor([&] { return !panel.isReading() && panel.units() != nullptr; }, 10000);
}

TEST(ModSession, WithoutAFolderTheWindowHasNoPanelAndTheRowsTheWholeWidth) {
    test::ShellHarness shell;
    shell::MainWindow& window = shell.open();
    EXPECT_EQ(window.mod().panel(), nullptr);
    EXPECT_EQ(window.clientArea()->geometry().left(), 0);
    EXPECT_EQ(window.clientArea()->width(), window.width());
}

TEST(ModSession, OpenFolderListsTheUnitsBesideTheRowsAndOpensOneOnReturn) {
    test::ShellHarness shell;
    shell.seedShippedData();
    const QString mod = copyFixtureMod(shell.work);
    shell::MainWindow& window = shell.open();
    const float innerWidthBefore = window.innerWidth();
    shell.fakes.filePicker.choices.push_back(mod);
    shell.choose("mnuFileOpenFolder");

    ASSERT_EQ(shell.fakes.filePicker.requests.size(), 1u);
    EXPECT_TRUE(shell.fakes.filePicker.requests.back().folder);
    editor::ModPanel* panel = window.mod().panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitForUnits(*panel));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->units()->units.size(), 4u);
    // The panel stands left of the rows, and the rows keep their width where the screen has room.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.clientArea()->geometry().left() == panel->width(); }));
    EXPECT_EQ(window.innerWidth(), innerWidthBefore);
    EXPECT_EQ(shell.stored("ModFolder"), QFileInfo(mod).absoluteFilePath());

    // Return on a unit of the list opens it in the editor, and the list follows the open unit.
    const QString tank = QFileInfo(mod + QStringLiteral("/units/armtank.fbi")).absoluteFilePath();
    panel->selectUnit(tank);
    ASSERT_EQ(panel->selectedUnit(), tank);
    panel->list()->setFocus();
    QTest::keyClick(panel->list(), Qt::Key_Return);
    EXPECT_EQ(window.editor().document().location().path(), tank);
    EXPECT_GT(window.editor().rows().rowCount(), 1);
    EXPECT_EQ(panel->selectedUnit(), tank);

    // Closing the panel gives the rows the whole window again.
    panel->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.clientArea()->geometry().left() == 0; }));
}

TEST(ModSession, TheFolderOfTheLastRunIsOpenedAgainAndAFolderThatIsGoneIsNot) {
    for (const bool stillThere : {true, false}) {
        SCOPED_TRACE(stillThere ? "still there" : "gone");
        test::ShellHarness shell;
        shell.seedShippedData();
        const QString mod = copyFixtureMod(shell.work);
        shell.fakes.settings.values.insert(QStringLiteral("Nirb/Settings/ModFolder"),
                                           stillThere ? mod : mod + QStringLiteral("-gone"));
        shell::MainWindow& window = shell.open();
        if (stillThere) {
            ASSERT_NE(window.mod().panel(), nullptr);
            EXPECT_TRUE(waitForUnits(*window.mod().panel()));
        } else {
            EXPECT_EQ(window.mod().panel(), nullptr);
        }
        EXPECT_TRUE(shell.fakes.messages.shown.empty());
    }
}

TEST(ModSession, FieldTableShowsTheModAndItsUnsavedEditsAreAskedAboutOnExit) {
    test::ShellHarness shell;
    shell.seedShippedData();
    const QString mod = copyFixtureMod(shell.work);
    shell::MainWindow& window = shell.open();

    // Without a mod there is nothing to show: the user is told what to do.
    shell.choose("mnuViewFieldTable");
    EXPECT_EQ(window.mod().fieldTable(), nullptr);
    ASSERT_EQ(shell.fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(shell.fakes.messages.shown.back().text.contains(QLatin1String("Open Folder")));

    window.mod().openFolder(mod);
    ASSERT_TRUE(waitForUnits(*window.mod().panel()));
    EXPECT_EQ(shell.action("mnuViewFieldTable").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    shell.choose("mnuViewFieldTable");
    editor::FieldTable* table = window.mod().fieldTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->model()->rowCount(), 4);
    ASSERT_TRUE(table->addColumn(QStringLiteral("BuildTime")));
    const QByteArray tankBefore = shell.work.read(QStringLiteral("mod/units/armtank.fbi"));
    table->view()->selectColumn(table->model()->columnCount() - 1);
    table->setSelectedCells(QStringLiteral("777"));
    ASSERT_TRUE(table->hasUnsavedChanges());

    // Cancel keeps the window; No lets the edits go, and no file was written.
    shell.fakes.messages.answers.push_back(forms::Answer::Cancel);
    shell.choose("mnuFileExit");
    EXPECT_TRUE(window.isLoaded());
    shell.fakes.messages.answers.push_back(forms::Answer::No);
    shell.choose("mnuFileExit");
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(shell.work.read(QStringLiteral("mod/units/armtank.fbi")), tankBefore);
}

// Right-clicks row k's label as a user does (the menu that opens is closed at once) and gives back the
// Show in Field Table entry as the menu left it.
QAction* showInTableEntry(shell::MainWindow& window, int k) {
    const bool inView = window.editor().rows().label(k).widget() != nullptr;
    test::rightClickRow(window.editor(), k);
    if (!inView)
        return nullptr;
    EXPECT_EQ(window.editor().navigator().currentRow(), k) << "the row clicked is the one it acts on";
    return test::rowMenuEntry(window.editor(), "mnuRowShowInFieldTable");
}

TEST(ModSession, ShowInFieldTableOpensTheUnitsModWithTheRowsFieldAsAColumn) {
    test::ShellHarness shell;
    shell.seedShippedData();
    const QString mod = copyFixtureMod(shell.work);
    shell.work.copyFrom(mod + QStringLiteral("/units/armtank.fbi"), QStringLiteral("loose.fbi"));
    shell::MainWindow& window = shell.openActive();
    const auto open = [&](const QString& path) {
        return window.editor().document().loadUnitFile(path, QFileInfo(path).fileName());
    };

    // A unit of no mod, with no folder open: there is no table to show it in.
    ASSERT_TRUE(open(shell.work.file(QStringLiteral("loose.fbi"))));
    QAction* entry = showInTableEntry(window, shell.rowOf(QStringLiteral("BuildTime")));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(window.mod().panel(), nullptr);
    EXPECT_EQ(window.mod().fieldTable(), nullptr);

    // A unit of the mod, with no folder open: its mod is opened, and the table shows the row's field.
    ASSERT_TRUE(open(mod + QStringLiteral("/units/armtank.fbi")));
    entry = showInTableEntry(window, shell.rowOf(QStringLiteral("BuildTime")));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    ASSERT_NE(window.mod().panel(), nullptr);
    EXPECT_EQ(QFileInfo(window.mod().folder()), QFileInfo(mod));
    editor::FieldTable* table = window.mod().fieldTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    ASSERT_TRUE(waitForUnits(*window.mod().panel()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() == 4; }));
    EXPECT_EQ(table->model()->fields(), QStringList{QStringLiteral("BuildTime")});

    // With the mod open, another row of its unit adds its own column to the same table.
    test::activate(window);
    entry = showInTableEntry(window, shell.rowOf(QStringLiteral("MaxVelocity")));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(window.mod().fieldTable(), table);
    EXPECT_FALSE(window.mod().panel()->isReading()) << "the open mod is not read again";
    EXPECT_EQ(table->model()->fields(),
              QStringList({QStringLiteral("BuildTime"), QStringLiteral("MaxVelocity")}));

    // A unit outside the open mod and of no mod of its own: nothing to show.
    test::activate(window);
    ASSERT_TRUE(open(shell.work.file(QStringLiteral("loose.fbi"))));
    entry = showInTableEntry(window, shell.rowOf(QStringLiteral("BuildTime")));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
}

} // namespace
