#include "mod/compare_model.h"
#include "mod/compare_window.h"
#include "table_window.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::CompareModel;
using mod::CompareWindow;

const QString kTwinFile = QStringLiteral("units/twin.fbi");

// The fixture mod with a twin of armtank: another Name, BuildTime written otherwise, no MaxVelocity, and
// a field of its own.
struct CompareFixture {
    TableMod mod;
    std::unique_ptr<mod::FieldTable> table;
    std::unique_ptr<CompareWindow> window;

    CompareFixture() {
        QByteArray twin = mod.read(kTankFile);
        twin.replace("\tName=Tank;\r\n", "\tName=Twin;\r\n");
        twin.replace("\tBuildTime=100;\r\n", "\tBuildTime=100.0;\r\n");
        twin.replace("\tMaxVelocity=1.50;\r\n", "");
        twin.replace("\tWeapon1=HEAVY_LASER;\r\n", "\tWeapon1=HEAVY_LASER;\r\n\tCustom=1;\r\n");
        mod.write(kTwinFile, twin);
        table = std::make_unique<mod::FieldTable>(tableCatalog());
        table->setUnits(readMod(mod.root()));
        window = std::make_unique<CompareWindow>(*table);
    }
    CompareModel& model() { return *window->model(); }
    int row(const QString& field) { return int(model().fields().indexOf(field)); }
    QString value(const QString& field, int column) {
        return model().index(row(field), column).data().toString();
    }
};

