#include "forms/frame.h"

#include <QFrame>

namespace nirb::forms {

Frame::Frame(Form& form, Control* container) : Control(form, container, false) {
    attachWidget();
}

QWidget* Frame::makeWidget(QWidget* parent) const {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

} // namespace nirb::forms
