#pragma once

#include "forms/form.h"
#include "forms/services.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace nirb::mod {

class ModSession;
class WeaponRenameDialog;
class WeaponUsesPanel;

// What links the open mod's units to its weapons: Find Uses (the unit rows naming a weapon, in a window of
// their own) and Rename Weapon (asked, shown line by line, then held with the field table's unsaved changes
// as one step of its history until Save All). The weapon is the one named, else the one selected in the mod
// panel's weapons.
class WeaponLinks : public QObject {
    Q_OBJECT
public:
    WeaponLinks(ModSession& session, forms::Form& window, forms::Services& services);
    ~WeaponLinks() override;
    Q_DISABLE_COPY_MOVE(WeaponLinks)

    void findUses(const QString& weapon = QString());
    // Opens the rename's question (not modal to the program; the rename follows its Rename button).
    void rename(const QString& weapon = QString());

    // Where the weapon the editor's cursor is on comes from (the weapon of an open weapon file, else the
    // empty text): it goes before the panel's selection when no weapon is named.
    void setEditorWeapon(std::function<QString()> current) { m_editorWeapon = std::move(current); }

    // Each nullptr until it is first needed.
    WeaponUsesPanel* usesPanel() const;
    WeaponRenameDialog* renameDialog() const;

signals:
    // The user asked for the file at path to be opened at line (counted from 1): a weapon of the panel's
    // list, or a unit row naming one.
    void openRequested(const QString& path, int line);

private:
    // The weapon named, or the panel's selected one; the empty text when there is none (the panel then
    // shows its weapons to choose from).
    QString weaponOrSelected(const QString& weapon);
    void applyRename();

    ModSession& m_session;
    forms::Form& m_window;
    forms::Services& m_services;
    QPointer<WeaponUsesPanel> m_uses;
    QPointer<WeaponRenameDialog> m_rename;
    std::function<QString()> m_editorWeapon;
};

} // namespace nirb::mod
