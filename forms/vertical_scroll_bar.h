#pragma once

#include "forms/control.h"

#include <functional>

namespace nirb::forms {

// A vertical scroll bar. The change notification runs when a click on an arrow or the track changes the
// value, when the thumb is released after a drag, and when the program sets a different value; nothing
// runs while the thumb is being dragged.
class VScrollBar : public Control {
public:
    VScrollBar(Form& form, Control* container);

    int value() const;
    void setValue(int value);
    int minimum() const;
    int maximum() const;
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    int smallChange() const;
    int largeChange() const;
    void setSmallChange(int change);
    void setLargeChange(int change);
    // onChange runs as a command of the window.
    void setOnChange(std::function<void()> onChange);

protected:
    QWidget* makeWidget(QWidget* parent) const override;
};

} // namespace nirb::forms
