// The chart beside the table for 20,000 units: the whole scatter drawn into an image of a window's size,
// and the point under the mouse found for a thousand places of the plot.
#include "editor/chart_view.h"
#include "pass_times.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kUnits = 20000;

nirb::editor::ChartData twentyThousandUnits() {
    std::mt19937 random(7);
    std::lognormal_distribution<double> cost(6, 1);
    std::normal_distribution<double> damage(2000, 600);
    std::vector<nirb::editor::ChartSourceRow> rows;
    rows.reserve(kUnits);
    const QString sides[] = {QStringLiteral("ARM"), QStringLiteral("CORE"), QStringLiteral("GOK")};
    for (int unit = 0; unit < kUnits; ++unit)
        rows.push_back(
            {unit, QStringLiteral("UNIT%1").arg(unit), cost(random), damage(random), sides[unit % 3]});
    return nirb::editor::makeChartData(rows, QStringLiteral("BuildCostMetal"), QStringLiteral("MaxDamage"),
                                       nirb::editor::AxisScale::Logarithmic, nirb::editor::AxisScale::Linear);
}

void BM_ChartTwentyThousandPointsDrawn(benchmark::State& state) {
    nirb::editor::ChartView view;
    view.resize(1000, 700);
    view.setScatter(twentyThousandUnits());
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        times.time([&] {
            QPainter painter(&image);
            view.picture().paint(painter, false);
        });
    }
}
BENCHMARK(BM_ChartTwentyThousandPointsDrawn)->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_ChartHoverThousandPlaces(benchmark::State& state) {
    nirb::editor::ChartView view;
    view.resize(1000, 700);
    view.setScatter(twentyThousandUnits());
    const QRectF plot = view.picture().plotArea();
    int found = 0;
    nirb::bench::PassTimes times(state);
    for (auto _ : state) {
        times.time([&] {
            for (int place = 0; place < 1000; ++place) {
                const QPoint at(static_cast<int>(plot.left() + plot.width() * (place % 40) / 40.0),
                                static_cast<int>(plot.top() + plot.height() * (place / 40) / 25.0));
                found += view.rowAt(at) >= 0;
            }
        });
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_ChartHoverThousandPlaces)->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace
