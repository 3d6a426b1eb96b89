#pragma once

#include "forms/control.h"
#include "forms/menu.h"

#include <QList>

#include <functional>
#include <memory>

class QAction;
class QContextMenuEvent;
class QMenu;
class QWidget;

namespace nirb::forms {

class Form;

// A right-click menu over the controls inside one container (the rows on a canvas, say), also over those
// whose widgets come and go: its window offers it every right-click on its own widgets. Over an edit box
// the box's own entries (cut, copy, paste) come first and this menu's after them.
class ContextMenu {
public:
    ContextMenu(Form& form, Control& container);
    ~ContextMenu();
    Q_DISABLE_COPY_MOVE(ContextMenu)

    // The entries, added as to any menu.
    Menu entries();
    // The entries' actions, in order (for tests, which cannot click into a menu that waits for the user).
    QList<QAction*> actions() const;
    // Runs, as a command of the window, before the menu opens, with the control under the pointer; the
    // menu opens only when it gives true.
    void setOnOpening(std::function<bool(Control*)> onOpening) { m_onOpening = std::move(onOpening); }

    // A right-click on widget, a widget of the window: true when it was over the container, and so taken.
    bool offer(QWidget* widget, const QContextMenuEvent& event);

private:
    Form& m_form;
    Control& m_container;
    std::unique_ptr<QMenu> m_menu;
    std::function<bool(Control*)> m_onOpening;
};

} // namespace nirb::forms
