#include "forms/tab_order.h"

#include "forms/control.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>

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
    for (std::size_t i = 1; i < m_controls.size(); ++i)
        QWidget::setTabOrder(m_controls[i - 1]->widget(), m_controls[i]->widget());
}

} // namespace nirb::forms
