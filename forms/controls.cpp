#include "forms/controls.h"

#include "forms/form.h"
#include "forms/twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

namespace nirb::forms {

namespace {

// A combo box that leaves the wheel to the form underneath, focused or not, so that turning the wheel over a
// long form scrolls it instead of changing whichever value passes under the pointer: a choice is made from
// the open list or by typing. Nor does the wheel pull the focus into the box as it passes.
class NoWheelComboBox : public QComboBox {
public:
    explicit NoWheelComboBox(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (isRowMovingKey(*event)) {
            event->ignore();
            return;
        }
        QComboBox::keyPressEvent(event);
    }

private:
    // Up, Down and the page keys on a closed box would step through its list and change the value of a
    // row that the user only meant to pass: they go on to the form, which moves between rows with them.
    // Alt+Down and F4 still open the list, and inside the open list (a popup of its own) the keys choose.
    static bool isRowMovingKey(const QKeyEvent& event) {
        const int key = event.key();
        const bool moving =
            key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        return moving && !(event.modifiers() & Qt::AltModifier);
    }
};

// A scroll bar whose wheel moves it by its small change a notch, as the wheel over the form it scrolls
// does, instead of by the system's several lines.
class NotchScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void wheelEvent(QWheelEvent* event) override {
        const int notches = event->angleDelta().y() / 120;
        if (notches != 0)
            setValue(value() - notches * singleStep());
        event->accept();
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

// Calls back when the watched widget (a picture box's parent) changes size or is shown.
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

std::shared_ptr<const CaptionMetrics> metricsFor(const QFont& font) {
    return std::make_shared<CaptionMetrics>(font);
}

} // namespace

// ---- Label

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
    label->setText(m_caption);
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
    if (QWidget* label = currentWidget())
        static_cast<QLabel*>(label)->setText(caption);
    sizeToCaption();
}

void Label::setFont(const QFont& font) {
    m_metrics = metricsFor(font);
    if (QWidget* label = currentWidget())
        label->setFont(m_metrics->font());
    sizeToCaption();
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
    setSizeFromContent(captionWidth(m_caption), pixelsToTwips(m_metrics->height()));
}

// ---- TextBox

TextBox::TextBox(Form& form, Control* container, const QString& text)
    : Control(form, container, true, true), m_text(text) {
    attachWidget();
}

TextBox* TextBox::createLike(const TextBox& model, void* storage) {
    auto* box = ::new (storage) TextBox(model.form(), model.container(), QString());
    box->move(model.left(), model.top(), model.width(), model.height());
    box->setVisible(false);
    return box;
}

QWidget* TextBox::makeWidget(QWidget* parent) const {
    auto* edit = new QLineEdit(parent);
    // Values are kept whole, however long; a unit file never loses the end of a value here.
    edit->setMaxLength(INT_MAX);
    return edit;
}

void TextBox::bindWidget(QWidget* widget) {
    auto* edit = static_cast<QLineEdit*>(widget);
    edit->setText(m_text);
    edit->setCursorPosition(0);
    keepConnection(QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& now) {
        const QString before = std::exchange(m_text, now);
        if (m_onEdited && before != now)
            m_onEdited(before, EditKind::Typed);
    }));
}

void TextBox::unbindWidget(QWidget* widget) {
    m_text = static_cast<QLineEdit*>(widget)->text();
}

QString TextBox::text() const {
    if (QWidget* edit = currentWidget())
        return static_cast<QLineEdit*>(edit)->text();
    return m_text;
}

void TextBox::setText(const QString& text) {
    m_text = text;
    if (QWidget* widget = currentWidget()) {
        auto* edit = static_cast<QLineEdit*>(widget);
        edit->setText(text);
        edit->setCursorPosition(0);
    }
}

void TextBox::selectAll() {
    static_cast<QLineEdit*>(widget())->selectAll();
}

void TextBox::setOnEdited(EditHandler onEdited) {
    m_onEdited = std::move(onEdited);
}

// ---- ChoiceList

ChoiceList::ChoiceList() : m_model(std::make_shared<QStringListModel>()) {}

ChoiceList::ChoiceList(const QStringList& entries) : m_model(std::make_shared<QStringListModel>(entries)) {}

int ChoiceList::count() const {
    return m_model->rowCount();
}

QString ChoiceList::at(int index) const {
    return m_model->data(m_model->index(index)).toString();
}

// ---- ComboBox

