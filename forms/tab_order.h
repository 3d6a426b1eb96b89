#pragma once

#include <QtGlobal>

class QObject;

#include <vector>

namespace nirb::forms {

class Control;

// The order in which the keyboard visits a window's controls, as tab positions counted from 0. Controls
// join at the end when created and leave when destroyed. The order is handed to Qt's focus chain lazily,
// once per turn of the event loop, however many positions were set.
class TabOrder {
public:
    // context: the window the controls live in; pending work dies with it.
    explicit TabOrder(QObject* context) : m_context(context) {}
    Q_DISABLE_COPY_MOVE(TabOrder)

    void append(Control* control);
    void remove(const Control* control);
    int indexOf(const Control* control) const;
    // Moves control to index (the last place when index is past the end), shifting those in between.
    void move(Control* control, int index);
    int count() const { return static_cast<int>(m_controls.size()); }
    Control* at(int index) const { return m_controls[static_cast<std::size_t>(index)]; }

    // Chains the widgets in this order for Tab and Shift+Tab. A control whose focus goes to another one
    // is reached through that one, at its own place: a choice box laid over an edit box is visited where
    // the edit box stands, not at the choice box's own place.
    void applyToFocusChain() const;
    // Hands the order to Qt's focus chain on the next turn of the event loop; also needed when a control's
    // focus redirection changes, since that changes the chain.
    void scheduleApply();

private:
    QObject* m_context;
    std::vector<Control*> m_controls;
    bool m_applyPending = false;
};

} // namespace nirb::forms
