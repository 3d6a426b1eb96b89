#include "forms/on_demand_widgets.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/twips.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace nirb::forms {

namespace {
// Enough widgets of a kind for a few screens of rows are kept for the next ones; the rest go.
constexpr std::size_t kMaxPooled = 256;
} // namespace

OnDemandWidgets::~OnDemandWidgets() {
    // Each member gives its widget back into the pool, whose room was made when the widget was taken; the
    // pooled widgets are children of the box's widget and go with it.
    for (const Entry& entry : m_entries) {
        entry.child->release();
        entry.child->m_onDemand = false;
    }
}

QWidget* OnDemandWidgets::boxWidget() const {
    return m_box.currentWidget();
}

void OnDemandWidgets::adopt(Control* child) {
    child->m_containerSlot = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back(entryFor(*child));
}

void OnDemandWidgets::forget(Control* child) noexcept {
    const std::size_t slot = child->m_containerSlot;
    if (slot >= m_entries.size() || m_entries[slot].child != child)
        return;
    // The last member takes this one's slot: the slots noted as changed no longer say which member.
    if (!m_changedSlots.empty())
        m_lookAtAll = true;
    m_entries[slot] = m_entries.back();
    m_entries[slot].child->m_containerSlot = static_cast<std::uint32_t>(slot);
    m_entries.pop_back();
}

OnDemandWidgets::Entry OnDemandWidgets::entryFor(const Control& child) {
    return {const_cast<Control*>(&child),
            child.m_left,
            child.m_top,
            child.m_width,
            child.m_height,
            child.m_visible,
            child.m_widget != nullptr};
}

void OnDemandWidgets::sync(const Control& child) noexcept {
    const std::size_t slot = child.m_containerSlot;
    if (slot < m_entries.size() && m_entries[slot].child == &child)
        m_entries[slot] = entryFor(child);
}

void OnDemandWidgets::childChanged(const Control& child) {
    sync(child);
    const QWidget* box = boxWidget();
    if (m_box.m_frozen || box == nullptr || !box->isVisible())
        return;
    const std::size_t slot = child.m_containerSlot;
    if (!m_lookAtAll) {
        // The room was made beforehand: noting a change never allocates.
        if (slot < m_entries.size() && m_changedSlots.size() < m_changedSlots.capacity())
            m_changedSlots.push_back(static_cast<std::uint32_t>(slot));
        else
            m_lookAtAll = true;
    }
    schedulePendingLook();
}

void OnDemandWidgets::scheduleUpdate() {
    m_lookAtAll = true;
    schedulePendingLook();
}

void OnDemandWidgets::schedulePendingLook() {
    QWidget* box = boxWidget();
    if (m_updatePending || box == nullptr)
        return;
    // An update that happens before this one runs (the box shown again) leaves it nothing to do. Giving
    // widgets is a command of the window: it runs from the event loop, outside any other command. Asking
    // for it takes no memory of the program's own (the box's widget is called by name): it is asked for on
    // the way out of commands that ran out of memory, too.
    m_updatePending = QMetaObject::invokeMethod(box, "pendingLook", Qt::QueuedConnection);
}

void OnDemandWidgets::lookIfPending() {
    if (m_updatePending)
        m_box.form().runCommand([this] { lookAtPending(); });
}

void OnDemandWidgets::lookAtPending() {
    if (m_lookAtAll || m_changedSlots.empty()) {
        update();
        return;
    }
    m_updatePending = false;
    QWidget* box = boxWidget();
    if (box == nullptr || m_box.m_frozen || !box->isVisible()) {
        m_changedSlots.clear();
        return;
    }
    const QRect area = lookedAtArea(*box);
    const QWidget* focus = QApplication::focusWidget();
    bool realized = false;
    for (const std::uint32_t slot : m_changedSlots) {
        if (slot < m_entries.size())
            realized = lookAt(slot, area, focus) || realized;
    }
    lookTaken();
    if (realized)
        restack();
}

