#pragma once

#include "forms/control.h"

#include <functional>

namespace nirb::forms {

// A vertical scroll bar. The change notification runs whenever the value changes: a click on an arrow or
// the track, each step of a drag of the thumb, and the program setting a different value.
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