ComboBox::ComboBox(Form& form, Control* container, const QString& text)
    : Control(form, container, true, true), m_text(text) {
    attachWidget();
}

ComboBox* ComboBox::createLike(const ComboBox& model, void* storage) {
    auto* box = ::new (storage) ComboBox(model.form(), model.container(), QString());
    box->move(model.left(), model.top(), model.width(), model.height());
    box->setVisible(false);
    return box;
}

QWidget* ComboBox::makeWidget(QWidget* parent) const {
    auto* combo = new NoWheelComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(INT_MAX);
    return combo;
}

void ComboBox::bindWidget(QWidget* widget) {
    auto* combo = static_cast<QComboBox*>(widget);
    m_showing = true;
    combo->setModel(m_list.model());
    m_showing = false;
    showText(combo);
    // Every change of the text is watched, not only typing: the inline completion and a choice from the
    // list change it without saying that the user edited it.
    keepConnection(QObject::connect(combo->lineEdit(), &QLineEdit::textChanged, combo,
                                    [this, combo] { textChanged(combo); }));
    // The position can also move without the text changing (Return on a typed entry's exact name).
    keepConnection(QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int index) {
        if (!m_showing)
            m_shownIndex = index;
    }));
}

void ComboBox::textChanged(QComboBox* combo) {
    if (m_showing)
        return;
    const QString now = combo->currentText();
    if (now == m_text)
        return;
    const QString before = std::exchange(m_text, now);
    // Choosing an entry moves the list's position before the text changes; typing leaves it where it was.
    const int index = combo->currentIndex();
    const EditKind kind = index != std::exchange(m_shownIndex, index) ? EditKind::Chosen : EditKind::Typed;
    if (m_onEdited)
        m_onEdited(before, kind);
}

