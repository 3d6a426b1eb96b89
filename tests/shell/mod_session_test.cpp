// A mod's folder opened in the main window: the unit list beside the rows, a unit opened from it, the field
// table, and the folder kept for the next start.
#include "editor/editor_window.h"
#include "forms/twips.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_panel.h"
#include "mod/mod_units_model.h"
#include "mod/unit_filter_proxy.h"
#include "shell_harness.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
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

bool waitForUnits(const mod::ModPanel& panel) {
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
    mod::ModPanel* panel = window.mod().panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitForUnits(*panel));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->units()->units.size(), 4u);
    // The panel stands left of the rows; the window grows by it as far as the screen has room.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.clientArea()->geometry().left() == panel->width(); }));
    EXPECT_EQ(window.clientArea()->width(), window.width() - panel->width());
    EXPECT_GE(window.width() + 1, forms::twipsToPixels(innerWidthBefore)); // never narrower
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

TEST(ModSession, ThePanelFirstShowsItsColumnsAndResizesByDraggingItsEdge) {
    test::ShellHarness shell;
    shell.seedShippedData();
    const QString mod = copyFixtureMod(shell.work);
    shell::MainWindow& window = shell.openActive();
    window.mod().openFolder(mod);
    mod::ModPanel* panel = window.mod().panel();
    ASSERT_TRUE(waitForUnits(*panel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.clientArea()->geometry().left() == panel->width(); }));
    // Description and the problem count are in view, each as wide as its widest text.
    QTableView* list = panel->list();
    const QAbstractItemView& view = *list;
    int columnsBefore = 0;
    for (int column = 0; column < mod::ModUnitsModel::ProblemsColumn; ++column)
        columnsBefore += view.sizeHintForColumn(column);
    EXPECT_GE(list->columnViewportPosition(mod::ModUnitsModel::ProblemsColumn), columnsBefore);
    EXPECT_LE(list->columnViewportPosition(mod::ModUnitsModel::ProblemsColumn) +
                  view.sizeHintForColumn(mod::ModUnitsModel::ProblemsColumn),
              list->viewport()->width());

    auto* edge = window.findChild<QWidget*>(QStringLiteral("sidePanelHandle"));
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->isVisible());
    EXPECT_EQ(edge->geometry().right(), panel->geometry().right());
    const int before = panel->width();
    // As the mouse does: the edge follows it, so each place is on the screen, where the drag began.
    const QPointF origin = edge->mapToGlobal(QPointF(0, 20));
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF global = origin + QPointF(x, 0);
        QMouseEvent event(type, edge->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(edge, &event);
    };
    send(QEvent::MouseButtonPress, 2, Qt::LeftButton);
    send(QEvent::MouseMove, -18, Qt::LeftButton);
    EXPECT_EQ(panel->width(), std::max(before - 20, panel->minimumSizeHint().width()));
    send(QEvent::MouseButtonRelease, -38, Qt::NoButton);
    EXPECT_LT(panel->width(), before);
    EXPECT_EQ(panel->width(), std::max(before - 40, panel->minimumSizeHint().width()));
    EXPECT_EQ(window.clientArea()->geometry().left(), panel->width());
    EXPECT_EQ(edge->geometry().right(), panel->geometry().right());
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
    mod::FieldTable* table = window.mod().fieldTable();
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
    mod::FieldTable* table = window.mod().fieldTable();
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

// The mod open in the window with its field table showing BuildTime.
struct ModWithTable {
    test::ShellHarness shell;
    QString mod;
    shell::MainWindow* window = nullptr;
    mod::FieldTable* table = nullptr;

