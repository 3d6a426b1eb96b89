#include "forms/picture_box.h"

#include "forms/form.h"
#include "forms/twips.h"

#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <utility>

namespace nirb::forms {

namespace {

class PictureWidget : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    QPixmap picture;
    QColor background;
    std::function<void(int)> onWheel;
    // What the box does once the event at hand is over: look at its members in view, and leave the screen
    // when it is still hidden. Called by name (see callLater): asking for them takes no memory of the
    // program's own, which may be gone for good.
    std::function<void()> onPendingLook;
    std::function<void()> onStillHidden;

    Q_INVOKABLE void pendingLook() {
        if (onPendingLook)
            onPendingLook();
    }
    Q_INVOKABLE void stillHidden() {
        if (onStillHidden)
            onStillHidden();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (background.isValid())
            painter.fillRect(rect(), background);
        if (!picture.isNull())
            painter.drawPixmap(0, 0, picture);
    }
    void wheelEvent(QWheelEvent* event) override {
        const int notches = event->angleDelta().y() / 120;
        if (onWheel && notches != 0) {
            onWheel(-notches);
            event->accept();
        } else {
            event->ignore();
        }
    }
};

// Calls back when the watched widget (a picture box's parent) changes size or is shown: what of the box
// can be seen may have changed.
class SizeWatcher : public QObject {
public:
    SizeWatcher(QObject* parent, std::function<void()> onChange)
        : QObject(parent), m_onChange(std::move(onChange)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_onChange();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onChange;
};

} // namespace

PictureBox::PictureBox(Form& form, Control* container, bool takesFocus)
    : Control(form, container, takesFocus) {
    attachWidget();
}

PictureBox::~PictureBox() = default;

QWidget* PictureBox::makeWidget(QWidget* parent) const {
    return new PictureWidget(parent);
}

void PictureBox::bindWidget(QWidget* widget) {
    auto* box = static_cast<PictureWidget*>(widget);
    box->picture = m_picture;
    box->background = m_background;
    box->onWheel = m_onWheel;
    box->onPendingLook = [this] { m_onDemandWidgets.lookIfPending(); };
    box->onStillHidden = [this] {
        if (m_frozen) {
            m_frozen = false;
            currentWidget()->setUpdatesEnabled(true);
            currentWidget()->setVisible(visible());
        }
    };
    if (m_parentWatcher == nullptr && box->parentWidget() != nullptr) {
        // Scheduling the look is a command of the window: it runs inside Qt's resize and show handling.
        m_parentWatcher = new SizeWatcher(
            box, [this] { form().runCommand([this] { m_onDemandWidgets.scheduleUpdate(); }); });
        box->parentWidget()->installEventFilter(m_parentWatcher);
        box->installEventFilter(m_parentWatcher);
    }
}

void PictureBox::setPicture(const QPixmap& picture, bool autoSize) {
    m_picture = picture;
    if (autoSize) {
        const QSizeF size = picture.deviceIndependentSize();
        setSizeFromContent(static_cast<float>(size.width()) * kTwipsPerPixel,
                           static_cast<float>(size.height()) * kTwipsPerPixel);
    }
    if (QWidget* box = currentWidget()) {
        static_cast<PictureWidget*>(box)->picture = picture;
        box->update();
    }
}

void PictureBox::setBackground(const QColor& colour) {
    m_background = colour;
    if (QWidget* box = currentWidget()) {
        static_cast<PictureWidget*>(box)->background = colour;
        box->update();
    }
}

void PictureBox::setOnWheel(std::function<void(int)> onWheel) {
    m_onWheel = [form = &form(), onWheel = std::move(onWheel)](int notches) {
        form->runCommand([&] { onWheel(notches); });
    };
    if (QWidget* box = currentWidget())
        static_cast<PictureWidget*>(box)->onWheel = m_onWheel;
}

void PictureBox::applyVisibility(bool visible) {
    QWidget* box = currentWidget();
    if (!visible && box->isVisible()) {
        if (!m_frozen) {
            m_frozen = true;
            box->setUpdatesEnabled(false);
            // Still hidden once the event is over: then it really leaves the screen.
            QMetaObject::invokeMethod(box, "stillHidden", Qt::QueuedConnection);
        }
        return;
    }
    if (visible && m_frozen) {
        m_frozen = false;
        box->setUpdatesEnabled(true);
        updateOnDemandChildren();
        return;
    }
    box->setVisible(visible);
    if (visible)
        updateOnDemandChildren();
}

void PictureBox::geometryChanged() {
    if (!m_onDemandWidgets.isEmpty())
        m_onDemandWidgets.scheduleUpdate();
}

void PictureBox::updateOnDemandChildren() {
    m_onDemandWidgets.update();
}

int PictureBox::onDemandWidgetCount() const {
    return m_onDemandWidgets.widgetCount();
}

} // namespace nirb::forms

#include "picture_box.moc"