void ComboBox::showText(QComboBox* combo) {
    // The list's position follows the text, so that the arrow keys go on from the entry shown, or from the
    // first entry when the list does not hold the text.
    m_showing = true;
    combo->setCurrentIndex(combo->findText(m_text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(m_text);
    combo->lineEdit()->setCursorPosition(0);
    m_shownIndex = combo->currentIndex();
    m_showing = false;
}

void ComboBox::unbindWidget(QWidget* widget) {
    m_text = static_cast<QComboBox*>(widget)->currentText();
}

QString ComboBox::text() const {
    if (QWidget* combo = currentWidget())
        return static_cast<QComboBox*>(combo)->currentText();
    return m_text;
}

void ComboBox::setText(const QString& text) {
    m_text = text;
    if (QWidget* widget = currentWidget())
        showText(static_cast<QComboBox*>(widget));
}

void ComboBox::setList(const ChoiceList& list) {
    if (QWidget* widget = currentWidget())
        m_text = static_cast<QComboBox*>(widget)->currentText();
    m_list = list;
    if (QWidget* widget = currentWidget()) {
        auto* combo = static_cast<QComboBox*>(widget);
        m_showing = true;
        combo->setModel(m_list.model());
        m_showing = false;
        showText(combo);
    }
}

void ComboBox::clear() {
    setList(ChoiceList());
}

void ComboBox::addItem(const QString& item) {
    // A list of this box's own: entries added one by one are not shared.
    QStringList entries = m_list.model()->stringList();
    entries.append(item);
    setItems(entries);
}

void ComboBox::setItems(const QStringList& items) {
    setList(ChoiceList(items));
}

int ComboBox::listCount() const {
    return m_list.count();
}

QString ComboBox::list(int index) const {
    return m_list.at(index);
}

void ComboBox::selectAll() {
    static_cast<QComboBox*>(widget())->lineEdit()->selectAll();
}

bool ComboBox::isListOpen() const {
    const QWidget* combo = currentWidget();
    return combo != nullptr && static_cast<const QComboBox*>(combo)->view()->isVisible();
}

void ComboBox::setOnEdited(EditHandler onEdited) {
    m_onEdited = std::move(onEdited);
}

// ---- PictureBox

PictureBox::PictureBox(Form& form, Control* container, bool takesFocus)
    : Control(form, container, takesFocus) {
    attachWidget();
}

PictureBox::~PictureBox() {
    // Members that outlive the box keep their state without widgets and stop asking the box for any.
    for (const OnDemandEntry& entry : std::exchange(m_onDemand, {})) {
        entry.child->release();
        entry.child->m_onDemand = false;
    }
}

QWidget* PictureBox::makeWidget(QWidget* parent) const {
    return new PictureWidget(parent);
}

void PictureBox::bindWidget(QWidget* widget) {
    auto* box = static_cast<PictureWidget*>(widget);
    box->picture = m_picture;
    box->background = m_background;
    box->onWheel = m_onWheel;
    if (m_parentWatcher == nullptr && box->parentWidget() != nullptr) {
        m_parentWatcher = new SizeWatcher(box, [this] { scheduleUpdate(); });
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
            QTimer::singleShot(0, box, [this] {
                if (m_frozen) {
                    m_frozen = false;
                    currentWidget()->setUpdatesEnabled(true);
                    currentWidget()->setVisible(this->visible());
                }
            });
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
    if (!m_onDemand.empty())
        scheduleUpdate();
}

void PictureBox::adoptOnDemand(Control* child) {
    child->m_containerSlot = static_cast<std::uint32_t>(m_onDemand.size());
    m_onDemand.push_back(entryFor(*child));
}

void PictureBox::forgetOnDemand(Control* child) {
    const std::size_t slot = child->m_containerSlot;
    if (slot >= m_onDemand.size() || m_onDemand[slot].child != child)
        return;
    m_onDemand[slot] = m_onDemand.back();
    m_onDemand[slot].child->m_containerSlot = static_cast<std::uint32_t>(slot);
    m_onDemand.pop_back();
}

PictureBox::OnDemandEntry PictureBox::entryFor(Control& child) {
    return {&child,
            child.m_left,
            child.m_top,
            child.m_width,
            child.m_height,
            child.m_visible,
            child.m_widget != nullptr};
}

void PictureBox::syncOnDemand(const Control& child) {
    const std::size_t slot = child.m_containerSlot;
    if (slot < m_onDemand.size() && m_onDemand[slot].child == &child)
        m_onDemand[slot] = entryFor(*m_onDemand[slot].child);
}

void PictureBox::onDemandChildChanged(const Control& child) {
    syncOnDemand(child);
    if (!m_updatePending && !m_frozen && currentWidget() != nullptr && currentWidget()->isVisible())
        scheduleUpdate();
}

void PictureBox::scheduleUpdate() {
    if (m_updatePending || currentWidget() == nullptr)
        return;
    m_updatePending = true;
    // An update that happens before this one runs (the box shown again) leaves it nothing to do.
    QTimer::singleShot(0, currentWidget(), [this] {
        if (m_updatePending)
            updateOnDemandChildren();
    });
}

QWidget* PictureBox::takePooledWidget(const Control& child) {
    auto found = m_pool.find(std::type_index(typeid(child)));
    if (found == m_pool.end() || found->second.empty())
        return nullptr;
    QWidget* widget = found->second.back();
    found->second.pop_back();
    return widget;
}

void PictureBox::returnPooledWidget(const Control& child, QWidget* widget) {
    // Enough widgets for a few screens of rows are kept for the next ones; the rest go.
    constexpr std::size_t kMaxPooled = 256;
    std::vector<QWidget*>& pool = m_pool[std::type_index(typeid(child))];
    if (pool.size() < kMaxPooled && currentWidget() != nullptr)
        pool.push_back(widget);
    else
        delete widget;
}

void PictureBox::updateOnDemandChildren() {
    m_updatePending = false;
    QWidget* box = currentWidget();
    if (box == nullptr || m_frozen || !box->isVisible() || m_onDemand.empty())
        return;
    // What of the box its parent shows, and as much again above and below, so that scrolling by a little
    // finds its widgets already there.
    QRect view = box->rect();
    if (const QWidget* parent = box->parentWidget())
        view &= parent->rect().translated(-box->pos());
    view.adjust(0, -view.height() / 2 - 1, 0, view.height() / 2 + 1);

    const QWidget* focus = QApplication::focusWidget();
    bool realized = false;
    // Entries may change while widgets are given or taken, but none comes or goes.
    for (std::size_t slot = 0; slot < m_onDemand.size(); ++slot) {
        const OnDemandEntry& entry = m_onDemand[slot];
        const int top = twipsToPixels(entry.top);
        const int bottom = twipsToPixels(double(entry.top) + entry.height);
        const int left = twipsToPixels(entry.left);
        const int right = twipsToPixels(double(entry.left) + entry.width);
        const bool seen = entry.visible && bottom >= view.top() && top <= view.bottom() &&
                          right >= view.left() && left <= view.right();
        if (seen == entry.hasWidget)
            continue;
        Control* child = entry.child;
        if (seen) {
            child->realize();
            realized = true;
        } else {
            const bool hasFocus =
                focus != nullptr && (focus == child->m_widget || child->m_widget->isAncestorOf(focus));
            if (!hasFocus)
                child->release();
        }
    }
    // Giving widgets asked for another look; this one has just been taken.
    m_updatePending = false;
    if (realized)
        restack();
}

int PictureBox::onDemandWidgetCount() const {
    return int(std::count_if(m_onDemand.begin(), m_onDemand.end(),
                             [](const OnDemandEntry& entry) { return entry.hasWidget; }));
}

void PictureBox::restack() {
    // Widgets that came from the pool or were just made stand wherever that left them; the controls that
    // were brought to front are raised again in the order they were brought there.
    std::vector<Control*> stamped;
    for (QObject* object : currentWidget()->children()) {
        if (!object->isWidgetType())
            continue;
        Control* control = Control::fromWidget(static_cast<QWidget*>(object));
        if (control != nullptr && control->m_widget == object && control->m_frontStamp != 0)
            stamped.push_back(control);
    }
    std::sort(stamped.begin(), stamped.end(),
              [](const Control* a, const Control* b) { return a->m_frontStamp < b->m_frontStamp; });
    for (Control* control : stamped)
        control->m_widget->raise();
}

// ---- Frame

Frame::Frame(Form& form, Control* container) : Control(form, container, false) {
    attachWidget();
}

QWidget* Frame::makeWidget(QWidget* parent) const {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

// ---- Line

Line::Line(Form& form, Control* container, float x1, float y1, float x2, float y2, const QColor& colour,
           int pixelWidth)
    : Control(form, container, false), m_colour(colour), m_pixelWidth(pixelWidth) {
    // The widget spans the line's bounding box, widened by the pen so that the whole stroke shows.
    const float pen = pixelsToTwips(pixelWidth);
    const float left = std::min(x1, x2) - pen;
    const float top = std::min(y1, y2) - pen;
    m_from = QPointF((x1 - left) / kTwipsPerPixel, (y1 - top) / kTwipsPerPixel);
    m_to = QPointF((x2 - left) / kTwipsPerPixel, (y2 - top) / kTwipsPerPixel);
    attachWidget();
    move(left, top, std::abs(x2 - x1) + 2 * pen, std::abs(y2 - y1) + 2 * pen);
}

QWidget* Line::makeWidget(QWidget* parent) const {
    auto* line = new LineWidget(parent);
    line->colour = m_colour;
    line->penWidth = m_pixelWidth;
    line->from = m_from;
    line->to = m_to;
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

// ---- Button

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

// ---- VScrollBar

VScrollBar::VScrollBar(Form& form, Control* container) : Control(form, container, true) {
    attachWidget();
}

QWidget* VScrollBar::makeWidget(QWidget* parent) const {
    auto* bar = new NotchScrollBar(Qt::Vertical, parent);
    // The value follows the thumb while it is dragged, so that what it scrolls moves with it and the user
    // sees where they are in a long form.
    bar->setTracking(true);
    bar->setRange(0, 32767);
    bar->setValue(32767);
    return bar;
}

namespace {
QScrollBar* barOf(const Control& control) {
    return static_cast<QScrollBar*>(control.widget());
}
} // namespace

int VScrollBar::value() const {
    return barOf(*this)->value();
}
void VScrollBar::setValue(int value) {
    barOf(*this)->setValue(value);
}
int VScrollBar::minimum() const {
    return barOf(*this)->minimum();
}
int VScrollBar::maximum() const {
    return barOf(*this)->maximum();
}
void VScrollBar::setMinimum(int minimum) {
    barOf(*this)->setMinimum(minimum);
}
void VScrollBar::setMaximum(int maximum) {
    barOf(*this)->setMaximum(maximum);
}
int VScrollBar::smallChange() const {
    return barOf(*this)->singleStep();
}
int VScrollBar::largeChange() const {
    return barOf(*this)->pageStep();
}
void VScrollBar::setSmallChange(int change) {
    barOf(*this)->setSingleStep(change);
}
void VScrollBar::setLargeChange(int change) {
    barOf(*this)->setPageStep(change);
}

void VScrollBar::setOnChange(std::function<void()> onChange) {
    QScrollBar* bar = barOf(*this);
    QObject::connect(bar, &QScrollBar::valueChanged, bar,
                     [form = &form(), onChange = std::move(onChange)] { form->runCommand(onChange); });
}

} // namespace nirb::forms
