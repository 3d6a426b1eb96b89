#include "forms/button.h"

#include "forms/form.h"

#include <QPushButton>

namespace nirb::forms {

Button::Button(Form& form, Control* container, const QString& caption)
    : Control(form, container, true), m_caption(caption) {
    attachWidget();
}

QWidget* Button::makeWidget(QWidget* parent) const {
    return new QPushButton(m_caption, parent);
}

void Button::setOnClick(std::function<void()> onClick) {
    auto* button = static_cast<QPushButton*>(widget());
    QObject::connect(button, &QPushButton::clicked, button,
                     [form = &form(), onClick = std::move(onClick)] { form->runCommand(onClick); });
}

void Button::setDefault(bool isDefault) {
    static_cast<QPushButton*>(widget())->setDefault(isDefault);
}

void Button::click() {
    static_cast<QPushButton*>(widget())->click();
}

} // namespace nirb::forms
