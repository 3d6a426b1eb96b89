#include "editor/chart_point_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace nirb::editor {
namespace {

TEST(ChartPointGrid, NearestWithinTheRadius) {
    // Cells of 8 pixels: the first three points share or neighbour a cell.
    const std::vector<QPointF> positions = {{10, 10}, {14, 10}, {10, 13}, {50, 50}, {99, 99}, {14, 10}};
    const ChartPointGrid grid(positions, QRectF(0, 0, 100, 100), 8);
    struct Case {
        QPointF at;
        int nearest;
    };
    const Case cases[] = {
        {{11, 10.5}, 0},  {{12.5, 10}, 5}, // two points at one place: the one drawn last
        {{10, 12}, 2},    {{9, 16}, 2},    {{52, 53}, 3},
        {{99.5, 100}, 4}, {{30, 30}, -1},  {{57, 50}, -1}, // 7 pixels away, radius 6
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.nearest(c.at, 6), c.nearest) << c.at.x() << "," << c.at.y();
}

TEST(ChartPointGrid, InsideARectangleInDrawingOrder) {
    const std::vector<QPointF> positions = {{60, 60}, {10, 10}, {14, 10}, {50, 50}, {99, 99}};
    const ChartPointGrid grid(positions, QRectF(0, 0, 100, 100), 8);
    EXPECT_EQ(grid.inside(QRectF(QPointF(70, 70), QPointF(12, 5))), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(grid.inside(QRectF(20, 20, 10, 10)), std::vector<int>{});
}

} // namespace
} // namespace nirb::editor
