#include "shell/weapon_menu.h"

namespace nirb::shell {

WeaponMenu::WeaponMenu(forms::Form& window, editor::UnitEditor& editor, std::function<void()> findUses,
                       std::function<void()> rename)
    : m_editor(editor) {
    forms::Menu menu = window.addMenu(QStringLiteral("mnuWeapon"), QStringLiteral("&Weapon"));
    // No keys of their own: both ask before they change anything, and are rare.
    m_duplicateItem =
        menu.addItem(QStringLiteral("mnuWeaponDuplicate"), QStringLiteral("&Duplicate Weapon..."),
                     QKeySequence(), [this] { m_editor.duplicateWeapon(); });
    m_removeItem = menu.addItem(QStringLiteral("mnuWeaponRemove"), QStringLiteral("&Remove Weapon"),
                                QKeySequence(), [this] { m_editor.removeWeapon(); });
    menu.addSeparator(QStringLiteral("mnuWeaponBar1"));
    menu.addItem(QStringLiteral("mnuWeaponGoToDefinition"), QStringLiteral("&Go to Definition"),
                 QKeySequence(Qt::Key_F12), [this] { m_editor.goToDefinition(); });
    m_backItem = menu.addItem(QStringLiteral("mnuWeaponBack"), QStringLiteral("&Back"),
                              QKeySequence(Qt::ALT | Qt::Key_Left), [this] { m_editor.goBack(); });
    menu.addSeparator(QStringLiteral("mnuWeaponBar2"));
    menu.addItem(QStringLiteral("mnuWeaponFindUses"), QStringLiteral("Find &Uses"),
                 QKeySequence(Qt::SHIFT | Qt::Key_F12), std::move(findUses));
    menu.addItem(QStringLiteral("mnuWeaponRename"), QStringLiteral("Re&name Weapon..."),
                 QKeySequence(Qt::Key_F2), std::move(rename));
    update();
}

void WeaponMenu::update() {
    const bool weaponFile = m_editor.hasWeaponFile();
    m_duplicateItem->setEnabled(weaponFile);
    m_removeItem->setEnabled(weaponFile);
    m_backItem->setEnabled(m_editor.canGoBack());
}

} // namespace nirb::shell
