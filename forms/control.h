#pragma once

#include <QString>
#include <QtGlobal>

#include <QMetaObject>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace nirb::forms {

class Form;
class OnDemandWidgets;
class PictureBox;
class TabOrder;

// A control as the program sees it: geometry in single-precision twips exactly as set, a tag, a tooltip,
// its own visibility flag, a place in its window's tab order and in its container's front-to-back order.
//
// The control keeps all of this itself; a widget shows it on screen. Labels, edit boxes and combo boxes
// that live in a picture box get a widget only while they can be seen (or have the focus), so that a unit
// of tens of thousands of rows costs only the widgets of one window's worth of rows. Everything here
// behaves the same whether a widget is there or not.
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
    // The control that takes the focus given to this one.
    Control* focusTarget() { return m_focusRedirect != nullptr ? m_focusRedirect : this; }
    void setFocus(Qt::FocusReason reason = Qt::OtherFocusReason);
    // Whether Tab may stop here: shown (with its containers) and of a kind that takes the focus.
    bool canTakeFocus() const;

    Form& form() const { return m_form; }
    Control* container() const { return m_container; }
    // The widget that shows the control, made for it on demand when it has none at the moment.
    QWidget* widget() const;
    bool hasWidget() const { return m_widget != nullptr; }

    // The control a widget belongs to, looking through the widget's parents; nullptr when none.
    static Control* fromWidget(QWidget* widget);

protected:
    // container: the picture box or frame the control lives in, nullptr for the window's inner area.
    // takesFocus: the control has a place in the window's tab order. onDemand: the control gets a widget
    // only while it can be seen, when its container is a picture box.
    Control(Form& form, Control* container, bool takesFocus, bool onDemand = false);

    // Called at the end of each concrete constructor: gives the control its widget now unless it gets one
    // on demand.
    void attachWidget();
    // A new widget of the control's kind, in parent.
    virtual QWidget* makeWidget(QWidget* parent) const = 0;
    // Shows the control's own state in the widget (text, items, callbacks) ...
    virtual void bindWidget(QWidget* widget) { Q_UNUSED(widget); }
    // ... and takes it back before the widget goes to another control.
    virtual void unbindWidget(QWidget* widget) { Q_UNUSED(widget); }
    // Whether a widget of this kind takes the keyboard focus.
    virtual bool focusable() const { return false; }

    // Keeps a connection made in bindWidget; it is cut when the widget leaves the control.
    void keepConnection(QMetaObject::Connection connection) {
        links().connections.push_back(std::move(connection));
    }
    // Called whenever the control moved or was resized.
    virtual void geometryChanged() {}

    void setSizeFromContent(float width, float height); // for controls that size themselves
    // Shows or hides the widget; a control may do this its own way as long as visible() stays as set.
    virtual void applyVisibility(bool visible);
    QWidget* currentWidget() const { return m_widget; }

private:
    friend class OnDemandWidgets;
    friend class PictureBox;
    friend class TabOrder;
    template <class T> friend class ControlArray;

    QWidget* parentWidget() const;
    // The widgets of the picture box this control lives in; only for controls that get theirs on demand.
    OnDemandWidgets& onDemandWidgets() const;
    void applyGeometry();
    void realize();
    // Takes the widget away (back to the container's pool for members of control arrays); keepState:
    // the control takes its state back from the widget first. Allocates nothing of ours when keepState is
    // false: it is how a control's destructor lets its widget go.
    void release(bool keepState = true);
    bool onDemand() const { return m_onDemand; }

    // The state that every move, resize and show touches comes first, close together: laying out a unit
    // of tens of thousands of rows changes it for each row several times.
    QWidget* m_widget = nullptr;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    bool m_visible = true;
    bool m_takesFocus;
    bool m_onDemand;
    int m_tabPosition = -1;
    std::uint32_t m_containerSlot = 0;
    Form& m_form;
    Control* m_container;
    Control* m_focusRedirect = nullptr;

    // What only some controls need at some time, made when first needed: the rows of a large unit are
    // tens of thousands of controls, nearly all without a widget and without a focus redirection.
    struct Links {
        std::vector<Control*> redirectedHere; // the controls whose focus comes here; told when this one goes
        std::vector<QMetaObject::Connection> connections; // cut when the widget leaves the control
    };
    Links& links();
    std::unique_ptr<Links> m_links;
    quint64 m_frontStamp = 0; // later stamps stand in front of earlier ones
    QString m_tag;
    QString m_toolTip;
};

} // namespace nirb::forms
