#include "editor/chart_point_grid.h"

#include <algorithm>
#include <cmath>

namespace nirb::editor {

ChartPointGrid::ChartPointGrid(const std::vector<QPointF>& positions, const QRectF& area, double cellSize)
    : positions_(&positions), area_(area), cellSize_(std::max(cellSize, 1.0)) {
    columns_ = std::max(1, static_cast<int>(std::ceil(area.width() / cellSize_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(area.height() / cellSize_)));
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    std::vector<int> cellOf(positions.size());
    cellStart_.assign(cells + 1, 0);
    for (std::size_t index = 0; index < positions.size(); ++index) {
        const int cell = row(positions[index].y()) * columns_ + column(positions[index].x());
        cellOf[index] = cell;
        ++cellStart_[static_cast<std::size_t>(cell) + 1];
    }
    for (std::size_t cell = 0; cell < cells; ++cell)
        cellStart_[cell + 1] += cellStart_[cell];
    indexes_.resize(positions.size());
    std::vector<int> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t index = 0; index < positions.size(); ++index)
        indexes_[static_cast<std::size_t>(filled[static_cast<std::size_t>(cellOf[index])]++)] =
            static_cast<int>(index);
}

int ChartPointGrid::column(double x) const {
    return std::clamp(static_cast<int>(std::floor((x - area_.left()) / cellSize_)), 0, columns_ - 1);
}

int ChartPointGrid::row(double y) const {
    return std::clamp(static_cast<int>(std::floor((y - area_.top()) / cellSize_)), 0, rows_ - 1);
}

int ChartPointGrid::nearest(QPointF at, double radius) const {
    if (!positions_)
        return -1;
    int best = -1;
    double bestDistance = radius * radius;
    for (int r = row(at.y() - radius); r <= row(at.y() + radius); ++r) {
        for (int c = column(at.x() - radius); c <= column(at.x() + radius); ++c) {
            const auto cell = static_cast<std::size_t>(r * columns_ + c);
            for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const int index = indexes_[static_cast<std::size_t>(i)];
                const QPointF offset = (*positions_)[static_cast<std::size_t>(index)] - at;
                const double distance = offset.x() * offset.x() + offset.y() * offset.y();
                if (distance < bestDistance || (distance == bestDistance && index > best)) {
                    best = index;
                    bestDistance = distance;
                }
            }
        }
    }
    return best;
}

std::vector<int> ChartPointGrid::inside(const QRectF& rect) const {
    std::vector<int> found;
    if (!positions_)
        return found;
    const QRectF normal = rect.normalized();
    for (int r = row(normal.top()); r <= row(normal.bottom()); ++r) {
        for (int c = column(normal.left()); c <= column(normal.right()); ++c) {
            const auto cell = static_cast<std::size_t>(r * columns_ + c);
            for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const int index = indexes_[static_cast<std::size_t>(i)];
                if (normal.contains((*positions_)[static_cast<std::size_t>(index)]))
                    found.push_back(index);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace nirb::editor
