#include "editor/chart_view.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/table_chart.h"
#include "mod/unit_filter_proxy.h"
#include "mod_fixture.h"
#include "support/fake_services.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::FieldTable;
using mod::FieldTableModel;
using mod::TableChart;

// The balance fixture's three units in a table with a chart of MaxDamage against Total DPS, coloured by Side.
struct ChartWindow {
    QTemporaryDir dir;
    FakeMessages messages;
    FakeFilePicker files;
    FakeSettings settings;
    FakeShell shell;
    forms::Services services{messages, files, settings, shell};
    FieldTable table{tableCatalog()};

    ChartWindow() {
        EXPECT_TRUE(copyTree(testData(QStringLiteral("balance-mod")), dir.path()));
        table.useServices(services);
        table.setModFolder(dir.path());
        core::CheckCatalog check(tableCatalog());
        table.setUnits(std::make_shared<const core::ModUnits>(
            core::readModUnits(QFile::encodeName(dir.path()).toStdString(), check)));
        for (const char* column : {"MaxDamage", "Side", "Total DPS", "MaxVelocity"})
            EXPECT_TRUE(table.addColumn(QString::fromLatin1(column)));
        table.resize(1200, 700);
        table.show();
        table.showChart();
        chart().chartView()->resize(400, 300);
        EXPECT_TRUE(chart().chooseX(QStringLiteral("MaxDamage")));
        EXPECT_TRUE(chart().chooseY(QStringLiteral("Total DPS")));
        EXPECT_TRUE(chart().chooseColour(QStringLiteral("Side")));
        chart().refresh();
    }
    TableChart& chart() { return *table.chart(); }
    const editor::ChartPicture& picture() { return chart().chartView()->picture(); }
    // The table's row (as sorted and filtered) of the unit in file.
    int row(const QString& file) {
        for (int row = 0; row < table.proxy()->rowCount(); ++row) {
            if (table.proxy()->index(row, FieldTableModel::FileColumn).data().toString() == file)
                return row;
        }
        return -1;
    }
    QPoint pointOf(const QString& file) {
        const auto& points = picture().scatter().points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].id == row(file))
                return picture().positionOf(int(i)).toPoint();
        }
        ADD_FAILURE() << "no point for " << file.toStdString();
        return {};
    }
    // The files of the rows that have a cell selected.
    QStringList selectedFiles() {
        QStringList names;
        for (const QModelIndex& index : table.view()->selectionModel()->selectedIndexes()) {
            const QString file =
                table.proxy()->index(index.row(), FieldTableModel::FileColumn).data().toString();
            if (!names.contains(file))
                names << file;
        }
        names.sort();
        return names;
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QWidget* view = chart().chartView();
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
};

TEST(TableChart, PlotsTheTablesRowsByNumericColumnsColouredByAText) {
    ChartWindow w;
    EXPECT_EQ(w.chart().axisChoices(), (QStringList{"MaxDamage", "MaxVelocity", "Total DPS"}));
    EXPECT_TRUE(w.chart().colourChoices().contains(QStringLiteral("Side")));
    EXPECT_FALSE(w.chart().chooseX(QStringLiteral("Side"))); // no number in it

    const editor::ChartData& data = w.picture().scatter();
    EXPECT_EQ(data.xName, QStringLiteral("MaxDamage"));
    EXPECT_EQ(data.yName, QStringLiteral("Total DPS"));
    EXPECT_EQ(data.points.size(), 3u);
    EXPECT_EQ(w.picture().legendEntries().size(), 2u);

    // An edit in the table moves its point, once the burst of changes it may be part of has settled.
    const auto tankX = [&] {
        for (const editor::ChartPoint& point : w.picture().scatter().points)
            if (point.id == w.row("tank.fbi"))
                return point.x;
        return 0.0;
    };
    EXPECT_EQ(tankX(), 1200);
    FieldTableModel& model = *w.table.model();
    const int tank = w.table.proxy()->mapToSource(w.table.proxy()->index(w.row("tank.fbi"), 0)).row();
    ASSERT_TRUE(model.setData(model.index(tank, model.columnOf(QStringLiteral("MaxDamage"))),
                              QStringLiteral("6000")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tankX() == 6000; }, 2000));

    // Filtered as the table is: the wall's file and name hold no "t".
    w.table.filterBox()->setText(QStringLiteral("t"));
    w.chart().refresh();
    EXPECT_EQ(w.picture().scatter().points.size(), 2u);
    w.table.filterBox()->clear();
    w.chart().setLogarithmic(false, true); // the scout's and the wall's 0 cannot stand on a logarithmic axis
    EXPECT_EQ(w.picture().scatter().points.size(), 1u);
    EXPECT_EQ(w.picture().scatter().notPositiveOnLog, 2);
    w.chart().setLogarithmic(false, false);

    w.chart().chooseX(QStringLiteral("MaxVelocity"));
    EXPECT_EQ(w.picture().scatter().withoutValue, 2); // the scout's "fast", the wall without one

    w.chart().setHistogram(true);
    EXPECT_TRUE(w.picture().showsHistogram());
    EXPECT_EQ(w.picture().histogram().name, QStringLiteral("MaxVelocity"));
}

