#include "forms/menu.h"

#include "forms/form.h"

#include <QAction>
#include <QMenu>

namespace nirb::forms {

void Menu::addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                   std::function<void()> onChoose) {
    QAction* action = m_menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Shortcuts work anywhere in the window, whichever row has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, action,
                     [form = m_form, onChoose = std::move(onChoose)] { form->runCommand(onChoose); });
}

Menu Menu::addSubmenu(const QString& name, const QString& caption) {
    QMenu* submenu = m_menu->addMenu(caption);
    submenu->setObjectName(name);
    submenu->menuAction()->setObjectName(name);
    return Menu(submenu, m_form);
}

void Menu::addSeparator(const QString& name, bool shown) {
    QAction* separator = m_menu->addSeparator();
    separator->setObjectName(name);
    separator->setVisible(shown);
}

} // namespace nirb::forms
