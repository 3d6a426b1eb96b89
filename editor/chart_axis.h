#pragma once

#include "editor/chart_data.h"

#include <QString>

#include <vector>

namespace nirb::editor {

// The stretch of values an axis shows and how it spreads them: fraction() gives 0 at low and 1 at high,
// in the logarithm of the value on a logarithmic axis.
class ChartAxis {
public:
    ChartAxis() = default;
    ChartAxis(double low, double high, AxisScale scale);

    // An axis around the values with a little room on both sides, so no point sits on the frame. Values a
    // logarithmic axis cannot show must already be left out.
    static ChartAxis around(double lowest, double highest, AxisScale scale);

    double low() const { return low_; }
    double high() const { return high_; }
    AxisScale scale() const { return scale_; }

    double fraction(double value) const;
    double valueAt(double fraction) const;

    // Round values to mark along the axis: steps of 1, 2 or 5 times a power of ten; on a logarithmic axis
    // the powers of ten, with 2 and 5 between them when the axis spans less than two of them.
    std::vector<double> ticks(int wanted) const;

private:
    double mapped(double value) const;

    double low_ = 0;
    double high_ = 1;
    AxisScale scale_ = AxisScale::Linear;
};

// A value as the chart writes it: up to four significant digits, no trailing zeros.
QString chartNumberText(double value);

} // namespace nirb::editor
