/*
 * Registers itself with its form for its whole life. For each right-click the form passes on, it
 * checks that the clicked control lies in the container and lets the opening handler refuse. It
 * then shows its entries, placed after an edit box's standard ones.
 */
#include "forms/context_menu.h"

#include "forms/form.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

namespace nirb::forms {

ContextMenu::ContextMenu(Form& form, Control& container)
    : m_form(form), m_container(container), m_menu(std::make_unique<QMenu>()) {
    m_form.addContextMenu(this);
}

ContextMenu::~ContextMenu() {
    m_form.removeContextMenu(this);
}

Menu ContextMenu::entries() {
    return Menu(m_menu.get(), &m_form);
}

QList<QAction*> ContextMenu::actions() const {
    return m_menu->actions();
}

bool ContextMenu::offer(QWidget* widget, const QContextMenuEvent& event) {
    Control* control = Control::fromWidget(widget);
    Control* inside = control;
    // Climbs through the containers until one sits directly inside m_container. A click on the
    // container itself is accepted by the check below.
    while (inside != nullptr && inside->container() != &m_container)
        inside = inside->container();
    if (inside == nullptr && control != &m_container)
        return false;
    bool open = true;
    if (m_onOpening)
        m_form.runCommand([&] { open = m_onOpening(control); });
    // A refusal still counts as taken, so the click goes no further.
    if (!open)
        return true;
    const QPoint where = event.globalPos();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        menu->addSeparator();
        menu->addActions(m_menu->actions());
        menu->exec(where);
    } else {
        m_menu->exec(where);
    }
    return true;
}

} // namespace nirb::forms
