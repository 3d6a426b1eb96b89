#include "editor/chart_axis.h"
#include "editor/chart_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace nirb::editor {
namespace {

std::vector<ChartSourceRow> sampleRows() {
    return {
        {0, QStringLiteral("ARMPW"), 10, 200, QStringLiteral("ARM")},
        {1, QStringLiteral("CORAK"), 0, 150, QStringLiteral("CORE")},
        {2, QStringLiteral("ARMCOM"), -5, 3000, QStringLiteral("ARM")},
        {3, QStringLiteral("CORCOM"), std::nullopt, 3000, QStringLiteral("CORE")},
        {4, QStringLiteral("ARMFLEA"), 4, std::nullopt, QStringLiteral("ARM")},
        {5, QStringLiteral("CORGATOR"), 20, 0, QStringLiteral("")},
    };
}

std::vector<int> idsOf(const ChartData& data) {
    std::vector<int> ids;
    for (const ChartPoint& point : data.points)
        ids.push_back(point.id);
    return ids;
}

TEST(ChartData, KeepsRowsWithBothValuesAndCountsTheOthers) {
    struct Case {
        AxisScale x;
        AxisScale y;
        std::vector<int> ids;
        int notPositive;
    };
    const Case cases[] = {
        {AxisScale::Linear, AxisScale::Linear, {0, 1, 2, 5}, 0},
        {AxisScale::Logarithmic, AxisScale::Linear, {0, 5}, 2},
        {AxisScale::Linear, AxisScale::Logarithmic, {0, 1, 2}, 1},
        {AxisScale::Logarithmic, AxisScale::Logarithmic, {0}, 3},
    };
    for (const Case& c : cases) {
        const ChartData data =
            makeChartData(sampleRows(), QStringLiteral("X"), QStringLiteral("Y"), c.x, c.y);
        EXPECT_EQ(idsOf(data), c.ids);
        EXPECT_EQ(data.withoutValue, 2); // CORCOM has no x, ARMFLEA no y
        EXPECT_EQ(data.notPositiveOnLog, c.notPositive);
    }
}

TEST(ChartData, CaptionSaysWhatWasLeftOut) {
    const ChartData logData = makeChartData(sampleRows(), QStringLiteral("X"), QStringLiteral("Y"),
                                            AxisScale::Logarithmic, AxisScale::Linear);
    EXPECT_EQ(
        leftOutCaption(logData, QStringLiteral("units")),
        QStringLiteral("2 units without a value, 2 units with a value of 0 or less on a logarithmic axis"));
    const ChartData whole = makeChartData({sampleRows().front()}, QStringLiteral("X"), QStringLiteral("Y"),
                                          AxisScale::Linear, AxisScale::Linear);
    EXPECT_EQ(leftOutCaption(whole, QStringLiteral("units")), QString());
}

TEST(ChartData, CategoriesInOrderOfFirstAppearance) {
    const ChartData data = makeChartData(sampleRows(), QStringLiteral("X"), QStringLiteral("Y"),
                                         AxisScale::Linear, AxisScale::Linear);
    EXPECT_EQ(data.categories,
              (std::vector<QString>{QStringLiteral("ARM"), QStringLiteral("CORE"), QString()}));
    EXPECT_EQ(data.points[1].category, 1); // CORAK
    EXPECT_EQ(data.points[3].category, 2); // CORGATOR, without a category
}

TEST(ChartData, CellValues) {
    EXPECT_EQ(chartValueOfCell(QStringLiteral("12")), 12.0);
    EXPECT_EQ(chartValueOfCell(QStringLiteral("-2.5")), -2.5);
    EXPECT_EQ(chartValueOfCell(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(chartValueOfCell(QStringLiteral("ARM")), std::nullopt);
}

TEST(Histogram, BinCountsOfKnownData) {
    struct Case {
        std::vector<std::optional<double>> values;
        std::vector<int> counts;
        double binWidth;
        int withoutValue;
    };
    const Case cases[] = {
        // Quartiles 2 and 3.25: width 2 * 1.25 / cbrt(8) = 1.25, so ceil(9 / 1.25) = 8 bins of 9/8.
        {{1, 2, 2, 3, 3, 3, 4, 10, std::nullopt}, {3, 3, 1, 0, 0, 0, 0, 1}, 1.125, 1},
        // No spread between the quartiles: ceil(sqrt(5)) = 3 bins.
        {{5, 5, 5, 5, 9}, {4, 0, 1}, 4.0 / 3.0, 0},
        // One value only: one bar.
        {{2, 2}, {2}, 1, 0},
        {{std::nullopt}, {}, 1, 1},
    };
    for (const Case& c : cases) {
        const Histogram histogram = makeHistogram(c.values, QStringLiteral("MaxDamage"));
        EXPECT_EQ(histogram.counts, c.counts);
        EXPECT_DOUBLE_EQ(histogram.binWidth, c.binWidth);
        EXPECT_EQ(histogram.withoutValue, c.withoutValue);
    }
}

TEST(ChartAxis, RoundTicks) {
    EXPECT_EQ(ChartAxis(0, 10, AxisScale::Linear).ticks(6), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(ChartAxis(-0.25, 0.25, AxisScale::Linear).ticks(6),
              (std::vector<double>{-0.2, -0.1, 0, 0.1, 0.2}));
    EXPECT_EQ(ChartAxis(0.5, 2000, AxisScale::Logarithmic).ticks(6), (std::vector<double>{1, 10, 100, 1000}));
    EXPECT_EQ(ChartAxis(1.5, 60, AxisScale::Logarithmic).ticks(6), (std::vector<double>{2, 5, 10, 20, 50}));
    // Twelve powers of ten: every second one.
    EXPECT_EQ(ChartAxis(1, 1e12, AxisScale::Logarithmic).ticks(6),
              (std::vector<double>{1, 1e2, 1e4, 1e6, 1e8, 1e10, 1e12}));
}

TEST(ChartAxis, LogarithmicAxisSpreadsByPowersOfTen) {
    const ChartAxis axis(1, 1000, AxisScale::Logarithmic);
    EXPECT_NEAR(axis.fraction(10), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(axis.valueAt(2.0 / 3.0), 100, 1e-9);
}

} // namespace
} // namespace nirb::editor
