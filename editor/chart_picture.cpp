#include "editor/chart_picture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>

namespace nirb::editor {

namespace {

constexpr double kGap = 6; // between texts and the lines they label
constexpr double kTickLength = 4;
constexpr double kLegendSwatch = 10;
constexpr int kWantedTicks = 6;

// Colours told apart by most eyes, also in print; categories beyond them take them again.
constexpr std::array<QRgb, 10> kCategoryColours = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
                                                   0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};

QImage pointStamp(const QColor& colour) {
    const int side = static_cast<int>(ChartPicture::kPointRadius * 2) + 2;
    QImage stamp(side, side, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), ChartPicture::kPointRadius,
                        ChartPicture::kPointRadius);
    return stamp;
}

QString categoryName(const QString& category) {
    return category.isEmpty() ? QStringLiteral("(none)") : category;
}

} // namespace

QColor ChartPicture::categoryColour(int category) {
    return QColor(kCategoryColours[static_cast<std::size_t>(category) % kCategoryColours.size()]);
}

void ChartPicture::setScatter(ChartData data) {
    scatter_ = std::move(data);
    showsHistogram_ = false;
    stamps_.clear();
    for (std::size_t category = 0; category < std::max<std::size_t>(scatter_.categories.size(), 1);
         ++category)
        stamps_.push_back(pointStamp(categoryColour(static_cast<int>(category))));
    if (size_.isValid())
        layOut(size_, font_);
}

void ChartPicture::setHistogram(Histogram histogram) {
    histogram_ = std::move(histogram);
    showsHistogram_ = true;
    if (size_.isValid())
        layOut(size_, font_);
}

void ChartPicture::setHighlighted(const std::vector<int>& ids) {
    highlighted_ = std::unordered_set<int>(ids.begin(), ids.end());
}

std::vector<QString> ChartPicture::legendEntries() const {
    std::vector<QString> entries;
    if (showsHistogram_)
        return entries;
    if (scatter_.categories.size() == 1 && scatter_.categories.front().isEmpty())
        return entries;
    for (const QString& category : scatter_.categories)
        entries.push_back(categoryName(category));
    return entries;
}

QString ChartPicture::caption() const {
    if (showsHistogram_)
        return histogram_.withoutValue > 0
                   ? QStringLiteral("%1 %2 without a value").arg(histogram_.withoutValue).arg(rowNoun_)
                   : QString();
    return leftOutCaption(scatter_, rowNoun_);
}

void ChartPicture::layOut(QSize size, const QFont& font) {
    size_ = size;
    font_ = font;
    const QFontMetricsF metrics(font);
    if (showsHistogram_)
        layOutHistogram(metrics);
    else
        layOutScatter(metrics);
}

