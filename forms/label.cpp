#include "forms/label.h"

#include "forms/form.h"
#include "forms/twips.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <utility>

namespace nirb::forms {

namespace {

// Runs a callback when the left mouse button is released over the watched widget: a label as a link.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick)
        : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* widget = static_cast<QWidget*>(watched);
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
                m_onClick();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

std::shared_ptr<const CaptionMetrics> metricsFor(const QFont& font) {
    // Labels made one after another in one font (the marks beside thousands of rows of a large unit) share
    // its table of character advances, a few hundred bytes, rather than each measuring the font anew.
    // Labels are made on the window's thread alone.
    static std::weak_ptr<const CaptionMetrics> last;
    if (std::shared_ptr<const CaptionMetrics> shared = last.lock();
        shared != nullptr && shared->font() == font)
        return shared;
    auto made = std::make_shared<const CaptionMetrics>(font);
    last = made;
    return made;
}

} // namespace

Label::Label(Form& form, Control* container, const QString& caption)
    : Label(form, container, caption, metricsFor(QApplication::font("QLabel"))) {}

Label::Label(Form& form, Control* container, const QString& caption, const QFont& font)
    : Label(form, container, caption, metricsFor(font)) {}

Label::Label(Form& form, Control* container, const QString& caption,
             std::shared_ptr<const CaptionMetrics> metrics)
    : Control(form, container, false, true), m_metrics(std::move(metrics)) {
    setCaption(caption);
    attachWidget();
}

Label* Label::createLike(const Label& model, void* storage) {
    // The creating procedure sets the caption; measuring the model's first would be wasted.
    auto* label = ::new (storage) Label(model.form(), model.container(), QString(), model.m_metrics);
    label->move(model.left(), model.top());
    label->setVisible(false);
    return label;
}

QWidget* Label::makeWidget(QWidget* parent) const {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Label::bindWidget(QWidget* widget) {
    auto* label = static_cast<QLabel*>(widget);
    label->setFont(m_metrics->font());
    label->setText(shownText());
    label->setAlignment(m_look != nullptr && m_look->alignRight ? Qt::AlignRight : Qt::AlignLeft);
    applyColour();
    if (m_look != nullptr && m_look->onClick) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(new ClickFilter(label, m_look->onClick));
    }
}

Label::Look& Label::look() {
    if (m_look == nullptr)
        m_look = std::make_unique<Look>();
    return *m_look;
}

void Label::setCaption(const QString& caption) {
    m_caption = caption;
    sizeToCaption();
    if (QWidget* label = currentWidget())
        static_cast<QLabel*>(label)->setText(shownText());
}

void Label::setFont(const QFont& font) {
    m_metrics = metricsFor(font);
    sizeToCaption();
    if (QWidget* label = currentWidget()) {
        label->setFont(m_metrics->font());
        static_cast<QLabel*>(label)->setText(shownText());
    }
}

void Label::setColour(const QColor& colour) {
    // The labels of most rows keep the usual colour and carry no look for it.
    if (!colour.isValid() && m_look == nullptr)
        return;
    look().colour = colour;
    applyColour();
}

void Label::applyColour() {
    QWidget* label = currentWidget();
    if (label == nullptr)
        return;
    if (m_look == nullptr || !m_look->colour.isValid()) {
        // A widget handed on from a label of another colour takes the usual one again.
        if (label->testAttribute(Qt::WA_SetPalette))
            label->setPalette(QPalette());
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, m_look->colour);
    label->setPalette(palette);
}

void Label::setAlignRight(bool right) {
    look().alignRight = right;
    if (QWidget* label = currentWidget())
        static_cast<QLabel*>(label)->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
}

void Label::setOnClick(std::function<void()> onClick) {
    look().onClick = [form = &form(), onClick = std::move(onClick)] { form->runCommand(onClick); };
    if (QWidget* label = currentWidget()) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(new ClickFilter(label, m_look->onClick));
    }
}

float Label::captionWidth(QStringView caption) const {
    return pixelsToTwips(m_metrics->width(caption));
}

void Label::sizeToCaption() {
    const float width = captionWidth(m_caption);
    const bool cut = m_maxWidth > 0 && width > m_maxWidth;
    setSizeFromContent(cut ? m_maxWidth : width, pixelsToTwips(m_metrics->height()));
    if (cut != m_cut) {
        m_cut = cut;
        setToolTip(cut ? m_caption : QString());
    } else if (cut) {
        setToolTip(m_caption);
    }
}

void Label::setMaxWidth(float width) {
    if (width == m_maxWidth)
        return;
    m_maxWidth = width;
    const bool wasCut = m_cut;
    sizeToCaption();
    if (QWidget* label = currentWidget(); label != nullptr && (m_cut || wasCut))
        static_cast<QLabel*>(label)->setText(shownText());
}

QString Label::shownText() const {
    if (!m_cut)
        return m_caption;
    return m_metrics->elided(m_caption, twipsToPixels(m_maxWidth));
}

} // namespace nirb::forms
