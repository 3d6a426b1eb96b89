#include "editor/chart_source.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace nirb::editor {
namespace {

// Name, BuildCostMetal, MaxDamage, Side: as a table shows them.
QStandardItemModel* unitTable(QObject* parent) {
    const QStringList cells[] = {
        {QStringLiteral("ARMPW"), QStringLiteral("45"), QStringLiteral("250"), QStringLiteral("ARM")},
        {QStringLiteral("CORAK"), QStringLiteral(""), QStringLiteral("280"), QStringLiteral("CORE")},
        {QStringLiteral("ARMHAM"), QStringLiteral("120.5"), QStringLiteral("many"), QStringLiteral(" ARM ")},
    };
    auto* model = new QStandardItemModel(3, 4, parent);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            model->setItem(row, column, new QStandardItem(cells[row][column]));
    return model;
}

TEST(ChartSource, RowsOfATableModel) {
    QObject owner;
    const auto* model = unitTable(&owner);
    const std::vector<ChartSourceRow> rows = chartRowsOf(*model, ChartColumns{0, 1, 2, 3});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(rows[0].label, QStringLiteral("ARMPW"));
    EXPECT_EQ(rows[0].x, 45.0);
    EXPECT_EQ(rows[0].y, 250.0);
    EXPECT_EQ(rows[1].x, std::nullopt); // empty
    EXPECT_EQ(rows[2].x, 120.5);
    EXPECT_EQ(rows[2].y, std::nullopt); // no number
    EXPECT_EQ(rows[2].id, 2);
    EXPECT_EQ(rows[2].category, QStringLiteral("ARM")); // one category with ARMPW's

    const ChartData data = makeChartData(rows, QStringLiteral("BuildCostMetal"), QStringLiteral("MaxDamage"),
                                         AxisScale::Linear, AxisScale::Linear);
    EXPECT_EQ(data.points.size(), 1u);
    EXPECT_EQ(data.withoutValue, 2);

    // Without a colouring column every row is of one, unnamed category.
    EXPECT_EQ(chartRowsOf(*model, ChartColumns{0, 1, 2, -1})[0].category, QString());
}

TEST(ChartSource, OneColumnsValues) {
    QObject owner;
    const auto* model = unitTable(&owner);
    EXPECT_EQ(chartValuesOf(*model, 1), (std::vector<std::optional<double>>{45.0, std::nullopt, 120.5}));
}

} // namespace
} // namespace nirb::editor
