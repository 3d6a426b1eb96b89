#include "forms/controls.h"

#include "forms/form.h"
#include "forms/twips.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>

#include <climits>

namespace nirb::forms {

QWidget* containerWidget(Form& form, Control* container) {
    return container != nullptr ? container->widget() : form.clientArea();
}

namespace {

// A combo box that leaves the wheel to the form underneath unless it has the focus, so that turning the
// wheel over a long form scrolls it instead of changing whichever value passes under the pointer.
class FocusWheelComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};

class PictureWidget : public QWidget {
public:
    using QWidget::QWidget;
    QPixmap picture;
    QColor background;
    std::function<void(int)> onWheel;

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

// Runs a callback when the left mouse button is released over the watched widget.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}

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

class LineWidget : public QWidget {
public:
    using QWidget::QWidget;
    QPointF from;
    QPointF to;
    QColor colour;
    int penWidth = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(colour, penWidth));
        painter.drawLine(from, to);
    }
};

} // namespace

// ---- Label

Label::Label(Form& form, Control* container, const QString& caption)
    : Label(form, InParent{containerWidget(form, container)}, caption) {}

Label::Label(Form& form, InParent parent, const QString& caption)
    : Control(form, new QLabel(parent.widget), false) {
    label()->setTextFormat(Qt::PlainText);
    setCaption(caption);
}

std::unique_ptr<Label> Label::createLike(const Label& model) {
    std::unique_ptr<Label> label(new Label(model.form(), InParent{model.widget()->parentWidget()}, model.caption()));
    label->label()->setFont(model.label()->font());
    label->move(model.left(), model.top());
    label->setVisible(false);
    return label;
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }

void Label::setCaption(const QString& caption) {
    m_caption = caption;
    label()->setText(caption);
    sizeToCaption();
}

void Label::setFont(const QFont& font) {
    label()->setFont(font);
    sizeToCaption();
}

void Label::setColour(const QColor& colour) {
    QPalette palette = label()->palette();
    palette.setColor(QPalette::WindowText, colour);
    label()->setPalette(palette);
}

void Label::setAlignRight(bool right) { label()->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft); }

void Label::setOnClick(std::function<void()> onClick) {
    label()->setCursor(Qt::PointingHandCursor);
    label()->setTextInteractionFlags(Qt::NoTextInteraction);
    label()->installEventFilter(new ClickFilter(label(), std::move(onClick)));
}

float Label::captionWidth(const QString& caption) const {
    return pixelsToTwips(QFontMetrics(label()->font()).horizontalAdvance(caption));
}

void Label::sizeToCaption() {
    const QFontMetrics metrics(label()->font());
    setSizeFromContent(pixelsToTwips(metrics.horizontalAdvance(m_caption)), pixelsToTwips(metrics.height()));
}

// ---- TextBox

TextBox::TextBox(Form& form, Control* container, const QString& text)
    : TextBox(form, InParent{containerWidget(form, container)}, text) {}

TextBox::TextBox(Form& form, InParent parent, const QString& text)
    : Control(form, new QLineEdit(parent.widget), true) {
    // Values are kept whole, however long; a unit file never loses the end of a value here.
    edit()->setMaxLength(INT_MAX);
    edit()->setText(text);
    edit()->setCursorPosition(0);
}

std::unique_ptr<TextBox> TextBox::createLike(const TextBox& model) {
    std::unique_ptr<TextBox> box(new TextBox(model.form(), InParent{model.widget()->parentWidget()}, QString()));
    box->move(model.left(), model.top(), model.width(), model.height());
    box->setVisible(false);
    return box;
}

QLineEdit* TextBox::edit() const { return static_cast<QLineEdit*>(widget()); }

QString TextBox::text() const { return edit()->text(); }

void TextBox::setText(const QString& text) {
    edit()->setText(text);
    edit()->setCursorPosition(0);
}

void TextBox::setOnEdited(std::function<void()> onEdited) {
    QObject::connect(edit(), &QLineEdit::textEdited, edit(), [onEdited = std::move(onEdited)] { onEdited(); });
}

// ---- ComboBox

ComboBox::ComboBox(Form& form, Control* container, const QString& text)
    : ComboBox(form, InParent{containerWidget(form, container)}, text) {}

ComboBox::ComboBox(Form& form, InParent parent, const QString& text)
    : Control(form, new FocusWheelComboBox(parent.widget), true) {
    combo()->setEditable(true);
    combo()->setInsertPolicy(QComboBox::NoInsert);
    combo()->lineEdit()->setMaxLength(INT_MAX);
    combo()->setEditText(text);
}

