#include "forms/control.h"

#include "forms/form.h"
#include "forms/twips.h"

#include <QTextDocument>
#include <QVariant>
#include <QWidget>

namespace nirb::forms {

namespace {
constexpr const char* kControlProperty = "nirbControl";

// Tooltips are plain text: a field's tooltip that happens to look like markup is shown as written.
QString plainToolTip(const QString& text) {
    if (text.isEmpty() || !Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
} // namespace

Control::Control(Form& form, QWidget* widget, bool takesFocus)
    : m_form(form), m_widget(widget), m_takesFocus(takesFocus) {
    m_widget->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    m_widget->setFocusPolicy(takesFocus ? m_widget->focusPolicy() : Qt::NoFocus);
    if (m_takesFocus)
        m_form.tabOrder().append(this);
}

Control::~Control() {
    if (m_takesFocus)
        m_form.tabOrder().remove(this);
    m_widget->setProperty(kControlProperty, QVariant());
    delete m_widget;
}

Control* Control::fromWidget(QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant value = widget->property(kControlProperty);
        if (value.isValid())
            return reinterpret_cast<Control*>(value.value<quintptr>());
    }
    return nullptr;
}

void Control::setLeft(float left) {
    m_left = left;
    applyGeometry();
}

void Control::setTop(float top) {
    m_top = top;
    applyGeometry();
}

void Control::setWidth(float width) {
    m_width = width;
    applyGeometry();
}

void Control::setHeight(float height) {
    m_height = height;
    applyGeometry();
}

void Control::move(float left, float top) { move(left, top, m_width, m_height); }

void Control::move(float left, float top, float width) { move(left, top, width, m_height); }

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
    const int x = twipsToPixels(m_left);
    const int y = twipsToPixels(m_top);
    // A control is never narrower than zero; pixel edges come from rounding each edge, so neighbouring
    // controls that touch in twips touch on screen.
    const int w = std::max(0, twipsToPixels(double(m_left) + m_width) - x);
    const int h = std::max(0, twipsToPixels(double(m_top) + m_height) - y);
    m_widget->setGeometry(x, y, w, h);
}

void Control::setVisible(bool visible) {
    m_visible = visible;
    applyVisibility(visible);
}

void Control::applyVisibility(bool visible) { m_widget->setVisible(visible); }

void Control::setToolTip(const QString& toolTip) {
    m_toolTip = toolTip;
    m_widget->setToolTip(plainToolTip(toolTip));
}

int Control::tabIndex() const { return m_form.tabOrder().indexOf(this); }

void Control::setTabIndex(int index) { m_form.tabOrder().move(this, index); }

void Control::bringToFront() { m_widget->raise(); }

void Control::setFocusRedirect(Control* other) {
    QWidget* proxy = other != nullptr ? other->widget() : nullptr;
    if (m_widget->focusProxy() == proxy)
        return;
    m_widget->setFocusProxy(proxy);
    m_form.tabOrder().scheduleApply(); // the redirected control is now reached elsewhere
}

void Control::setFocus() { m_widget->setFocus(Qt::OtherFocusReason); }

} // namespace nirb::forms
