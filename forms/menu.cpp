#include "forms/menu.h"

#include "forms/form.h"

#include <QAction>
#include <QMenu>

namespace nirb::forms {

void MenuItem::setEnabled(bool enabled) {
    m_action->setEnabled(enabled);
}

bool MenuItem::isEnabled() const {
    return m_action->isEnabled();
}

MenuItem Menu::addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                       std::function<void()> onChoose) {
    return addItem(name, caption, shortcut.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{shortcut},
                   std::move(onChoose));
}

MenuItem Menu::addItem(const QString& name, const QString& caption, const QList<QKeySequence>& shortcuts,
                       std::function<void()> onChoose) {
    QAction* action = m_menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcuts(shortcuts);
    // Shortcuts work anywhere in the window, whichever row has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, action,
                     [form = m_form, onChoose = std::move(onChoose)] { form->runCommand(onChoose); });
    return MenuItem(action);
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
