#include "forms/line.h"

#include "forms/twips.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace nirb::forms {

namespace {

class LineWidget : public QWidget {
public:
    using QWidget::QWidget;
    QPointF from;
    QPointF to;
    QColor colour;
    int penWidth = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(colour, penWidth));
        painter.drawLine(from, to);
    }
};

} // namespace

Line::Line(Form& form, Control* container, float x1, float y1, float x2, float y2, const QColor& colour,
           int pixelWidth)
    : Control(form, container, false), m_colour(colour), m_pixelWidth(pixelWidth) {
    // The widget spans the line's bounding box, widened by the pen so that the whole stroke shows.
    const float pen = pixelsToTwips(pixelWidth);
    const float left = std::min(x1, x2) - pen;
    const float top = std::min(y1, y2) - pen;
    m_from = QPointF((x1 - left) / kTwipsPerPixel, (y1 - top) / kTwipsPerPixel);
    m_to = QPointF((x2 - left) / kTwipsPerPixel, (y2 - top) / kTwipsPerPixel);
    attachWidget();
    move(left, top, std::abs(x2 - x1) + 2 * pen, std::abs(y2 - y1) + 2 * pen);
}

QWidget* Line::makeWidget(QWidget* parent) const {
    auto* line = new LineWidget(parent);
    line->colour = m_colour;
    line->penWidth = m_pixelWidth;
    line->from = m_from;
    line->to = m_to;
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

} // namespace nirb::forms