    ModWithTable() {
        shell.seedShippedData();
        mod = copyFixtureMod(shell.work);
        window = &shell.openActive();
        window->mod().openFolder(mod);
        EXPECT_TRUE(waitForUnits(*window->mod().panel()));
        window->mod().showFieldTable(QStringLiteral("BuildTime"));
        table = window->mod().fieldTable();
    }
    mod::ModPanel& panel() { return *window->mod().panel(); }
    mod::FieldTableModel& model() { return *table->model(); }
    QString path(const char* relative) {
        return QFileInfo(mod + QLatin1Char('/') + relative).absoluteFilePath();
    }
    int row(const char* relative) {
        for (int r = 0; r < model().rowCount(); ++r) {
            if (model().index(r, 0).data(mod::FieldTableModel::PathRole).toString() == path(relative))
                return r;
        }
        ADD_FAILURE() << relative;
        return 0;
    }
    QModelIndex cell(const char* relative, const QString& field) {
        return model().index(row(relative), model().columnOf(field));
    }
    void set(const char* relative, const QString& field, const QString& typed) {
        table->view()->selectionModel()->clearSelection();
        table->view()->selectionModel()->select(table->proxy()->mapFromSource(cell(relative, field)),
                                                QItemSelectionModel::Select);
        table->setSelectedCells(typed);
    }
    // The panel's text of a unit's column.
    QString listed(const char* relative, int column) {
        const auto* list = panel().list()->model();
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->index(r, 0).data(mod::ModUnitsModel::PathRole).toString() == path(relative))
                return list->index(r, column).data().toString();
        }
        return QStringLiteral("(not listed)");
    }
};

TEST(ModSession, SaveAllReadsOnlyTheFilesWrittenAndKeepsEditsHistorySortingAndSelection) {
    ModWithTable t;
    ASSERT_NE(t.table, nullptr);
    t.panel().list()->sortByColumn(mod::ModUnitsModel::FileColumn, Qt::DescendingOrder);
    t.panel().selectUnit(t.path("units/armlab.fbi"));
    const QStringList panelOrder = [&] {
        QStringList files;
        for (int r = 0; r < t.panel().list()->model()->rowCount(); ++r)
            files << t.panel().list()->model()->index(r, 0).data().toString();
        return files;
    }();

    t.set("units/armtank.fbi", QStringLiteral("BuildTime"), QStringLiteral("*2"));
    t.table->addColumn(QStringLiteral("Name"));
    t.set("units/armtank.fbi", QStringLiteral("Name"), QStringLiteral("Heavy Tank"));
    t.table->saveAll();
    EXPECT_FALSE(t.panel().isReading()) << "the mod is not read again as a whole";
    // The panel shows what the file holds now, at once.
    EXPECT_EQ(t.listed("units/armtank.fbi", mod::ModUnitsModel::NameColumn), QStringLiteral("Heavy Tank"));

    // An edit typed right after Save All is kept, whatever comes from the event loop.
    t.set("units/nested/CORSCOUT.FBI", QStringLiteral("BuildTime"), QStringLiteral("55"));
    QTest::qWait(200);
    EXPECT_EQ(t.cell("units/nested/CORSCOUT.FBI", QStringLiteral("BuildTime")).data().toString(), "55");
    EXPECT_TRUE(t.table->hasUnsavedChanges());
    EXPECT_EQ(t.model().undoStack()->count(), 3);

    // The panel kept its sorting and selection.
    EXPECT_EQ(t.panel().list()->horizontalHeader()->sortIndicatorSection(), mod::ModUnitsModel::FileColumn);
    EXPECT_EQ(t.panel().selectedUnit(), t.path("units/armlab.fbi"));
    QStringList order;
    for (int r = 0; r < t.panel().list()->model()->rowCount(); ++r)
        order << t.panel().list()->model()->index(r, 0).data().toString();
    EXPECT_EQ(order, panelOrder);

    // Undo back over Save All makes the written unit changed again, as in the unit editor.
    t.table->undoAction()->trigger(); // the scout's edit
    t.table->undoAction()->trigger(); // the name
    t.table->undoAction()->trigger(); // *2
    const QModelIndex tank = t.cell("units/armtank.fbi", QStringLiteral("BuildTime"));
    EXPECT_EQ(tank.data().toString(), QStringLiteral("100"));
    EXPECT_TRUE(tank.data(mod::FieldTableModel::ChangedRole).toBool());
    EXPECT_EQ(tank.data(Qt::ToolTipRole).toString(), QStringLiteral("Changed; saved value: 200"));
    t.table->saveAll();
    EXPECT_TRUE(t.shell.work.read(QStringLiteral("mod/units/armtank.fbi")).contains("\tBuildTime=100;\r\n"));
    EXPECT_FALSE(t.table->hasUnsavedChanges());
}

