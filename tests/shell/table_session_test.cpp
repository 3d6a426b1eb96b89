// The field table's computed columns, chart and columns kept, as the main window wires them to the mod.
#include "editor/chart_view.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_panel.h"
#include "mod/table_chart.h"
#include "mod/unit_filter_proxy.h"
#include "shell_harness.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// Copies the balance-mod test data into the temporary working folder so tests can change it. A
// failed copy is reported, but the target path is still returned.
QString copyBalanceMod(const test::TempWorkDir& work) {
    const QString target = work.file(QStringLiteral("mod"));
    EXPECT_TRUE(test::copyTree(test::testData(QStringLiteral("balance-mod")), target));
    return target;
}

// Units are read in the background: they are ready once reading has stopped and a unit list
// exists. Waiting gives up after 10 seconds and returns false.
bool waitForUnits(const mod::ModPanel& panel) {
    return QTest::qWaitFor([&] { return !panel.isReading() && panel.units() != nullptr; }, 10000);
}

// Column titles are taken from the model's horizontal header, the text the user sees.
QString header(const mod::FieldTable& table, int column) {
    return table.model()->headerData(column, Qt::Horizontal).toString();
}

TEST(TableSession, ViewChartShowsTheTableWithItsChartAndADoubleClickOpensTheUnit) {
    test::ShellHarness shell;
    shell.seedShippedData();
    const QString mod = copyBalanceMod(shell.work);
    shell::MainWindow& window = shell.openActive();
    window.mod().openFolder(mod);
    ASSERT_TRUE(waitForUnits(*window.mod().panel()));

    EXPECT_EQ(shell.action("mnuViewChart").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    shell.choose("mnuViewChart");
    mod::FieldTable* table = window.mod().fieldTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(table->chart()->isVisible());
    ASSERT_TRUE(table->addColumn(QStringLiteral("MaxDamage")));
    ASSERT_TRUE(table->addColumn(QStringLiteral("Total DPS")));
    // A fixed size gives the chart a plotting area, so positionOf yields a point inside the view
    // for the double-click.
    table->chart()->chartView()->resize(400, 300);
    ASSERT_TRUE(table->chart()->chooseX(QStringLiteral("MaxDamage")));
    ASSERT_TRUE(table->chart()->chooseY(QStringLiteral("Total DPS")));
    table->chart()->refresh();

    // The tank: 1200 hit points, 110 damage per second, the highest point.
    const editor::ChartPicture& picture = table->chart()->chartView()->picture();
    // Looks for the point whose y is 110, the tank's DPS; tank stays -1 if no point has it.
    int tank = -1;
    for (std::size_t i = 0; i < picture.scatter().points.size(); ++i) {
        if (picture.scatter().points[i].y == 110)
            tank = int(i);
    }
    ASSERT_GE(tank, 0);
    QTest::mouseDClick(table->chart()->chartView(), Qt::LeftButton, Qt::NoModifier,
                       picture.positionOf(tank).toPoint());
    // Double-clicking the point must open that unit's file in the editor. Comparing QFileInfo
    // values lets differently spelled paths to the same file match.
    EXPECT_EQ(QFileInfo(window.editor().document().location().path()),
              QFileInfo(mod + QStringLiteral("/units/tank.fbi")));
}

TEST(TableSession, AWeaponFileChangedOnDiskUpdatesTheUnitsFiringIt) {
    test::ShellHarness shell;
    shell.seedShippedData();
    const QString mod = copyBalanceMod(shell.work);
    shell::MainWindow& window = shell.open();
    window.mod().openFolder(mod);
    ASSERT_TRUE(waitForUnits(*window.mod().panel()));
    window.mod().showFieldTable(QStringLiteral("Total DPS"));
    const mod::FieldTable& table = *window.mod().fieldTable();
    // Finds the tank.fbi row through the file column and reads its Total DPS cell as text. An
    // empty string means no such row.
    const auto tankDps = [&] {
        for (int row = 0; row < table.model()->rowCount(); ++row) {
            if (table.model()->index(row, mod::FieldTableModel::FileColumn).data().toString() == "tank.fbi")
                return table.model()
                    ->index(row, table.model()->columnOf(QStringLiteral("Total DPS")))
                    .data()
                    .toString();
        }
        return QString();
    };
    EXPECT_EQ(tankDps(), QStringLiteral("110"));

    // The cannon fires twice as often: 40 * 3 / 1 with the rocket's 50.
    const QString weapons = QStringLiteral("mod/weapons/guns.tdf");
    // The weapon file is rewritten on disk outside the application, so the table must notice the
    // change by itself.
    QByteArray bytes = shell.work.read(weapons);
    ASSERT_TRUE(bytes.contains("reloadtime=2;"));
    shell.work.write(weapons, bytes.replace("reloadtime=2;", "reloadtime=1;"));
    // Before the edit: 40 * 3 / 2 + 50 = 110. After it: 40 * 3 / 1 + 50 = 170. The table has 5
    // seconds to show the new value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tankDps() == QStringLiteral("170"); }, 5000))
        << tankDps().toStdString();
}

TEST(TableSession, TheColumnsChosenComeBackWithTheModAtTheNextStart) {
    test::ShellHarness shell;
    shell.seedShippedData();
    const QString mod = copyBalanceMod(shell.work);
    {
        // The first window chooses the columns and is closed. The window opened below must bring
        // back both the mod folder and those columns.
        shell::MainWindow& window = shell.open();
        window.mod().openFolder(mod);
        ASSERT_TRUE(waitForUnits(*window.mod().panel()));
        window.mod().showFieldTable(QStringLiteral("MaxDamage"));
        mod::FieldTable& table = *window.mod().fieldTable();
        ASSERT_TRUE(table.addColumn(QStringLiteral("HP per 100 Metal (computed)")));
        ASSERT_TRUE(table.addColumn(QStringLiteral("=MaxDamage / 2")));
        window.close();
    }
    shell::MainWindow& window = shell.open(); // the last folder opens again
    ASSERT_NE(window.mod().panel(), nullptr);
    ASSERT_TRUE(waitForUnits(*window.mod().panel()));
    window.mod().showFieldTable();
    const mod::FieldTable& table = *window.mod().fieldTable();
    const int first = mod::FieldTableModel::FirstFieldColumn;
    // MaxDamage from showFieldTable plus the two added columns gives first + 3.
    ASSERT_EQ(table.model()->columnCount(), first + 3);
    EXPECT_EQ(header(table, first), QStringLiteral("MaxDamage"));
    // The "(computed)" suffix of the chosen name does not appear in the header.
    EXPECT_EQ(header(table, first + 1), QStringLiteral("HP per 100 Metal"));
    EXPECT_EQ(header(table, first + 2), QStringLiteral("=MaxDamage / 2"));
    // Rows arrive after the table is shown, so the test waits for the mod's three units.
    EXPECT_TRUE(QTest::qWaitFor([&] { return table.model()->rowCount() == 3; }));
    for (int row = 0; row < 3; ++row) {
        const double maxDamage = table.model()->index(row, first).data().toString().toDouble();
        EXPECT_GT(maxDamage, 0);
        // In every row the formula column must be exactly half of MaxDamage.
        EXPECT_EQ(table.model()->index(row, first + 2).data().toString().toDouble(), maxDamage / 2);
    }
}

} // namespace
