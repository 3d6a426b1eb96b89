#include "forms/vertical_scroll_bar.h"

#include "forms/form.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace nirb::forms {

namespace {

// A scroll bar whose wheel moves it by its small change a notch, as the wheel over the form it scrolls
// does, instead of by the system's several lines.
class NotchScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void wheelEvent(QWheelEvent* event) override {
        const int notches = event->angleDelta().y() / 120;
        if (notches != 0)
            setValue(value() - notches * singleStep());
        event->accept();
    }
};

QScrollBar* barOf(const Control& control) {
    return static_cast<QScrollBar*>(control.widget());
}

} // namespace

VScrollBar::VScrollBar(Form& form, Control* container) : Control(form, container, true) {
    attachWidget();
}

QWidget* VScrollBar::makeWidget(QWidget* parent) const {
    auto* bar = new NotchScrollBar(Qt::Vertical, parent);
    // Without tracking the value changes, and the notification runs, only when the thumb is released.
    bar->setTracking(false);
    bar->setRange(0, 32767);
    bar->setValue(32767);
    return bar;
}

int VScrollBar::value() const {
    return barOf(*this)->value();
}
void VScrollBar::setValue(int value) {
    barOf(*this)->setValue(value);
}
int VScrollBar::minimum() const {
    return barOf(*this)->minimum();
}
int VScrollBar::maximum() const {
    return barOf(*this)->maximum();
}
void VScrollBar::setMinimum(int minimum) {
    barOf(*this)->setMinimum(minimum);
}
void VScrollBar::setMaximum(int maximum) {
    barOf(*this)->setMaximum(maximum);
}
int VScrollBar::smallChange() const {
    return barOf(*this)->singleStep();
}
int VScrollBar::largeChange() const {
    return barOf(*this)->pageStep();
}
void VScrollBar::setSmallChange(int change) {
    barOf(*this)->setSingleStep(change);
}
void VScrollBar::setLargeChange(int change) {
    barOf(*this)->setPageStep(change);
}

void VScrollBar::setOnChange(std::function<void()> onChange) {
    QScrollBar* bar = barOf(*this);
    QObject::connect(bar, &QScrollBar::valueChanged, bar,
                     [form = &form(), onChange = std::move(onChange)] { form->runCommand(onChange); });
}

} // namespace nirb::forms