void OnDemandWidgets::lookTaken() {
    // Giving widgets moved them into place, which noted their members as changed and asked for another
    // look; this one has just been taken. Kept, those notes would make the next look cover every member.
    m_changedSlots.clear();
    m_lookAtAll = false;
    m_updatePending = false;
}

QRect OnDemandWidgets::lookedAtArea(const QWidget& box) const {
    // What of the box its parent shows, and as much again above and below, so that scrolling by a little
    // finds its widgets already there.
    QRect view = box.rect();
    if (const QWidget* parent = box.parentWidget())
        view &= parent->rect().translated(-box.pos());
    view.adjust(0, -view.height() / 2 - 1, 0, view.height() / 2 + 1);
    return view;
}

bool OnDemandWidgets::lookAt(std::size_t slot, const QRect& view, const QWidget* focus) {
    const Entry& entry = m_entries[slot];
    const int top = twipsToPixels(entry.top);
    const int bottom = twipsToPixels(double(entry.top) + entry.height);
    const int left = twipsToPixels(entry.left);
    const int right = twipsToPixels(double(entry.left) + entry.width);
    const bool seen = entry.visible && bottom >= view.top() && top <= view.bottom() && right >= view.left() &&
                      left <= view.right();
    if (seen == entry.hasWidget)
        return false;
    Control* child = entry.child;
    if (seen) {
        child->realize();
        return true;
    }
    const bool hasFocus =
        focus != nullptr && (focus == child->m_widget || child->m_widget->isAncestorOf(focus));
    if (!hasFocus)
        child->release();
    return false;
}

OnDemandWidgets::Pool* OnDemandWidgets::poolFor(const Control& child) noexcept {
    const std::type_index kind(typeid(child));
    for (Pool& pool : m_pools) {
        if (pool.kind == kind)
            return &pool;
    }
    return nullptr;
}

QWidget* OnDemandWidgets::takeWidget(const Control& child) {
    Pool* pool = poolFor(child);
    if (pool == nullptr) {
        // The pool's whole room, made now, so that giving a widget back never has to grow it.
        std::vector<QWidget*> widgets;
        widgets.reserve(kMaxPooled);
        pool = &m_pools.emplace_back(Pool{std::type_index(typeid(child)), std::move(widgets)});
    }
    if (pool->widgets.empty())
        return nullptr;
    QWidget* widget = pool->widgets.back();
    pool->widgets.pop_back();
    return widget;
}

void OnDemandWidgets::giveBack(const Control& child, QWidget* widget) noexcept {
    Pool* pool = poolFor(child);
    if (pool != nullptr && pool->widgets.size() < pool->widgets.capacity() && boxWidget() != nullptr)
        pool->widgets.push_back(widget);
    else
        delete widget;
}

void OnDemandWidgets::update() {
    m_updatePending = false;
    m_changedSlots.clear();
    m_lookAtAll = false;
    QWidget* box = boxWidget();
    if (box == nullptr || m_box.m_frozen || !box->isVisible() || m_entries.empty())
        return;
    const QRect view = lookedAtArea(*box);
    const QWidget* focus = QApplication::focusWidget();
    bool realized = false;
    // Entries may change while widgets are given or taken, but none comes or goes.
    for (std::size_t slot = 0; slot < m_entries.size(); ++slot)
        realized = lookAt(slot, view, focus) || realized;
    lookTaken();
    if (realized)
        restack();
}

int OnDemandWidgets::widgetCount() const {
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry& entry) { return entry.hasWidget; }));
}

void OnDemandWidgets::restack() {
    // Widgets that came from the pool or were just made stand wherever that left them; the controls that
    // were brought to front are raised again in the order they were brought there.
    std::vector<Control*> stamped;
    for (QObject* object : boxWidget()->children()) {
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

} // namespace nirb::forms
