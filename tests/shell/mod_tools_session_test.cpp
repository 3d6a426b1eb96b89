// The tools over the open mod in the main window: units side by side, chosen in the panel, compared with
// Ctrl+D, edited and saved through the field table; Find in Mod (Ctrl+Shift+F).
#include "mod/compare_model.h"
#include "mod/compare_window.h"
#include "mod/field_table.h"
#include "mod/find_in_mod.h"
#include "mod/mod_panel.h"
#include "mod/mod_units_model.h"
#include "shell_harness.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// Every mod-tool test starts from this fixture. It seeds the shipped catalog and copies the
// table-mod tree into a "mod" folder of the working folder. It then opens the main window as the
// active window, so that shortcuts such as Ctrl+D reach it, and opens that folder in the mod
// tools.
struct OpenMod {
    test::ShellHarness shell;
    QString mod;
    shell::MainWindow* window = nullptr;

    OpenMod() {
        shell.seedShippedData();
        mod = shell.work.file(QStringLiteral("mod"));
        EXPECT_TRUE(test::copyTree(test::testData(QStringLiteral("table-mod")), mod));
        window = &shell.openActive();
        // The tree must be copied before this call, since openFolder reads whatever is in the
        // folder at that point.
        window->mod().openFolder(mod);
        // The panel reads the folder while events run. This polls until reading has stopped and a
        // units model exists, and counts as a failure after 10000 ms.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !panel().isReading() && panel().units() != nullptr; }, 10000));
    }
    mod::ModPanel& panel() { return *window->mod().panel(); }
    // Builds the absolute form of a path under the mod folder, which is the form that PathRole
    // data and selectedUnits hold, so that equality checks against them match.
    QString path(const char* relative) {
        return QFileInfo(mod + QLatin1Char('/') + relative).absoluteFilePath();
    }
    // Selects the listed units at the given paths, as Ctrl+click does.
    void selectInPanel(const QStringList& paths) {
        // Clearing the selection first leaves selected only the paths passed in. A path that no
        // row carries selects nothing and is not reported.
        QTableView& list = *panel().list();
        list.selectionModel()->clearSelection();
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex index = list.model()->index(row, 0);
            // Only column 0 is read for the path, and the whole row is then selected, as a
            // Ctrl+click on a row does.
            if (paths.contains(index.data(mod::ModUnitsModel::PathRole).toString()))
                list.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
};

TEST(CompareSession, CtrlDComparesTheUnitsSelectedInThePanel) {
    OpenMod t;
    const QString tank = t.path("units/armtank.fbi");
    const QString scout = t.path("units/nested/CORSCOUT.FBI");
    // The units are given scout first, yet selectedUnits reports tank first. Its order therefore
    // does not follow the order in which they were selected.
    t.selectInPanel({scout, tank});
    EXPECT_EQ(t.panel().selectedUnits(), (QStringList{tank, scout}));
    // Offered on the list's right-click too.
    const QList<QAction*> offered = t.panel().list()->actions();
    // The list carries exactly one action, so Compare Units is its only right-click entry.
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.front()->text(), QStringLiteral("Co&mpare Units"));

    // The key goes to the list with focus on it. Ctrl+D makes and shows the compare window, with
    // one column per selected unit, and the first column is headed by the first unit, armtank.fbi.
    t.panel().list()->setFocus();
    QTest::keyClick(t.panel().list(), Qt::Key_D, Qt::ControlModifier);
    mod::CompareWindow* compare = t.window->mod().compareWindow();
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isVisible());
    ASSERT_EQ(compare->model()->columnCount(), 2);
    EXPECT_EQ(compare->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("armtank.fbi"));
    EXPECT_TRUE(t.shell.fakes.messages.shown.empty());

    // An edit there is the field table's, saved by its Save All: the file gets one line changed and the
    // panel follows it.
    mod::CompareModel& model = *compare->model();
    // Rows of the compare model are fields and columns are units, so index(name, 0) is armtank's
    // Name cell. ASSERT_GE guards the -1 that indexOf gives when the field is missing.
    const int name = int(model.fields().indexOf(QStringLiteral("Name")));
    ASSERT_GE(name, 0);
    const QByteArray before = t.shell.work.read(QStringLiteral("mod/units/armtank.fbi"));
    // The edit lands in the field table, which then reports unsaved changes until its Save All is
    // triggered.
    ASSERT_TRUE(model.setData(model.index(name, 0), QStringLiteral("Heavy")));
    ASSERT_NE(t.window->mod().fieldTable(), nullptr);
    EXPECT_TRUE(t.window->mod().fieldTable()->hasUnsavedChanges());
    t.window->mod().fieldTable()->saveAllAction()->trigger();
    // The expected bytes are the file as it was with only the Name line replaced, its tab and CRLF
    // kept. Any other byte the save changed would fail the comparison.
    QByteArray expected = before;
    expected.replace("\tName=Tank;\r\n", "\tName=Heavy;\r\n");
    EXPECT_EQ(t.shell.work.read(QStringLiteral("mod/units/armtank.fbi")), expected);
    EXPECT_EQ(model.index(name, 0).data().toString(), QStringLiteral("Heavy"));
}

TEST(CompareSession, CtrlDFromTheFilterBoxComparesRatherThanDeletes) {
    OpenMod t;
    // The filter "arm" must still show both arm units, or selectInPanel would find no row for
    // them.
    t.panel().filterBox()->setText(QStringLiteral("arm"));
    t.selectInPanel({t.path("units/armtank.fbi"), t.path("units/armlab.fbi")});
    t.panel().filterBox()->setFocus();
    // The cursor is put at 0, so a delete of the next character would have turned the text into
    // "rm". Text still reading "arm" shows that Ctrl+D went to Compare instead.
    t.panel().filterBox()->setCursorPosition(0);
    QTest::keyClick(t.panel().filterBox(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(t.panel().filterBox()->text(), QStringLiteral("arm"));
    ASSERT_NE(t.window->mod().compareWindow(), nullptr);
    EXPECT_EQ(t.window->mod().compareWindow()->model()->columnCount(), 2);
}

// With one unit selected, the menu entry shows exactly one message with the count. No compare
// window is shown, whether none was made or it stayed hidden.
TEST(CompareSession, OneUnitIsNotEnoughAndSaysSo) {
    OpenMod t;
    t.selectInPanel({t.path("units/armtank.fbi")});
    t.shell.choose("mnuViewCompareUnits");
    ASSERT_EQ(t.shell.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(t.shell.fakes.messages.shown.back().text,
              QStringLiteral("Select 2 to 8 units to compare (1 selected)"));
    EXPECT_TRUE(t.window->mod().compareWindow() == nullptr || !t.window->mod().compareWindow()->isVisible());
}

TEST(FindInModSession, OpensAUnitFoundInTheEditor) {
    OpenMod t;
    t.shell.choose("mnuEditFindInMod");
    mod::FindInMod* find = t.window->mod().findInMod();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    // Return in the search box runs the search. The one top-level result holds the hit as its
    // first child, and Return on that child opens CORSCOUT.FBI in the editor.
    find->searchBox()->setText(QStringLiteral("Weapon1=light_laser"));
    QTest::keyClick(find->searchBox(), Qt::Key_Return);
    QTreeWidget& results = *find->results();
    ASSERT_EQ(results.topLevelItemCount(), 1);
    results.setCurrentItem(results.topLevelItem(0)->child(0));
    QTest::keyClick(&results, Qt::Key_Return);
    EXPECT_EQ(t.window->editor().document().location().path(), t.path("units/nested/CORSCOUT.FBI"));
}

} // namespace
