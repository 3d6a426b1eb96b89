#include "editor/chart_axis.h"

#include <algorithm>
#include <cmath>

namespace nirb::editor {

namespace {

constexpr double kRoom = 0.05; // of the axis's length, on each side of the values

} // namespace

ChartAxis::ChartAxis(double low, double high, AxisScale scale) : low_(low), high_(high), scale_(scale) {}

ChartAxis ChartAxis::around(double lowest, double highest, AxisScale scale) {
    if (scale == AxisScale::Logarithmic) {
        double low = std::log10(lowest);
        double high = std::log10(highest);
        if (high == low) {
            low -= 0.5;
            high += 0.5;
        }
        const double room = (high - low) * kRoom;
        return ChartAxis(std::pow(10.0, low - room), std::pow(10.0, high + room), scale);
    }
    if (highest == lowest) {
        const double room = lowest == 0 ? 1 : std::abs(lowest) * 0.5;
        return ChartAxis(lowest - room, highest + room, scale);
    }
    const double room = (highest - lowest) * kRoom;
    return ChartAxis(lowest - room, highest + room, scale);
}

double ChartAxis::mapped(double value) const {
    return scale_ == AxisScale::Logarithmic ? std::log10(value) : value;
}

double ChartAxis::fraction(double value) const {
    const double low = mapped(low_);
    return (mapped(value) - low) / (mapped(high_) - low);
}

double ChartAxis::valueAt(double fraction) const {
    const double value = mapped(low_) + fraction * (mapped(high_) - mapped(low_));
    return scale_ == AxisScale::Logarithmic ? std::pow(10.0, value) : value;
}

std::vector<double> ChartAxis::ticks(int wanted) const {
    std::vector<double> ticks;
    if (scale_ == AxisScale::Logarithmic) {
        const int first = static_cast<int>(std::floor(std::log10(low_)));
        const int last = static_cast<int>(std::ceil(std::log10(high_)));
        const bool fewDecades = std::log10(high_) - std::log10(low_) < 2;
        // Over very many powers of ten, every second or fifth or so, so the labels do not run together.
        const int decadeStep = std::max(1, (last - first + wanted - 1) / std::max(wanted, 1));
        for (int power = first; power <= last; power += decadeStep) {
            const double decade = std::pow(10.0, power);
            for (double step : {1.0, 2.0, 5.0}) {
                if (step != 1.0 && !fewDecades)
                    continue;
                const double value = step * decade;
                if (value >= low_ && value <= high_)
                    ticks.push_back(value);
            }
        }
        return ticks;
    }
    const double rough = (high_ - low_) / std::max(wanted, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double normal = rough / magnitude;
    const double step = (normal < 1.5 ? 1 : normal < 3 ? 2 : normal < 7 ? 5 : 10) * magnitude;
    // Counted in whole steps, so the ticks carry no sum of rounding errors.
    const double first = std::ceil(low_ / step - 1e-9);
    for (double count = first; count * step <= high_ + step * 1e-9; ++count)
        ticks.push_back(count == 0 ? 0.0 : count * step);
    return ticks;
}

QString chartNumberText(double value) {
    return QString::number(value, 'g', 4);
}

} // namespace nirb::editor
