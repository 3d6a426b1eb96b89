#include "forms/control.h"

#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/twips.h"

#include <QTextDocument>
#include <QVariant>
#include <QWidget>

#include <new>

namespace nirb::forms {

namespace {

constexpr const char* kControlProperty = "nirbControl";

// Tooltips are plain text: a field's tooltip that happens to look like markup is shown as written.
QString plainToolTip(const QString& text) {
    if (text.isEmpty() || !Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// Which control a widget shows at the moment. Made once with the widget and kept as long as it lives (a
// pooled widget goes from control to control), so that letting a widget go only clears a pointer: setting
// or removing a dynamic property would allocate, and a control lets its widget go in its destructor.
class WidgetLink : public QObject {
public:
    using QObject::QObject;
    Control* control = nullptr;
};

WidgetLink* linkOf(const QWidget* widget) {
    const QVariant value = widget->property(kControlProperty);
    return value.isValid() ? reinterpret_cast<WidgetLink*>(value.value<quintptr>()) : nullptr;
}

quint64 nextFrontStamp() {
    static quint64 stamp = 0;
    return ++stamp;
}

} // namespace

Control::Control(Form& form, Control* container, bool takesFocus, bool onDemand)
    : m_takesFocus(takesFocus), m_onDemand(onDemand && dynamic_cast<PictureBox*>(container) != nullptr),
      m_form(form), m_container(container) {
    if (m_takesFocus)
        m_form.tabOrder().append(this);
}

// Nothing here allocates: a control goes on clean-up paths (a unit's rows when another unit is opened, a
// command that ran out of memory unwinding), where a failed allocation would end the program.
Control::~Control() {
    if (m_focusRedirect != nullptr && m_focusRedirect->m_links != nullptr)
        std::erase(m_focusRedirect->m_links->redirectedHere, this);
    m_focusRedirect = nullptr;
    if (m_links != nullptr) {
        for (Control* source : m_links->redirectedHere)
            source->m_focusRedirect = nullptr;
    }
    if (m_takesFocus)
        m_form.tabOrder().remove(this);
    if (m_onDemand)
        onDemandWidgets().forget(this);
    release(false);
}

void Control::attachWidget() {
    if (m_onDemand)
        onDemandWidgets().adopt(this);
    else
        realize();
}

OnDemandWidgets& Control::onDemandWidgets() const {
    return static_cast<PictureBox*>(m_container)->m_onDemandWidgets;
}

QWidget* Control::parentWidget() const {
    return m_container != nullptr ? m_container->widget() : m_form.clientArea();
}

QWidget* Control::widget() const {
    const_cast<Control*>(this)->realize();
    return m_widget;
}

void Control::realize() {
    if (m_widget != nullptr)
        return;
    QWidget* parent = parentWidget();
    QWidget* widget = m_onDemand ? onDemandWidgets().takeWidget(*this) : nullptr;
    if (widget == nullptr) {
        widget = makeWidget(parent);
        if (!m_takesFocus || !focusable())
            widget->setFocusPolicy(Qt::NoFocus);
        widget->setProperty(kControlProperty,
                            QVariant::fromValue(reinterpret_cast<quintptr>(new WidgetLink(widget))));
    }
    m_widget = widget;
    linkOf(widget)->control = this;
    widget->setToolTip(plainToolTip(m_toolTip));
    applyGeometry();
    bindWidget(widget);
    applyVisibility(m_visible);
    if (m_frontStamp != 0 && !m_onDemand)
        widget->raise();
}

void Control::release(bool keepState) {
    if (m_widget == nullptr)
        return;
    if (keepState)
        unbindWidget(m_widget);
    if (m_links != nullptr) {
        for (const QMetaObject::Connection& connection : m_links->connections)
            QObject::disconnect(connection);
        m_links->connections.clear();
    }
    QWidget* widget = m_widget;
    m_widget = nullptr;
    linkOf(widget)->control = nullptr;
    if (m_onDemand)
        onDemandWidgets().sync(*this);
    // Qt allocates on its own while it hides or deletes a widget (the area left to repaint), and this is
    // a destructor's path: where that runs out of memory, the widget is deleted instead of kept, and should
    // that fail as well it is left to its parent, which deletes it when it goes.
    try {
        if (m_onDemand) {
            widget->hide();
            onDemandWidgets().giveBack(*this, widget);
        } else {
            delete widget;
        }
    } catch (const std::bad_alloc&) {
        if (m_onDemand) {
            try {
                delete widget;
            } catch (const std::bad_alloc&) {
            }
        }
    }
}

Control* Control::fromWidget(QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const WidgetLink* link = linkOf(widget);
        if (link != nullptr && link->control != nullptr)
            return link->control;
    }
    return nullptr;
}

void Control::setLeft(float left) {
    move(left, m_top, m_width, m_height);
}
void Control::setTop(float top) {
    move(m_left, top, m_width, m_height);
}
void Control::setWidth(float width) {
    move(m_left, m_top, width, m_height);
}
void Control::setHeight(float height) {
    move(m_left, m_top, m_width, height);
}
void Control::move(float left, float top) {
    move(left, top, m_width, m_height);
}
void Control::move(float left, float top, float width) {
    move(left, top, width, m_height);
}

void Control::move(float left, float top, float width, float height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    applyGeometry();
}

void Control::setSizeFromContent(float width, float height) {
    m_width = width;
    m_height = height;
    applyGeometry();
}

void Control::applyGeometry() {
    if (m_widget != nullptr) {
        const int x = twipsToPixels(m_left);
        const int y = twipsToPixels(m_top);
        // A control is never narrower than zero; pixel edges come from rounding each edge, so neighbouring
        // controls that touch in twips touch on screen.
        const int w = std::max(0, twipsToPixels(double(m_left) + m_width) - x);
        const int h = std::max(0, twipsToPixels(double(m_top) + m_height) - y);
        m_widget->setGeometry(x, y, w, h);
    }
    if (m_onDemand)
        onDemandWidgets().childChanged(*this);
    geometryChanged();
}

void Control::setVisible(bool visible) {
    m_visible = visible;
    if (m_widget != nullptr)
        applyVisibility(visible);
    if (m_onDemand)
        onDemandWidgets().childChanged(*this);
}

void Control::applyVisibility(bool visible) {
    m_widget->setVisible(visible);
}

void Control::setToolTip(const QString& toolTip) {
    m_toolTip = toolTip;
    if (m_widget != nullptr)
        m_widget->setToolTip(plainToolTip(toolTip));
}

int Control::tabIndex() const {
    return m_form.tabOrder().indexOf(this);
}

void Control::setTabIndex(int index) {
    m_form.tabOrder().move(this, index);
}

void Control::bringToFront() {
    m_frontStamp = nextFrontStamp();
    if (m_widget != nullptr)
        m_widget->raise();
}

void Control::setFocusRedirect(Control* other) {
    if (other == this)
        other = nullptr;
    if (other == m_focusRedirect)
        return;
    if (m_focusRedirect != nullptr)
        std::erase(m_focusRedirect->links().redirectedHere, this);
    m_focusRedirect = other;
    if (other != nullptr)
        other->links().redirectedHere.push_back(this);
}

Control::Links& Control::links() {
    if (m_links == nullptr)
        m_links = std::make_unique<Links>();
    return *m_links;
}

void Control::setFocus(Qt::FocusReason reason) {
    Control* target = focusTarget();
    target->realize();
    target->m_widget->setFocus(reason);
}

bool Control::canTakeFocus() const {
    if (!m_takesFocus || !focusable() || !m_visible)
        return false;
    for (const Control* container = m_container; container != nullptr; container = container->m_container) {
        if (!container->m_visible)
            return false;
    }
    return m_widget == nullptr || m_widget->isEnabled();
}

} // namespace nirb::forms
