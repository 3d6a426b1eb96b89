#include "forms/tab_order.h"

#include "forms/control.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <unordered_set>

namespace nirb::forms {

void TabOrder::append(Control* control) {
    m_controls.push_back(control);
    scheduleApply();
}

void TabOrder::remove(const Control* control) {
    const auto it = std::find(m_controls.rbegin(), m_controls.rend(), control);
    if (it != m_controls.rend())
        m_controls.erase(std::next(it).base());
}

int TabOrder::indexOf(const Control* control) const {
    const auto it = std::find(m_controls.begin(), m_controls.end(), control);
    return it == m_controls.end() ? -1 : static_cast<int>(it - m_controls.begin());
}

void TabOrder::move(Control* control, int index) {
    const int from = indexOf(control);
    if (from < 0)
        return;
    const int to = std::clamp(index, 0, count() - 1);
    if (from == to)
        return;
    const auto first = m_controls.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    scheduleApply();
}

void TabOrder::scheduleApply() {
    if (m_applyPending)
        return;
    m_applyPending = true;
    QTimer::singleShot(0, m_context, [this] {
        m_applyPending = false;
        applyToFocusChain();
    });
}

void TabOrder::applyToFocusChain() const {
    // Qt skips a widget whose focus goes elsewhere, so the widget that takes its focus stands in for it,
    // once, at the first place where it is met.
    std::vector<QWidget*> chain;
    std::unordered_set<const QWidget*> placed;
    chain.reserve(m_controls.size());
    for (const Control* control : m_controls) {
        const Control* standIn = control;
        if (QWidget* proxy = control->widget()->focusProxy()) {
            if (const Control* other = Control::fromWidget(proxy))
                standIn = other;
        }
        if (placed.insert(standIn->widget()).second)
            chain.push_back(standIn->widget());
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace nirb::forms