TEST(Compare, OneRowPerFieldOneColumnPerUnitDifferencesMarked) {
    CompareFixture f;
    ASSERT_EQ(f.window->compare({f.mod.path(kTankFile), f.mod.path(kTwinFile)}), QString());
    CompareModel& model = f.model();
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("armtank.fbi"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("twin.fbi"));
    EXPECT_EQ(model.fields(), (QStringList{"UnitName", "Name", "Description", "BuildTime", "MaxVelocity",
                                           "Weapon1", "Custom"}));

    struct Row {
        const char* field;
        const char* tank;
        const char* twin;
        bool differs;
    };
    const Row rows[] = {
        {"UnitName", "armtank", "armtank", false},
        {"Name", "Tank", "Twin", true},
        {"Description", "Main battle tank", "Main battle tank", false},
        {"BuildTime", "100", "100.0", false}, // one number
        {"MaxVelocity", "1.50", "", true},    // the twin lacks it
        {"Weapon1", "HEAVY_LASER", "HEAVY_LASER", false},
        {"Custom", "", "1", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        const int row = f.row(r.field);
        EXPECT_EQ(f.value(r.field, 0), QString::fromUtf8(r.tank));
        EXPECT_EQ(f.value(r.field, 1), QString::fromUtf8(r.twin));
        EXPECT_EQ(model.index(row, 0).data(CompareModel::DiffersRole).toBool(), r.differs);
        EXPECT_EQ(model.headerData(row, Qt::Vertical, CompareModel::DiffersRole).toBool(), r.differs);
        EXPECT_EQ(model.headerData(row, Qt::Vertical).toString(),
                  (r.differs ? QStringLiteral("\u2260 ") : QString()) + QString::fromUtf8(r.field));
        EXPECT_TRUE(model.flags(model.index(row, 0)) & Qt::ItemIsEditable);
    }
    EXPECT_TRUE(model.index(f.row("MaxVelocity"), 1).data(CompareModel::MissingRole).toBool());
    EXPECT_FALSE(model.index(f.row("MaxVelocity"), 0).data(CompareModel::MissingRole).toBool());
    EXPECT_EQ(f.window->statusText(), QStringLiteral("2 units, 7 fields, 3 of them differ (marked \u2260)"));
}

TEST(Compare, AnEditIsAStepOfTheTableAndSaveAllWritesOneLinePerValue) {
    CompareFixture f;
    ASSERT_EQ(f.window->compare({f.mod.path(kTwinFile), f.mod.path(kTankFile)}), QString());
    const QByteArray tank = f.mod.read(kTankFile);
    const QByteArray twin = f.mod.read(kTwinFile);
    CompareModel& model = f.model();
    const int velocity = f.row("MaxVelocity");
    QUndoStack& history = *f.table->model()->undoStack();

    // The twin (column 0) gains the field; the mark goes as the values agree.
    EXPECT_FALSE(model.index(velocity, 0).data(CompareModel::ChangedRole).toBool());
    ASSERT_TRUE(model.setData(model.index(velocity, 0), QStringLiteral("1.50")));
    EXPECT_FALSE(model.rowDiffers(velocity));
    EXPECT_TRUE(model.index(velocity, 0).data(CompareModel::ChangedRole).toBool());
    EXPECT_FALSE(model.index(velocity, 1).data(CompareModel::ChangedRole).toBool());
    EXPECT_EQ(f.window->statusText(), QStringLiteral("2 units, 7 fields, 2 of them differ (marked \u2260)"));
    history.undo();
    EXPECT_TRUE(model.index(velocity, 0).data(CompareModel::MissingRole).toBool());
    EXPECT_FALSE(f.table->hasUnsavedChanges());
    history.redo();
    ASSERT_TRUE(model.setData(model.index(f.row("BuildTime"), 1), QStringLiteral("120")));
    EXPECT_EQ(history.count(), 2);
    // The table shows the same edit.
    EXPECT_EQ(f.table->model()->fieldValue(1, u"buildtime").value_or(u""), std::u16string_view(u"120"));
    // A value that would end its line is refused and changes nothing.
    EXPECT_FALSE(model.setData(model.index(f.row("Name"), 1), QStringLiteral("a;b")));
    EXPECT_EQ(history.count(), 2);

    f.table->saveAll();
    EXPECT_FALSE(model.index(velocity, 0).data(CompareModel::ChangedRole).toBool());
    QByteArray tankAfter = tank;
    tankAfter.replace("\tBuildTime=100;\r\n", "\tBuildTime=120;\r\n");
    EXPECT_EQ(f.mod.read(kTankFile), tankAfter);
    QByteArray twinAfter = twin;
    twinAfter.replace("\tCustom=1;\r\n", "\tCustom=1;\r\n\tMaxVelocity=1.50;\r\n");
    EXPECT_EQ(f.mod.read(kTwinFile), twinAfter);
}

TEST(Compare, ExtraRowsStandBelowTheFieldsReadOnly) {
    CompareFixture f;
    ASSERT_EQ(f.window->compare({f.mod.path(kTankFile), f.mod.path(kScoutFile)}), QString());
    CompareModel& model = f.model();
    const int fields = model.fieldRowCount();
    model.setExtraRows({{QStringLiteral("Unit index"), QStringLiteral("where the unit stands in the mod"),
                         [](std::size_t unit) { return QString::number(unit); }}});
    ASSERT_EQ(model.rowCount(), fields + 1);
    EXPECT_EQ(model.headerData(fields, Qt::Vertical).toString(), QStringLiteral("Unit index"));
    EXPECT_EQ(model.headerData(fields, Qt::Vertical, Qt::ToolTipRole).toString(),
              QStringLiteral("where the unit stands in the mod"));
    EXPECT_EQ(model.index(fields, 0).data().toString(), QString::number(model.units()[0]));
    EXPECT_FALSE(model.flags(model.index(fields, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(fields, 0), QStringLiteral("5")));
}

// Below the fields, the figures the table works out: the standard ones and the formulas the table shows.
TEST(Compare, TheComputedFiguresStandBelowTheFields) {
    CompareFixture f;
    ASSERT_TRUE(f.table->addColumn(QStringLiteral("=BuildTime * 2")));
    ASSERT_EQ(f.window->compare({f.mod.path(kTankFile), f.mod.path(kTwinFile)}), QString());
    CompareModel& model = f.model();
    const int fields = model.fieldRowCount();
    ASSERT_EQ(model.rowCount(), fields + 5);
    const QStringList titles{"Total DPS", "Longest Range", "HP per 100 Metal", "DPS per 100 Metal",
                             "=BuildTime * 2"};
    for (int k = 0; k < titles.size(); ++k) {
        EXPECT_EQ(model.headerData(fields + k, Qt::Vertical).toString(), titles[k]);
        EXPECT_FALSE(model.flags(model.index(fields + k, 0)) & Qt::ItemIsEditable);
    }
    EXPECT_EQ(model.index(fields + 4, 0).data().toString(), QStringLiteral("200"));
    // The twin's BuildTime is written 100.0: the same number.
    EXPECT_EQ(model.index(fields + 4, 1).data().toString(), QStringLiteral("200"));
    // No MaxDamage nor BuildCostMetal: no figure per metal.
    EXPECT_EQ(model.index(fields + 2, 0).data().toString(), QString());
}

TEST(Compare, TwoToEightUnitsOfTheModOnly) {
    CompareFixture f;
    const QString tank = f.mod.path(kTankFile);
    ASSERT_EQ(f.window->compare({tank, f.mod.path(kLabFile)}), QString());
    struct Case {
        const char* what;
        QStringList paths;
        QString refusal;
    };
    const Case cases[] = {
        {"one unit", {tank}, "Select 2 to 8 units to compare (1 selected)"},
        {"one unit twice", {tank, tank}, "Select 2 to 8 units to compare (1 selected)"},
        {"nine units",
         {tank, "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"},
         "Select 2 to 8 units to compare (9 selected)"},
        {"a file of no unit",
         {tank, f.mod.path("units/notes.txt")},
         f.mod.path("units/notes.txt") + " is no unit of the open mod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.window->compare(c.paths), c.refusal);
        EXPECT_EQ(f.model().columnCount(), 2); // what it showed stays
    }
}

TEST(Compare, CtrlDInTheTableAsksForTheUnitsOfTheSelectedCells) {
    FixtureTable t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    QSignalSpy asked(&t.table, &mod::FieldTable::compareRequested);
    QItemSelectionModel& selection = *t.table.view()->selectionModel();
    selection.select(t.shown(t.cell(kScoutFile, "BuildTime")), QItemSelectionModel::Select);
    selection.select(t.shown(t.model().index(t.row(kLabFile), 0)), QItemSelectionModel::Select);
    selection.select(t.shown(t.model().index(t.row(kLabFile), 1)), QItemSelectionModel::Select);
    t.focusCells();
    QTest::keyClick(t.table.view(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).toStringList(), (QStringList{t.mod.path(kLabFile), t.mod.path(kScoutFile)}));
}

TEST(Compare, CtrlZInTheWindowUndoesItsEdit) {
    CompareFixture f;
    ASSERT_EQ(f.window->compare({f.mod.path(kTankFile), f.mod.path(kTwinFile)}), QString());
    CompareModel& model = f.model();
    const int name = f.row("Name");
    ASSERT_TRUE(model.setData(model.index(name, 1), QStringLiteral("Tank")));
    EXPECT_FALSE(model.rowDiffers(name));
    f.window->show();
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f.window.get(); }));
    QTest::keyClick(f.window->view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.value("Name", 1), QStringLiteral("Twin"));
    EXPECT_TRUE(model.rowDiffers(name));
}

} // namespace
} // namespace nirb::test
