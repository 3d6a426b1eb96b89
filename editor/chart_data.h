#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace nirb::editor {

// How an axis maps values to distance: logarithmic axes leave out values of 0 or less.
enum class AxisScale { Linear, Logarithmic };

// One unit (or weapon) as the chart is handed it, whatever view it comes from. A value is absent when its
// cell is empty or no number.
struct ChartSourceRow {
    int id = 0;    // the row's id in the view the chart sits beside: what the chart's signals report
    QString label; // what the tooltip names the point by (the unit's name)
    std::optional<double> x;
    std::optional<double> y;
    QString category; // the text the point is coloured by (empty: no colouring)
};

struct ChartPoint {
    int id = 0;
    QString label;
    double x = 0;
    double y = 0;
    int category = 0; // index into ChartData::categories

    bool operator==(const ChartPoint&) const = default;
};

// What the scatter plots: the rows with a value on both axes that the axes' scales can show, the names of
// the categories in order of first appearance, and how many rows were left out.
struct ChartData {
    QString xName;
    QString yName;
    AxisScale xScale = AxisScale::Linear;
    AxisScale yScale = AxisScale::Linear;
    std::vector<ChartPoint> points;
    std::vector<QString> categories;
    int withoutValue = 0;     // rows whose x or y is empty or no number
    int notPositiveOnLog = 0; // rows with both values, left out because a logarithmic axis cannot show one
};

ChartData makeChartData(const std::vector<ChartSourceRow>& rows, const QString& xName, const QString& yName,
                        AxisScale xScale, AxisScale yScale);

// The value of a table cell as the chart reads it: the number the checker reads, or nothing.
std::optional<double> chartValueOfCell(const QString& cell);

// The caption under the chart saying what it left out ("3 units without a value"), empty when nothing was.
QString leftOutCaption(const ChartData& data, const QString& rowNoun);

// A histogram of one column: equal bins from lowest to highest value.
struct Histogram {
    QString name;
    double low = 0;
    double binWidth = 1;
    std::vector<int> counts;
    int withoutValue = 0;
};

// Bins by the Freedman-Diaconis rule (width 2 IQR / cbrt(n)); when the spread between the quartiles is 0
// the square root of the count is taken as the number of bins instead.
Histogram makeHistogram(const std::vector<std::optional<double>>& values, const QString& name);

} // namespace nirb::editor
