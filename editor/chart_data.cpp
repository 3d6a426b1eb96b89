#include "editor/chart_data.h"

#include "core/number_value.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace nirb::editor {

namespace {

bool scaleShows(AxisScale scale, double value) {
    return scale == AxisScale::Linear || value > 0;
}

// The value at fraction q of the sorted values, between neighbours (as most statistics programs do).
double quantile(const std::vector<double>& sorted, double q) {
    const double position = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

// Histograms of many thousands of units stay readable.
constexpr int kMostBins = 200;

} // namespace

ChartData makeChartData(const std::vector<ChartSourceRow>& rows, const QString& xName, const QString& yName,
                        AxisScale xScale, AxisScale yScale) {
    ChartData data;
    data.xName = xName;
    data.yName = yName;
    data.xScale = xScale;
    data.yScale = yScale;
    data.points.reserve(rows.size());
    std::unordered_map<QString, int> categoryIndex;
    for (const ChartSourceRow& row : rows) {
        if (!row.x || !row.y || !std::isfinite(*row.x) || !std::isfinite(*row.y)) {
            ++data.withoutValue;
            continue;
        }
        if (!scaleShows(xScale, *row.x) || !scaleShows(yScale, *row.y)) {
            ++data.notPositiveOnLog;
            continue;
        }
        const auto [found, added] =
            categoryIndex.try_emplace(row.category, static_cast<int>(data.categories.size()));
        if (added)
            data.categories.push_back(row.category);
        data.points.push_back(ChartPoint{row.id, row.label, *row.x, *row.y, found->second});
    }
    return data;
}

std::optional<double> chartValueOfCell(const QString& cell) {
    return core::numberValue(std::u16string_view(reinterpret_cast<const char16_t*>(cell.utf16()),
                                                 static_cast<std::size_t>(cell.size())));
}

QString leftOutCaption(const ChartData& data, const QString& rowNoun) {
    QStringList parts;
    if (data.withoutValue > 0)
        parts << QStringLiteral("%1 %2 without a value").arg(data.withoutValue).arg(rowNoun);
    if (data.notPositiveOnLog > 0)
        parts << QStringLiteral("%1 %2 with a value of 0 or less on a logarithmic axis")
                     .arg(data.notPositiveOnLog)
                     .arg(rowNoun);
    return parts.join(QStringLiteral(", "));
}

Histogram makeHistogram(const std::vector<std::optional<double>>& values, const QString& name) {
    Histogram histogram;
    histogram.name = name;
    std::vector<double> sorted;
    sorted.reserve(values.size());
    for (const auto& value : values) {
        if (value && std::isfinite(*value))
            sorted.push_back(*value);
        else
            ++histogram.withoutValue;
    }
    if (sorted.empty())
        return histogram;
    std::sort(sorted.begin(), sorted.end());
    const double low = sorted.front();
    const double high = sorted.back();
    histogram.low = low;
    const double n = static_cast<double>(sorted.size());
    if (high == low) {
        histogram.binWidth = 1;
        histogram.counts = {static_cast<int>(sorted.size())};
        return histogram;
    }
    const double spread = quantile(sorted, 0.75) - quantile(sorted, 0.25);
    int bins = 0;
    if (spread > 0)
        bins = static_cast<int>(std::ceil((high - low) / (2 * spread / std::cbrt(n))));
    else
        bins = static_cast<int>(std::ceil(std::sqrt(n)));
    bins = std::clamp(bins, 1, kMostBins);
    histogram.binWidth = (high - low) / bins;
    histogram.counts.assign(static_cast<std::size_t>(bins), 0);
    for (double value : sorted) {
        // The highest value belongs to the last bin rather than one of its own.
        const int bin = std::min(static_cast<int>((value - low) / histogram.binWidth), bins - 1);
        ++histogram.counts[static_cast<std::size_t>(bin)];
    }
    return histogram;
}

} // namespace nirb::editor