void ChartPicture::layOutScatter(const QFontMetricsF& metrics) {
    const auto& points = scatter_.points;
    if (points.empty()) {
        xAxis_ = ChartAxis::around(1, 1, scatter_.xScale);
        yAxis_ = ChartAxis::around(1, 1, scatter_.yScale);
    } else {
        const auto [xLow, xHigh] = std::minmax_element(
            points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        const auto [yLow, yHigh] = std::minmax_element(
            points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        xAxis_ = ChartAxis::around(xLow->x, xHigh->x, scatter_.xScale);
        yAxis_ = ChartAxis::around(yLow->y, yHigh->y, scatter_.yScale);
    }
    double widestTick = 0;
    for (double tick : yAxis_.ticks(kWantedTicks))
        widestTick = std::max(widestTick, metrics.horizontalAdvance(chartNumberText(tick)));
    double legendWidth = 0;
    for (const QString& entry : legendEntries())
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(entry) + kLegendSwatch + kGap);
    const double line = metrics.height();
    const double left = line + kGap + widestTick + kGap + kTickLength;
    const double right = legendWidth > 0 ? legendWidth + 3 * kGap : 2 * kGap;
    const double bottom = kTickLength + kGap + line + kGap + line + (caption().isEmpty() ? 0 : line + kGap);
    plotArea_ = QRectF(left, kGap + line / 2, size_.width() - left - right,
                       size_.height() - bottom - kGap - line / 2);
    legendArea_ = QRectF(plotArea_.right() + 2 * kGap, plotArea_.top(), legendWidth, plotArea_.height());

    positions_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        positions_[i] = QPointF(plotArea_.left() + xAxis_.fraction(points[i].x) * plotArea_.width(),
                                plotArea_.bottom() - yAxis_.fraction(points[i].y) * plotArea_.height());
    grid_ = ChartPointGrid(positions_, plotArea_, 2 * kPointRadius + 2);
}

void ChartPicture::layOutHistogram(const QFontMetricsF& metrics) {
    const auto& counts = histogram_.counts;
    const int most = counts.empty() ? 1 : *std::max_element(counts.begin(), counts.end());
    const double high =
        histogram_.low + histogram_.binWidth * static_cast<double>(std::max<std::size_t>(counts.size(), 1));
    xAxis_ = ChartAxis(histogram_.low, high, AxisScale::Linear);
    yAxis_ = ChartAxis(0, most * 1.05, AxisScale::Linear);
    double widestTick = 0;
    for (double tick : yAxis_.ticks(kWantedTicks))
        widestTick = std::max(widestTick, metrics.horizontalAdvance(chartNumberText(tick)));
    const double line = metrics.height();
    const double left = line + kGap + widestTick + kGap + kTickLength;
    const double bottom = kTickLength + kGap + line + kGap + line + (caption().isEmpty() ? 0 : line + kGap);
    plotArea_ = QRectF(left, kGap + line / 2, size_.width() - left - 2 * kGap,
                       size_.height() - bottom - kGap - line / 2);
    legendArea_ = QRectF();
    positions_.clear();
    grid_ = ChartPointGrid();
}

QRectF ChartPicture::barRect(int bar) const {
    const double low = histogram_.low + histogram_.binWidth * bar;
    const double left = plotArea_.left() + xAxis_.fraction(low) * plotArea_.width();
    const double right = plotArea_.left() + xAxis_.fraction(low + histogram_.binWidth) * plotArea_.width();
    const double top = plotArea_.bottom() -
                       yAxis_.fraction(histogram_.counts[static_cast<std::size_t>(bar)]) * plotArea_.height();
    return QRectF(QPointF(left, top), QPointF(right, plotArea_.bottom()));
}

int ChartPicture::barAt(QPointF at) const {
    if (!showsHistogram_ || histogram_.counts.empty() || !plotArea_.contains(at))
        return -1;
    const double value = xAxis_.valueAt((at.x() - plotArea_.left()) / plotArea_.width());
    const int bar = static_cast<int>((value - histogram_.low) / histogram_.binWidth);
    if (bar < 0 || bar >= static_cast<int>(histogram_.counts.size()) || !barRect(bar).contains(at))
        return -1;
    return bar;
}

QString ChartPicture::pointToolTip(int pointIndex) const {
    const ChartPoint& point = scatter_.points[static_cast<std::size_t>(pointIndex)];
    QString text = QStringLiteral("%1\n%2: %3\n%4: %5")
                       .arg(point.label, scatter_.xName, chartNumberText(point.x), scatter_.yName,
                            chartNumberText(point.y));
    if (!legendEntries().empty())
        text += QStringLiteral("\n") +
                categoryName(scatter_.categories[static_cast<std::size_t>(point.category)]);
    return text;
}

QString ChartPicture::barToolTip(int bar) const {
    const double low = histogram_.low + histogram_.binWidth * bar;
    return QStringLiteral("%1: %2 to %3\n%4 %5")
        .arg(histogram_.name, chartNumberText(low), chartNumberText(low + histogram_.binWidth))
        .arg(histogram_.counts[static_cast<std::size_t>(bar)])
        .arg(rowNoun_);
}

void ChartPicture::paint(QPainter& painter, bool vectorOutput) const {
    painter.save();
    painter.setFont(font_);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), Qt::white);
    if (showsHistogram_)
        paintBars(painter);
    else
        paintPoints(painter, vectorOutput);
    paintAxes(painter);
    paintLegend(painter);
    const QString leftOut = caption();
    if (!leftOut.isEmpty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(0, size_.height() - QFontMetricsF(font_).height() - kGap, size_.width(),
                                QFontMetricsF(font_).height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, leftOut);
    }
    painter.restore();
}

