#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace nirb::forms {

class Form;

// A control as the program sees it: geometry in single-precision twips exactly as set, a tag, a tooltip,
// its own visibility flag, a place in its window's tab order and in its container's front-to-back order.
// The widget shows the nearest whole pixel of that geometry.
class Control {
public:
    virtual ~Control();
    Q_DISABLE_COPY_MOVE(Control)

    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    void move(float left, float top);
    void move(float left, float top, float width);
    void move(float left, float top, float width, float height);

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    const QString& toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);

    // Position in the window's tab order, counted from 0; setting it moves the control to that place and
    // shifts the controls in between by one.
    int tabIndex() const;
    void setTabIndex(int index);

    // Puts the control above its siblings in its container.
    void bringToFront();

    // Keyboard focus that reaches this control goes to the other one instead (a choice box laid over an
    // edit box takes the edit box's place when tabbing); nullptr takes the redirection away.
    void setFocusRedirect(Control* other);
    void setFocus();

    Form& form() const { return m_form; }
    QWidget* widget() const { return m_widget; }

    // The control a widget belongs to, looking through the widget's parents; nullptr when none.
    static Control* fromWidget(QWidget* widget);

protected:
    // Takes ownership of widget. takesFocus: the control has a place in the window's tab order.
    Control(Form& form, QWidget* widget, bool takesFocus);
    void setSizeFromContent(float width, float height); // for controls that size themselves
    // Shows or hides the widget; a control may do this its own way as long as visible() stays as set.
    virtual void applyVisibility(bool visible);

private:
    void applyGeometry();

    Form& m_form;
    QWidget* m_widget;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    bool m_visible = true;
    bool m_takesFocus;
    QString m_tag;
    QString m_toolTip;
};

} // namespace nirb::forms
