#pragma once

#include "forms/control.h"

namespace nirb::forms {

// A frame around other controls.
class Frame : public Control {
public:
    Frame(Form& form, Control* container);

protected:
    QWidget* makeWidget(QWidget* parent) const override;
};

} // namespace nirb::forms
