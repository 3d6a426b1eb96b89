#pragma once

#include "editor/chart_axis.h"
#include "editor/chart_data.h"
#include "editor/chart_point_grid.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <unordered_set>
#include <vector>

class QPainter;

namespace nirb::editor {

// The chart as a picture: a scatter of two columns or a histogram of one, laid out for a size and drawn on
// any painter (the widget, an image, an SVG file). Drawn with QPainter rather than Qt Charts: a Qt Charts
// scatter of 20,000 points took 0.7 to 1.4 s to draw into an image (Qt 6.4, offscreen), far from the 50 ms a
// redraw may take, and it has no way to select points by a dragged rectangle. Points are copies of one small
// image per colour, found again through a grid of cells.
class ChartPicture {
public:
    static constexpr double kPointRadius = 3;

    void setScatter(ChartData data);
    void setHistogram(Histogram histogram);
    void setRowNoun(const QString& noun) { rowNoun_ = noun; }
    void setHighlighted(const std::vector<int>& ids);
    bool isHighlighted(int id) const { return highlighted_.contains(id); }

    bool showsHistogram() const { return showsHistogram_; }
    const ChartData& scatter() const { return scatter_; }
    const Histogram& histogram() const { return histogram_; }

    // Places the plot, the axes and the legend in a picture of size and every point on the plot.
    void layOut(QSize size, const QFont& font);
    void paint(QPainter& painter, bool vectorOutput) const;

    QRectF plotArea() const { return plotArea_; }
    QPointF positionOf(int pointIndex) const { return positions_[static_cast<std::size_t>(pointIndex)]; }
    int pointAt(QPointF at, double radius) const { return grid_.nearest(at, radius); }
    std::vector<int> pointsIn(const QRectF& rect) const { return grid_.inside(rect); }
    int barAt(QPointF at) const;

    QString pointToolTip(int pointIndex) const;
    QString barToolTip(int bar) const;
    // One entry per category, in the order of the points' first appearance; none when nothing is coloured.
    std::vector<QString> legendEntries() const;
    QString caption() const;

    static QColor categoryColour(int category);

private:
    void layOutScatter(const QFontMetricsF& metrics);
    void layOutHistogram(const QFontMetricsF& metrics);
    void paintAxes(QPainter& painter) const;
    void paintPoints(QPainter& painter, bool vectorOutput) const;
    void paintBars(QPainter& painter) const;
    void paintLegend(QPainter& painter) const;
    QRectF barRect(int bar) const;

    ChartData scatter_;
    Histogram histogram_;
    bool showsHistogram_ = false;
    QString rowNoun_ = QStringLiteral("units");
    std::unordered_set<int> highlighted_;

    QSize size_;
    QFont font_;
    QRectF plotArea_;
    QRectF legendArea_;
    ChartAxis xAxis_;
    ChartAxis yAxis_;
    std::vector<QPointF> positions_;
    ChartPointGrid grid_;
    std::vector<QImage> stamps_; // a point of each category, drawn once and copied for every point
};

} // namespace nirb::editor
