#pragma once

#include "editor/chart_data.h"
#include "editor/chart_picture.h"

#include <QList>
#include <QWidget>

namespace nirb::editor {

// The chart beside the table: a scatter of two columns (one point per row) or a histogram of one. Hovering a
// point shows its name and values; a click reports its row, a double click asks to open it, and dragging a
// rectangle reports the rows inside it, for the table to select.
class ChartView : public QWidget {
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);

    void setScatter(ChartData data);
    void setHistogram(Histogram histogram);
    // What the caption and the histogram's count call the rows: "units" or "weapons".
    void setRowNoun(const QString& noun);
    // Rings the points of these rows: the table's selection, followed.
    void setSelectedRows(const QList<int>& ids);

    const ChartPicture& picture() const { return picture_; }
    // The row id of the point within a few pixels of at, or -1.
    int rowAt(QPoint at) const;
    // The tooltip shown for the place at, empty when nothing is there.
    QString toolTipAt(QPoint at) const;

    // Both write the chart at the widget's size; false when the file cannot be written.
    bool exportPng(const QString& path) const;
    bool exportSvg(const QString& path) const;

    QSize sizeHint() const override;

signals:
    void rowClicked(int id);
    void rowActivated(int id);
    void rowsSelected(const QList<int>& ids);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr double kHoverRadius = 6;

    void layOut();
    int pointIndexAt(QPoint at) const;

    ChartPicture picture_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressedAt_;
    QRect band_;
};

} // namespace nirb::editor