std::unique_ptr<ComboBox> ComboBox::createLike(const ComboBox& model) {
    std::unique_ptr<ComboBox> box(new ComboBox(model.form(), InParent{model.widget()->parentWidget()}, QString()));
    box->move(model.left(), model.top(), model.width(), model.height());
    box->setVisible(false);
    return box;
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

QString ComboBox::text() const { return combo()->currentText(); }

void ComboBox::setText(const QString& text) {
    // The list's position follows the text, so that the arrow keys go on from the entry shown, or from the
    // first entry when the list does not hold the text.
    combo()->setCurrentIndex(combo()->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo()->setEditText(text);
    combo()->lineEdit()->setCursorPosition(0);
}

void ComboBox::clear() { combo()->clear(); }

void ComboBox::addItem(const QString& item) { combo()->addItem(item); }

void ComboBox::setItems(const QStringList& items) {
    combo()->clear();
    combo()->addItems(items);
}

int ComboBox::listCount() const { return combo()->count(); }

QString ComboBox::list(int index) const { return combo()->itemText(index); }

void ComboBox::setOnEdited(std::function<void()> onEdited) {
    auto shared = std::make_shared<std::function<void()>>(std::move(onEdited));
    QObject::connect(combo()->lineEdit(), &QLineEdit::textEdited, combo(), [shared] { (*shared)(); });
    QObject::connect(combo(), &QComboBox::activated, combo(), [shared] { (*shared)(); });
}

// ---- PictureBox

PictureBox::PictureBox(Form& form, Control* container, bool takesFocus)
    : Control(form, new PictureWidget(containerWidget(form, container)), takesFocus) {}

void PictureBox::setPicture(const QPixmap& picture, bool autoSize) {
    auto* box = static_cast<PictureWidget*>(widget());
    box->picture = picture;
    if (autoSize) {
        const QSizeF size = picture.deviceIndependentSize();
        setSizeFromContent(static_cast<float>(size.width()) * kTwipsPerPixel,
                           static_cast<float>(size.height()) * kTwipsPerPixel);
    }
    box->update();
}

void PictureBox::applyVisibility(bool visible) {
    QWidget* box = widget();
    if (!visible && box->isVisible()) {
        if (!m_frozen) {
            m_frozen = true;
            box->setUpdatesEnabled(false);
            // Still hidden once the event is over: then it really leaves the screen.
            QTimer::singleShot(0, box, [this] {
                if (m_frozen) {
                    m_frozen = false;
                    widget()->setUpdatesEnabled(true);
                    widget()->setVisible(this->visible());
                }
            });
        }
        return;
    }
    if (visible && m_frozen) {
        m_frozen = false;
        box->setUpdatesEnabled(true);
        return;
    }
    box->setVisible(visible);
}

void PictureBox::setBackground(const QColor& colour) {
    static_cast<PictureWidget*>(widget())->background = colour;
    widget()->update();
}

void PictureBox::setOnWheel(std::function<void(int)> onWheel) {
    static_cast<PictureWidget*>(widget())->onWheel = std::move(onWheel);
}

// ---- Frame

Frame::Frame(Form& form, Control* container) : Control(form, new QFrame(containerWidget(form, container)), false) {
    static_cast<QFrame*>(widget())->setFrameStyle(QFrame::Box | QFrame::Sunken);
}

// ---- Line

Line::Line(Form& form, Control* container, float x1, float y1, float x2, float y2, const QColor& colour,
           int pixelWidth)
    : Control(form, new LineWidget(containerWidget(form, container)), false) {
    auto* line = static_cast<LineWidget*>(widget());
    line->colour = colour;
    line->penWidth = pixelWidth;
    // The widget spans the line's bounding box, widened by the pen so that the whole stroke shows.
    const float pen = pixelsToTwips(pixelWidth);
    const float left = std::min(x1, x2) - pen;
    const float top = std::min(y1, y2) - pen;
    move(left, top, std::abs(x2 - x1) + 2 * pen, std::abs(y2 - y1) + 2 * pen);
    line->from = QPointF((x1 - left) / kTwipsPerPixel, (y1 - top) / kTwipsPerPixel);
    line->to = QPointF((x2 - left) / kTwipsPerPixel, (y2 - top) / kTwipsPerPixel);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// ---- Button

Button::Button(Form& form, Control* container, const QString& caption)
    : Control(form, new QPushButton(caption, containerWidget(form, container)), true) {}

QPushButton* Button::button() const { return static_cast<QPushButton*>(widget()); }

void Button::setOnClick(std::function<void()> onClick) {
    QObject::connect(button(), &QPushButton::clicked, button(), [onClick = std::move(onClick)] { onClick(); });
}

void Button::setDefault(bool isDefault) { button()->setDefault(isDefault); }

void Button::click() { button()->click(); }

// ---- VScrollBar

VScrollBar::VScrollBar(Form& form, Control* container)
    : Control(form, new QScrollBar(Qt::Vertical, containerWidget(form, container)), true) {
    // Without tracking the value changes, and the notification runs, only when the thumb is released.
    bar()->setTracking(false);
    bar()->setRange(0, 32767);
    bar()->setValue(32767);
}

QScrollBar* VScrollBar::bar() const { return static_cast<QScrollBar*>(widget()); }

int VScrollBar::value() const { return bar()->value(); }
void VScrollBar::setValue(int value) { bar()->setValue(value); }
int VScrollBar::minimum() const { return bar()->minimum(); }
int VScrollBar::maximum() const { return bar()->maximum(); }
void VScrollBar::setMinimum(int minimum) { bar()->setMinimum(minimum); }
void VScrollBar::setMaximum(int maximum) { bar()->setMaximum(maximum); }
int VScrollBar::smallChange() const { return bar()->singleStep(); }
int VScrollBar::largeChange() const { return bar()->pageStep(); }
void VScrollBar::setSmallChange(int change) { bar()->setSingleStep(change); }
void VScrollBar::setLargeChange(int change) { bar()->setPageStep(change); }

void VScrollBar::setOnChange(std::function<void()> onChange) {
    QObject::connect(bar(), &QScrollBar::valueChanged, bar(), [onChange = std::move(onChange)] { onChange(); });
}

} // namespace nirb::forms
