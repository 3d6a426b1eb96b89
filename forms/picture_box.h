#pragma once

#include "forms/control.h"
#include "forms/on_demand_widgets.h"

#include <QColor>
#include <QPixmap>

#include <functional>

namespace nirb::forms {

// A container for other controls (they may stand at negative positions and are clipped to it), with an
// optional picture drawn at its top-left corner. Members of control arrays inside it get widgets only while
// they can be seen (see OnDemandWidgets).
class PictureBox : public Control {
public:
    PictureBox(Form& form, Control* container, bool takesFocus = false);
    ~PictureBox() override;

    // The picture, and with autoSize the box takes the picture's size.
    void setPicture(const QPixmap& picture, bool autoSize = true);
    void setBackground(const QColor& colour);
    // Runs, as a command of the window, with the number of wheel notches (positive towards the user)
    // turned over the box.
    void setOnWheel(std::function<void(int notches)> onWheel);

    // Gives widgets to the members that can now be seen and takes them from those that cannot.
    void updateOnDemandChildren();
    // How many of the members have a widget at the moment.
    int onDemandWidgetCount() const;

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    void bindWidget(QWidget* widget) override;
    // A box that is on screen and is hidden only to be moved and shown again within the same event stops
    // painting instead of leaving the screen: nothing flickers and the focus stays where it is.
    void applyVisibility(bool visible) override;
    void geometryChanged() override;

private:
    friend class Control;
    friend class OnDemandWidgets;

    QPixmap m_picture;
    QColor m_background;
    std::function<void(int)> m_onWheel;
    bool m_frozen = false;
    OnDemandWidgets m_onDemandWidgets{*this};
    QObject* m_parentWatcher = nullptr;
};

} // namespace nirb::forms
