#include "editor/chart_view.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nirb::editor {
namespace {

// Five units on a 0..100 square, two of them close together, coloured by side.
std::vector<ChartSourceRow> fiveUnits() {
    return {
        {10, QStringLiteral("ARMPW"), 10, 10, QStringLiteral("ARM")},
        {11, QStringLiteral("CORAK"), 20, 15, QStringLiteral("CORE")},
        {12, QStringLiteral("ARMROCK"), 80, 90, QStringLiteral("ARM")},
        {13, QStringLiteral("ARMHAM"), 81, 91, QStringLiteral("ARM")},
        {14, QStringLiteral("CORSTORM"), 50, 50, QStringLiteral("CORE")},
    };
}

class ChartViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(400, 300);
        view.setScatter(makeChartData(fiveUnits(), QStringLiteral("Speed"), QStringLiteral("MaxDamage"),
                                      AxisScale::Linear, AxisScale::Linear));
    }

    QPoint at(int pointIndex, QPoint offset = {}) const {
        return view.picture().positionOf(pointIndex).toPoint() + offset;
    }

    void send(QEvent::Type type, QPoint position, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(position), QPointF(view.mapToGlobal(position)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }

    ChartView view;
};

TEST_F(ChartViewTest, HoverFindsTheNearestPointAndNamesIt) {
    EXPECT_EQ(view.rowAt(at(4, QPoint(3, -2))), 14);
    EXPECT_EQ(view.toolTipAt(at(4, QPoint(3, -2))),
              QStringLiteral("CORSTORM\nSpeed: 50\nMaxDamage: 50\nCORE"));
    // Of two close points, the nearer one.
    const QPoint between = (at(2) + at(3)) / 2;
    EXPECT_EQ(view.rowAt(at(2) + (at(2) - between)), 12);
    EXPECT_EQ(view.rowAt(at(3) + (at(3) - between)), 13);
    // Nothing within a few pixels: no point, no tooltip.
    EXPECT_EQ(view.rowAt(at(4, QPoint(20, 0))), -1);
    EXPECT_EQ(view.toolTipAt(at(4, QPoint(20, 0))), QString());
}

TEST_F(ChartViewTest, ClickAndDoubleClickReportTheRow) {
    QSignalSpy clicked(&view, &ChartView::rowClicked);
    QSignalSpy activated(&view, &ChartView::rowActivated);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at(1, QPoint(1, 1)));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 11);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, at(0));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 10);
    // A click on empty ground reports nothing.
    clicked.clear();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at(4, QPoint(30, 0)));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ChartViewTest, DraggedRectangleSelectsTheRowsInside) {
    QSignalSpy selected(&view, &ChartView::rowsSelected);
    QSignalSpy clicked(&view, &ChartView::rowClicked);
    // From left of CORSTORM and below it up past ARMHAM: CORSTORM, ARMROCK and ARMHAM.
    const QPoint from = at(4, QPoint(-10, 10));
    const QPoint to = at(3, QPoint(10, -10));
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QList<int>>(), (QList<int>{12, 13, 14}));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ChartViewTest, LogarithmicAxisLeavesOutValuesOfZeroOrLessAndSaysHowMany) {
    auto rows = fiveUnits();
    rows[0].x = 0;
    rows[1].x = -3;
    rows.push_back({15, QStringLiteral("CORTHUD"), std::nullopt, 40, QStringLiteral("CORE")});
    view.setScatter(makeChartData(rows, QStringLiteral("Speed"), QStringLiteral("MaxDamage"),
                                  AxisScale::Logarithmic, AxisScale::Linear));
    EXPECT_EQ(view.picture().scatter().points.size(), 3u);
    EXPECT_EQ(
        view.picture().caption(),
        QStringLiteral("1 units without a value, 2 units with a value of 0 or less on a logarithmic axis"));
    // The points left are still found where they are drawn.
    EXPECT_EQ(view.rowAt(at(0)), 12);
}

TEST_F(ChartViewTest, OneLegendEntryPerCategoryInTheirColours) {
    EXPECT_EQ(view.picture().legendEntries(),
              (std::vector<QString>{QStringLiteral("ARM"), QStringLiteral("CORE")}));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(view.exportPng(path));
    const QImage image(path);
    EXPECT_EQ(image.pixelColor(at(0)).rgb(), ChartPicture::categoryColour(0).rgb()); // ARMPW
    EXPECT_EQ(image.pixelColor(at(4)).rgb(), ChartPicture::categoryColour(1).rgb()); // CORSTORM

    // Without a text column to colour by, no legend.
    auto rows = fiveUnits();
    for (auto& row : rows)
        row.category.clear();
    view.setScatter(makeChartData(rows, QStringLiteral("Speed"), QStringLiteral("MaxDamage"),
                                  AxisScale::Linear, AxisScale::Linear));
    EXPECT_TRUE(view.picture().legendEntries().empty());
}

TEST_F(ChartViewTest, ExportsPngOfTheWidgetsSizeAndSvg) {
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("chart.png"));
    const QString svg = folder.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(view.exportPng(png));
    EXPECT_EQ(QImage(png).size(), QSize(400, 300));
    ASSERT_TRUE(view.exportSvg(svg));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // One circle per unit, drawn as shapes rather than an embedded picture.
    EXPECT_EQ(text.count("<circle"), 5);
    EXPECT_FALSE(text.contains("<image"));
    EXPECT_FALSE(view.exportSvg(folder.filePath(QStringLiteral("missing/chart.svg"))));
}

TEST_F(ChartViewTest, HistogramBarsTellTheirRangeAndCount) {
    view.setHistogram(makeHistogram({1, 2, 2, 3, 3, 3, 4, 10}, QStringLiteral("MaxDamage")));
    const QRectF plot = view.picture().plotArea();
    // The first bar (1 to 2.125, 3 units) at its foot.
    const QPoint foot(static_cast<int>(plot.left() + plot.width() / 16), static_cast<int>(plot.bottom() - 2));
    EXPECT_EQ(view.toolTipAt(foot), QStringLiteral("MaxDamage: 1 to 2.125\n3 units"));
    EXPECT_EQ(view.rowAt(foot), -1);
    EXPECT_EQ(view.toolTipAt(QPoint(static_cast<int>(plot.left() + 2), static_cast<int>(plot.top() + 2))),
              QString());
}

} // namespace
} // namespace nirb::editor