TEST(ModSession, ASaveInTheEditorUpdatesThePanelAndTheTableAtOnce) {
    ModWithTable t;
    ASSERT_NE(t.table, nullptr);
    shell::MainWindow& window = *t.window;
    ASSERT_TRUE(
        window.editor().document().loadUnitFile(t.path("units/armtank.fbi"), QStringLiteral("armtank")));
    const int buildTime = t.shell.rowOf(QStringLiteral("BuildTime"));
    ASSERT_GE(buildTime, 0);
    // "100x" is no number: a problem more in the panel's count.
    t.shell.typeInto(window.editor().rows().valueBox(buildTime), QStringLiteral("x"));
    ASSERT_TRUE(window.editor().document().saveUnitFile());
    EXPECT_EQ(t.cell("units/armtank.fbi", QStringLiteral("BuildTime")).data().toString(),
              QStringLiteral("100x"));
    EXPECT_EQ(t.listed("units/armtank.fbi", mod::ModUnitsModel::ProblemsColumn), QStringLiteral("1"));

    // Save All writes into the file as the editor left it: it is not "changed on disk".
    t.table->addColumn(QStringLiteral("MaxVelocity"));
    t.set("units/armtank.fbi", QStringLiteral("MaxVelocity"), QStringLiteral("*2"));
    t.table->saveAll();
    EXPECT_FALSE(t.table->hasUnsavedChanges());
    const QByteArray saved = t.shell.work.read(QStringLiteral("mod/units/armtank.fbi"));
    EXPECT_TRUE(saved.contains("\tBuildTime=100x;\r\n"));
    EXPECT_TRUE(saved.contains("\tMaxVelocity=3.00;\r\n"));

    // An unsaved cell of the table survives a save in the editor; one the save gave another value is named.
    t.set("units/armtank.fbi", QStringLiteral("MaxVelocity"), QStringLiteral("9"));
    t.set("units/armtank.fbi", QStringLiteral("BuildTime"), QStringLiteral("300"));
    const int maxVelocity = t.shell.rowOf(QStringLiteral("MaxVelocity"));
    test::activate(window); // the table took the focus
    t.shell.typeInto(window.editor().rows().valueBox(buildTime), QStringLiteral("1"));
    ASSERT_TRUE(window.editor().document().saveUnitFile());
    ASSERT_TRUE(t.shell.work.read(QStringLiteral("mod/units/armtank.fbi")).contains("\tBuildTime=100x1;\r\n"))
        << t.shell.work.read(QStringLiteral("mod/units/armtank.fbi")).toStdString();
    ASSERT_GE(maxVelocity, 0);
    const QModelIndex velocity = t.cell("units/armtank.fbi", QStringLiteral("MaxVelocity"));
    EXPECT_EQ(velocity.data().toString(), QStringLiteral("9"));
    EXPECT_TRUE(velocity.data(mod::FieldTableModel::ChangedRole).toBool());
    const QModelIndex work = t.cell("units/armtank.fbi", QStringLiteral("BuildTime"));
    EXPECT_EQ(work.data().toString(), QStringLiteral("300"));
    EXPECT_EQ(work.data(Qt::ToolTipRole).toString(), QStringLiteral("Changed; saved value: 100x1"));
    EXPECT_TRUE(t.table->statusText().contains(QLatin1String("armtank.fbi")));
    EXPECT_TRUE(t.table->statusText().contains(QLatin1String("BuildTime")));
    EXPECT_FALSE(t.table->statusText().contains(QLatin1String("MaxVelocity")));
}
