/*
 * Checks the filter conditions that ModPanel's unit list and FieldTable's view share: each typed
 * condition must narrow both to the same files in the same order. readPanel opens the fixture
 * folder and waits for unitsRead before the panel's units are used. The table's filter tests
 * values as currently edited. A malformed condition marks the box with a style and an explaining
 * tooltip while every unit stays shown.
 */
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_panel.h"
#include "mod/unit_filter_proxy.h"
#include "mod_fixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::FieldTable;
using mod::FieldTableModel;
using mod::ModPanel;

// Reads column 0 of whatever model a view shows, in its displayed order.
QStringList shownFiles(const QAbstractItemModel& model) {
    QStringList files;
    for (int row = 0; row < model.rowCount(); ++row)
        files << model.index(row, 0).data().toString();
    return files;
}

// Waits up to ten seconds for unitsRead before using the panel's units. A timeout fails the test
// but still returns the panel.
std::unique_ptr<ModPanel> readPanel(const QString& folder) {
    auto panel = std::make_unique<ModPanel>();
    QSignalSpy read(panel.get(), &ModPanel::unitsRead);
    panel->openFolder(folder, tableCatalog());
    EXPECT_TRUE(read.wait(10000));
    return panel;
}

// The fixture: armlab (MaxVelocity 0 then 7, Description "Builds tanks"), armtank (BuildTime 100,
// MaxVelocity 1.50), CORSCOUT (BuildTime 9, MaxVelocity 3.25; BuildTime 5 in [customParams]), nameless
// (BuildTime 1000, MaxVelocity 2, its Name commented out).
struct FilterCase {
    const char* typed;
    QStringList files;
};
// Bare words match text, and conditions combine. "MaxVelocity>=1.5 arm" needs a velocity of at
// least 1.5 and the word arm: armtank has 1.50, while scout's 3.25 and nameless's 2 lack the word.
const FilterCase kCases[] = {
    {"BuildTime>50", {"armtank.fbi", "nameless.Fbi"}},
    {"buildtime<=9", {"CORSCOUT.FBI"}}, // the unit's own row, not the one in [customParams]
    {"MaxVelocity=0", {"armlab.fbi"}},  // the first row of a field set twice
    {"MaxVelocity>=1.5 arm", {"armtank.fbi"}},
    {"Description~RAID", {"CORSCOUT.FBI"}},
    {"weapon1=heavy_laser", {"armtank.fbi"}},
    {"Name~ghost", {}}, // commented out: not the unit's
    {"builds", {"armlab.fbi"}},
};

TEST(FilterConditions, NarrowThePanelAndTheTableAlike) {
    TableMod mod;
    const auto panel = readPanel(mod.root());
    FieldTable table(tableCatalog());
    // The table is fed the panel's units, so both filter the same data.
    table.setUnits(panel->units());
    for (const FilterCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        panel->filterBox()->setText(QString::fromUtf8(c.typed));
        table.filterBox()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(shownFiles(*panel->list()->model()), c.files);
        EXPECT_EQ(shownFiles(*table.view()->model()), c.files);
        // An empty style sheet marks an accepted condition.
        EXPECT_TRUE(panel->filterBox()->styleSheet().isEmpty());
    }
}

TEST(FilterConditions, TheTableTestsItsEditedValues) {
    TableMod mod;
    FieldTable table(tableCatalog());
    table.setUnits(readMod(mod.root()));
    table.addColumn(QStringLiteral("BuildTime"));
    table.filterBox()->setText(QStringLiteral("BuildTime>500"));
    EXPECT_EQ(shownFiles(*table.view()->model()), QStringList{"nameless.Fbi"});

    FieldTableModel& model = *table.model();
    int tank = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString() == QStringLiteral("armtank.fbi"))
            tank = row;
    }
    ASSERT_GE(tank, 0);
    // 600 lifts the tank above 500, so it joins the filtered view at once; the undo drops it
    // again.
    ASSERT_TRUE(model.setData(model.index(tank, model.columnOf("BuildTime")), QStringLiteral("600")));
    EXPECT_EQ(shownFiles(*table.view()->model()), (QStringList{"armtank.fbi", "nameless.Fbi"}));
    model.undoStack()->undo();
    EXPECT_EQ(shownFiles(*table.view()->model()), QStringList{"nameless.Fbi"});
}

TEST(FilterConditions, AMalformedConditionIsShownAndFiltersNothing) {
    TableMod mod;
    const auto panel = readPanel(mod.root());
    const QStringList all{"armlab.fbi", "armtank.fbi", "CORSCOUT.FBI", "nameless.Fbi"};
    QLineEdit* box = panel->filterBox();

    box->setText(QStringLiteral("BuildTime>lots"));
    EXPECT_EQ(shownFiles(*panel->list()->model()), all);
    EXPECT_FALSE(box->styleSheet().isEmpty());
    // The tooltip quotes the bad value, and the style sheet marks the box.
    EXPECT_EQ(box->toolTip(), QStringLiteral("<, <=, > and >= compare with a number, not lots"));

    box->setText(QStringLiteral("BuildTime>"));
    EXPECT_EQ(shownFiles(*panel->list()->model()), all);
    EXPECT_EQ(box->toolTip(), QStringLiteral("A value must follow the operator: BuildTime>"));

    box->setText(QStringLiteral("BuildTime>10"));
    EXPECT_EQ(shownFiles(*panel->list()->model()), (QStringList{"armtank.fbi", "nameless.Fbi"}));
    EXPECT_TRUE(box->styleSheet().isEmpty());
    EXPECT_TRUE(box->toolTip().contains(QStringLiteral("MaxDamage>1000")));

    // The table's box says the same.
    FieldTable table(tableCatalog());
    table.setUnits(panel->units());
    table.filterBox()->setText(QStringLiteral("Name=\"Tank"));
    EXPECT_EQ(shownFiles(*table.view()->model()), all);
    EXPECT_FALSE(table.filterBox()->styleSheet().isEmpty());
    EXPECT_EQ(table.filterBox()->toolTip(), QStringLiteral("The quote is not closed: \"Tank"));
}

} // namespace
} // namespace nirb::test
