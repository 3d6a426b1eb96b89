#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace nirb::forms {

class Control;

// The order in which the keyboard visits a window's controls, as tab positions counted from 0. Controls
// join at the end when created and leave when destroyed. Each control knows its own position, so reading
// a position is immediate and setting positions in row order costs only the distance moved.
class TabOrder {
public:
    TabOrder() = default;
    Q_DISABLE_COPY_MOVE(TabOrder)

    void append(Control* control);
    void remove(Control* control) noexcept;
    // Removes many controls at once (a whole control array), in one pass over the order. Allocates
    // nothing: the controls leave from their destructors' path.
    template <class Range> void removeAll(const Range& controls) noexcept {
        // Every control in the order knows its place: the leaving ones lose theirs, the rest close up in one
        // pass, and only those after the first that left are numbered again.
        std::size_t first = m_controls.size();
        for (Control* control : controls)
            leave(control, first);
        if (first < m_controls.size())
            closeUp(first);
    }
    int indexOf(const Control* control) const;
    // Moves control to index (the last place when index is past the end), shifting those in between.
    void move(Control* control, int index);
    int count() const { return static_cast<int>(m_controls.size()); }
    Control* at(int index) const { return m_controls[static_cast<std::size_t>(index)]; }

    // The control that Tab (forward) or Shift+Tab (backward) moves the focus to from the control that has
    // it (nullptr: from before the first). A control whose focus goes to another one is reached through
    // that one, at its own place: a choice box laid over an edit box is visited where the edit box stands.
    // Only controls that are shown and take the focus are visited; nullptr when there is none.
    Control* nextFocus(const Control* from, bool forward) const;

private:
    void renumber(std::size_t first, std::size_t last) noexcept;
    // The control loses its place; first becomes the earliest place left so far.
    void leave(Control* control, std::size_t& first) noexcept;
    // The controls that left are taken out and those from first on numbered again.
    void closeUp(std::size_t first) noexcept;

    std::vector<Control*> m_controls;
};

} // namespace nirb::forms
