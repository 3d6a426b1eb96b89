#pragma once

#include "forms/control.h"

#include <QColor>
#include <QPointF>

namespace nirb::forms {

// A straight line between two points, drawn with a colour and a width in pixels.
class Line : public Control {
public:
    Line(Form& form, Control* container, float x1, float y1, float x2, float y2, const QColor& colour,
         int pixelWidth);

protected:
    QWidget* makeWidget(QWidget* parent) const override;

private:
    QPointF m_from;
    QPointF m_to;
    QColor m_colour;
    int m_pixelWidth;
};

} // namespace nirb::forms
