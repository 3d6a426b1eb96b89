#include "forms/tab_order.h"

#include "forms/control.h"

#include <algorithm>
#include <unordered_set>

namespace nirb::forms {

void TabOrder::renumber(std::size_t first, std::size_t last) noexcept {
    for (std::size_t i = first; i < last && i < m_controls.size(); ++i)
        m_controls[i]->m_tabPosition = static_cast<int>(i);
}

void TabOrder::append(Control* control) {
    control->m_tabPosition = count();
    m_controls.push_back(control);
}

void TabOrder::remove(Control* control) noexcept {
    const int position = control->m_tabPosition;
    if (position < 0 || position >= count() || m_controls[std::size_t(position)] != control)
        return;
    m_controls.erase(m_controls.begin() + position);
    control->m_tabPosition = -1;
    renumber(std::size_t(position), m_controls.size());
}

void TabOrder::leave(Control* control, std::size_t& first) noexcept {
    const int position = control->m_tabPosition;
    if (position >= 0 && position < count() && m_controls[std::size_t(position)] == control)
        first = std::min(first, std::size_t(position));
    control->m_tabPosition = -1;
}

void TabOrder::closeUp(std::size_t first) noexcept {
    std::erase_if(m_controls, [](const Control* control) { return control->m_tabPosition < 0; });
    renumber(first, m_controls.size());
}

int TabOrder::indexOf(const Control* control) const {
    return control->m_tabPosition;
}

void TabOrder::move(Control* control, int index) {
    const int from = control->m_tabPosition;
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
    renumber(std::size_t(std::min(from, to)), std::size_t(std::max(from, to)) + 1);
}

Control* TabOrder::nextFocus(const Control* from, bool forward) const {
    // The order as the keyboard meets it: each control stands in for those that hand their focus to it,
    // at the first place where it is met.
    std::vector<Control*> visits;
    visits.reserve(m_controls.size());
    std::unordered_set<const Control*> placed;
    for (Control* control : m_controls) {
        Control* standIn = control->focusTarget();
        if (placed.insert(standIn).second)
            visits.push_back(standIn);
    }
    const auto found = std::find(visits.begin(), visits.end(), from);
    const std::ptrdiff_t count = std::ssize(visits);
    if (count == 0)
        return nullptr;
    std::ptrdiff_t start = found == visits.end() ? (forward ? -1 : count) : found - visits.begin();
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t index = ((forward ? start + step : start - step) % count + count) % count;
        Control* candidate = visits[std::size_t(index)];
        if (candidate != from && candidate->canTakeFocus())
            return candidate;
    }
    return nullptr;
}

} // namespace nirb::forms
