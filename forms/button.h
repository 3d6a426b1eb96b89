#pragma once

#include "forms/control.h"

#include <functional>

namespace nirb::forms {

// A push button.
class Button : public Control {
public:
    Button(Form& form, Control* container, const QString& caption);
    // onClick runs as a command of the window.
    void setOnClick(std::function<void()> onClick);
    void setDefault(bool isDefault);
    void click();

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    bool focusable() const override { return true; }

private:
    QString m_caption;
};

} // namespace nirb::forms
