#include "mod/cell_clipboard.h"
#include "table_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    EXPECT_EQ(bytes.count(from), 1) << from.toStdString();
    return bytes.replace(from, to);
}

TEST(CellClipboard, ABlockPastedWithCtrlVIsOneStepAndSavedLineByLine) {
    FixtureTable t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.table.addColumn(QStringLiteral("MaxVelocity"));
    const QByteArray tank = t.mod.read(kTankFile);
    const QByteArray scout = t.mod.read(kScoutFile);

    // As a spreadsheet copies two rows of two cells, CR LF and all.
    QGuiApplication::clipboard()->setText(QStringLiteral("200\t2.5\r\n19\t4\r\n"));
    t.table.view()->setCurrentIndex(t.shown(t.cell(kTankFile, "BuildTime")));
    t.focusCells();
    QTest::keyClick(t.table.view(), Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(t.value(kTankFile, "BuildTime"), QStringLiteral("200"));
    EXPECT_EQ(t.value(kTankFile, "MaxVelocity"), QStringLiteral("2.5"));
    EXPECT_EQ(t.value(kScoutFile, "BuildTime"), QStringLiteral("19"));
    EXPECT_EQ(t.value(kScoutFile, "MaxVelocity"), QStringLiteral("4"));
    EXPECT_EQ(t.table.statusText(), QStringLiteral("4 cells changed"));
    EXPECT_EQ(t.table.view()->selectionModel()->selectedIndexes().size(), 4);

    QUndoStack& history = *t.model().undoStack();
    ASSERT_EQ(history.count(), 1);
    history.undo();
    EXPECT_EQ(t.value(kTankFile, "BuildTime"), QStringLiteral("100"));
    EXPECT_EQ(t.value(kTankFile, "MaxVelocity"), QStringLiteral("1.50"));
    EXPECT_EQ(t.value(kScoutFile, "BuildTime"), QStringLiteral("9"));
    EXPECT_EQ(t.value(kScoutFile, "MaxVelocity"), QStringLiteral("3.25"));
    EXPECT_FALSE(t.model().hasChanges());
    history.redo();

    t.table.saveAll();
    EXPECT_EQ(t.mod.read(kTankFile), replaced(replaced(tank, "\tBuildTime=100;\r\n", "\tBuildTime=200;\r\n"),
                                              "\tMaxVelocity=1.50;\r\n", "\tMaxVelocity=2.5;\r\n"));
    EXPECT_EQ(t.mod.read(kScoutFile), replaced(replaced(scout, "  BuildTime=9;\n", "  BuildTime=19;\n"),
                                               "  MaxVelocity=3.25;\n", "  MaxVelocity=4;\n"));
}

TEST(CellClipboard, AnEmptyCellAddsNoFieldAndAnUnchangedCellIsNoChange) {
    FixtureTable t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    // armlab sets no BuildTime, armtank's is 100 already, CORSCOUT's 9 becomes 10.
    t.table.view()->setCurrentIndex(t.shown(t.cell(kLabFile, "BuildTime")));
    const mod::PasteResult result =
        mod::pasteCells(*t.table.view(), t.model(), QStringLiteral("\n100\n10\n"));
    EXPECT_EQ(result.refusal, QString());
    EXPECT_EQ(result.changed, 1);
    EXPECT_TRUE(t.cell(kLabFile, "BuildTime").data(mod::FieldTableModel::MissingRole).toBool());
    EXPECT_EQ(t.value(kScoutFile, "BuildTime"), QStringLiteral("10"));
    EXPECT_EQ(t.model().changedUnitCount(), 1);
}

TEST(CellClipboard, ABlockThatDoesNotFitIsRefusedWhole) {
    struct Case {
        const char* what;
        QString atUnit;
        int column; // of the model
        QString text;
        QString refusal;
    };
    const int buildTime = mod::FieldTableModel::FirstFieldColumn;
    const Case cases[] = {
        {"rows beyond the last unit", kScoutFile, buildTime, "1\n2\n3\n",
         "The 3 × 1 cells pasted would reach beyond the table"},
        {"a column beyond the last", kTankFile, buildTime + 1, "1\t2\t3",
         "The 1 × 3 cells pasted would reach beyond the table"},
        {"the unit names' column", kTankFile, mod::FieldTableModel::NameColumn, "Tank\t5",
         "The column Unit name cannot be pasted into"},
        {"a value ending the line", kTankFile, buildTime, "5;x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureTable t;
        t.table.addColumn(QStringLiteral("BuildTime"));
        t.table.addColumn(QStringLiteral("MaxVelocity"));
        t.table.view()->setCurrentIndex(t.shown(t.model().index(t.row(c.atUnit), c.column)));
        QGuiApplication::clipboard()->setText(c.text);
        t.table.pasteClipboard();
        if (c.refusal.isEmpty())
            EXPECT_TRUE(t.table.statusText().contains(QStringLiteral("cannot be set to \"5;x\"")))
                << t.table.statusText().toStdString();
        else
            EXPECT_EQ(t.table.statusText(), c.refusal);
        EXPECT_FALSE(t.model().hasChanges());
        EXPECT_EQ(t.model().undoStack()->count(), 0);
    }
}

TEST(CellClipboard, CtrlCCopiesTheSelectedCellsAsTabSeparatedText) {
    FixtureTable t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.table.addColumn(QStringLiteral("MaxVelocity"));
    QItemSelectionModel& selection = *t.table.view()->selectionModel();
    for (const QString& unit : {kTankFile, kScoutFile}) {
        for (const char* field : {"BuildTime", "MaxVelocity"})
            selection.select(t.shown(t.cell(unit, field)), QItemSelectionModel::Select);
        selection.select(t.shown(t.model().index(t.row(unit), mod::FieldTableModel::NameColumn)),
                         QItemSelectionModel::Select);
    }
    t.focusCells();
    QTest::keyClick(t.table.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Tank\t100\t1.50\nScout\t9\t3.25\n"));

    // Cells between the selected ones are empty; rows follow the view's sorting.
    selection.clearSelection();
    selection.select(t.shown(t.cell(kLabFile, "MaxVelocity")), QItemSelectionModel::Select);
    selection.select(t.shown(t.cell(kNamelessFile, "BuildTime")), QItemSelectionModel::Select);
    t.table.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\t0\n\t\n\t\n1000\t\n"));
    t.table.view()->sortByColumn(mod::FieldTableModel::FileColumn, Qt::DescendingOrder);
    t.table.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1000\t\n\t\n\t\n\t0\n"));
}

TEST(CellClipboard, CopiedCellsPastedBackChangeNothing) {
    FixtureTable t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.table.addColumn(QStringLiteral("MaxVelocity"));
    QItemSelectionModel& selection = *t.table.view()->selectionModel();
    for (const QString& unit : {kLabFile, kTankFile, kScoutFile, kNamelessFile}) {
        for (const char* field : {"BuildTime", "MaxVelocity"})
            selection.select(t.shown(t.cell(unit, field)), QItemSelectionModel::Select);
    }
    t.table.copySelection();
    t.table.view()->setCurrentIndex(t.shown(t.cell(kLabFile, "BuildTime")));
    t.table.pasteClipboard();
    EXPECT_EQ(t.table.statusText(), QStringLiteral("0 cells changed"));
    EXPECT_FALSE(t.model().hasChanges());
}

} // namespace
} // namespace nirb::test