TEST(TableChart, ClickAndRectangleSelectTheTablesRowsAndTheChartFollowsTheTable) {
    ChartWindow w;
    w.mouse(QEvent::MouseButtonPress, w.pointOf("tank.fbi"), Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, w.pointOf("tank.fbi"), Qt::NoButton);
    EXPECT_EQ(w.selectedFiles(), QStringList{"tank.fbi"});
    EXPECT_EQ(w.table.view()->currentIndex().row(), w.row("tank.fbi"));
    EXPECT_TRUE(w.picture().isHighlighted(w.row("tank.fbi")));

    // A rectangle around the scout and the wall (the units of no damage per second, low on the chart).
    const QPoint scout = w.pointOf("scout.fbi");
    const QPoint wall = w.pointOf("wall.fbi");
    const QPoint from(std::min(scout.x(), wall.x()) - 8, std::max(scout.y(), wall.y()) + 8);
    const QPoint to(std::max(scout.x(), wall.x()) + 8, std::min(scout.y(), wall.y()) - 8);
    w.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    w.mouse(QEvent::MouseMove, to, Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(w.selectedFiles(), (QStringList{"scout.fbi", "wall.fbi"}));
    EXPECT_FALSE(w.picture().isHighlighted(w.row("tank.fbi")));
    // The cells selected are those of the X axis' field (the Y axis' is computed): the set box goes at them.
    const int maxDamage = w.table.model()->columnOf(QStringLiteral("MaxDamage"));
    for (const QModelIndex& index : w.table.view()->selectionModel()->selectedIndexes())
        EXPECT_EQ(index.column(), maxDamage);
    w.table.setSelectedCells(QStringLiteral("+1"));
    EXPECT_EQ(w.table.statusText(), QStringLiteral("2 cells changed"));
    w.table.model()->undoStack()->undo();

    // The table's selection, made in the table: the chart rings those points alone.
    QItemSelectionModel* selection = w.table.view()->selectionModel();
    selection->select(w.table.proxy()->index(w.row("tank.fbi"), FieldTableModel::NameColumn),
                      QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(w.picture().isHighlighted(w.row("tank.fbi")));
    EXPECT_FALSE(w.picture().isHighlighted(w.row("wall.fbi")));

    // The rows as sorted: a point's row follows the table's order.
    w.table.view()->sortByColumn(w.table.model()->columnOf(QStringLiteral("MaxDamage")), Qt::DescendingOrder);
    w.chart().refresh();
    w.mouse(QEvent::MouseButtonPress, w.pointOf("wall.fbi"), Qt::LeftButton);
    w.mouse(QEvent::MouseButtonRelease, w.pointOf("wall.fbi"), Qt::NoButton);
    EXPECT_EQ(w.selectedFiles(), QStringList{"wall.fbi"});
    EXPECT_EQ(w.row("wall.fbi"), 0);
}

TEST(TableChart, TheTablesViewMenuShowsAndHidesIt) {
    ChartWindow w;
    QAction* item = nullptr;
    for (QAction* action : w.table.findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_G))
            item = action;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Chart"));
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(w.chart().isVisible());
    item->trigger();
    EXPECT_TRUE(w.chart().isVisible());
}

TEST(TableChart, DoubleClickAsksForTheUnit) {
    ChartWindow w;
    QSignalSpy activated(&w.table, &FieldTable::unitActivated);
    QTest::mouseDClick(w.chart().chartView(), Qt::LeftButton, Qt::NoModifier, w.pointOf("scout.fbi"));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(),
              QDir(w.dir.path()).filePath(QStringLiteral("units/scout.fbi")));
}

TEST(TableChart, ExportWritesAPngOrSvgPictureWhereTheUserChose) {
    ChartWindow w;
    QTemporaryDir out;
    const QString png = out.filePath(QStringLiteral("chart.png"));
    const QString svg = out.filePath(QStringLiteral("chart.SVG"));
    w.files.choices = {png, svg, QString()};
    w.chart().exportChart();
    w.chart().exportChart();
    w.chart().exportChart(); // cancelled: nothing written
    ASSERT_EQ(w.files.requests.size(), 3u);
    EXPECT_TRUE(w.files.requests[0].save);
    EXPECT_EQ(w.files.requests[1].startFile, png);

    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), w.chart().chartView()->size());
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("<svg")) << bytes.left(200).toStdString();
    EXPECT_TRUE(bytes.contains("Total DPS by MaxDamage"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(w.messages.shown.empty());

    // A folder that cannot be written is said so.
    w.files.choices = {out.filePath(QStringLiteral("missing/chart.png"))};
    w.chart().exportChart();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_TRUE(w.messages.shown[0].text.startsWith(QStringLiteral("The chart could not be written to ")));
}

} // namespace
} // namespace nirb::test
