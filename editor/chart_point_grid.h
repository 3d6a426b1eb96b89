#pragma once

#include <QPointF>
#include <QRectF>

#include <vector>

namespace nirb::editor {

// Where the drawn points lie, in square cells of the widget: the point under the mouse is looked for in
// the cells around it only, so hovering answers at once whatever the number of points.
class ChartPointGrid {
public:
    ChartPointGrid() = default;
    ChartPointGrid(const std::vector<QPointF>& positions, const QRectF& area, double cellSize);

    // The index of the position nearest to at within radius, or -1. Of equally near ones, the one drawn
    // last (on top) wins.
    int nearest(QPointF at, double radius) const;

    // The indexes of the positions inside rect, in drawing order.
    std::vector<int> inside(const QRectF& rect) const;

private:
    int column(double x) const;
    int row(double y) const;

    const std::vector<QPointF>* positions_ = nullptr;
    QRectF area_;
    double cellSize_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<int> cellStart_; // per cell, where its indexes begin in indexes_ (one more entry at the end)
    std::vector<int> indexes_;   // the positions' indexes, cell by cell, each cell's in drawing order
};

} // namespace nirb::editor