void ChartPicture::paintPoints(QPainter& painter, bool vectorOutput) const {
    painter.save();
    painter.setClipRect(plotArea_);
    const auto& points = scatter_.points;
    if (vectorOutput) {
        // An SVG file gets circles rather than copies of an image.
        painter.setRenderHint(QPainter::Antialiasing);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QColor colour = categoryColour(points[i].category);
            painter.setPen(colour.darker(130));
            painter.setBrush(colour);
            painter.drawEllipse(positions_[i], kPointRadius, kPointRadius);
        }
    } else {
        const QPointF offset(kPointRadius + 1, kPointRadius + 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            painter.drawImage(positions_[i] - offset,
                              stamps_[static_cast<std::size_t>(points[i].category) % stamps_.size()]);
    }
    if (!highlighted_.empty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(Qt::NoBrush);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (highlighted_.contains(points[i].id))
                painter.drawEllipse(positions_[i], kPointRadius + 2, kPointRadius + 2);
    }
    painter.restore();
}

void ChartPicture::paintBars(QPainter& painter) const {
    painter.save();
    painter.setPen(QColor(0x1f77b4).darker(130));
    painter.setBrush(QColor(0x1f77b4));
    for (int bar = 0; bar < static_cast<int>(histogram_.counts.size()); ++bar)
        painter.drawRect(barRect(bar));
    painter.restore();
}

void ChartPicture::paintAxes(QPainter& painter) const {
    const QFontMetricsF metrics(font_);
    const double line = metrics.height();
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plotArea_);
    for (double tick : xAxis_.ticks(kWantedTicks)) {
        const double x = plotArea_.left() + xAxis_.fraction(tick) * plotArea_.width();
        painter.drawLine(QPointF(x, plotArea_.bottom()), QPointF(x, plotArea_.bottom() + kTickLength));
        painter.drawText(QRectF(x - 50, plotArea_.bottom() + kTickLength + kGap / 2, 100, line),
                         Qt::AlignHCenter, chartNumberText(tick));
    }
    for (double tick : yAxis_.ticks(kWantedTicks)) {
        const double y = plotArea_.bottom() - yAxis_.fraction(tick) * plotArea_.height();
        painter.drawLine(QPointF(plotArea_.left() - kTickLength, y), QPointF(plotArea_.left(), y));
        painter.drawText(QRectF(0, y - line / 2, plotArea_.left() - kTickLength - kGap / 2, line),
                         Qt::AlignRight | Qt::AlignVCenter, chartNumberText(tick));
    }
    const QString xName = showsHistogram_ ? histogram_.name : scatter_.xName;
    const QString yName = showsHistogram_ ? rowNoun_ : scatter_.yName;
    const auto logNote = [](AxisScale scale) {
        return scale == AxisScale::Logarithmic ? QStringLiteral(" (log)") : QString();
    };
    painter.drawText(
        QRectF(plotArea_.left(), plotArea_.bottom() + kTickLength + kGap + line, plotArea_.width(), line),
        Qt::AlignHCenter, xName + logNote(xAxis_.scale()));
    painter.translate(0, plotArea_.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plotArea_.height() / 2, 0, plotArea_.height(), line), Qt::AlignHCenter,
                     yName + logNote(yAxis_.scale()));
    painter.restore();
}

void ChartPicture::paintLegend(QPainter& painter) const {
    const std::vector<QString> entries = legendEntries();
    const double line = QFontMetricsF(font_).height();
    painter.save();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double top = legendArea_.top() + static_cast<double>(i) * (line + kGap / 2);
        if (top + line > legendArea_.bottom())
            break; // more categories than the height holds: the tooltip still names each point's
        painter.setPen(categoryColour(static_cast<int>(i)).darker(130));
        painter.setBrush(categoryColour(static_cast<int>(i)));
        painter.drawRect(
            QRectF(legendArea_.left(), top + (line - kLegendSwatch) / 2, kLegendSwatch, kLegendSwatch));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(legendArea_.left() + kLegendSwatch + kGap, top, legendArea_.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, entries[i]);
    }
    painter.restore();
}

} // namespace nirb::editor
