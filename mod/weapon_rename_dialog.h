#pragma once

#include "core/weapon_rename.h"

#include <QDialog>

#include <memory>
#include <optional>

class QDialogButtonBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QListWidget;

namespace nirb::mod {

// Asks for a weapon's new name and shows, before anything changes, every line the rename would change (one
// line per place: the weapon's header, then each unit row naming it), or why it cannot be done. Its Rename
// button is there only for a rename that can be done.
class WeaponRenameDialog : public QDialog {
    Q_OBJECT
public:
    // mod: the texts of the mod's weapon files and units, as read now.
    WeaponRenameDialog(const QString& weapon, std::shared_ptr<const core::ModTexts> mod,
                       QWidget* parent = nullptr);

    // The rename of the name typed, when it can be done.
    const std::optional<core::WeaponRenamePlan>& plan() const { return m_plan; }
    const std::shared_ptr<const core::ModTexts>& mod() const { return m_mod; }

    QLineEdit* nameBox() const { return m_name; }
    QListWidget* changes() const { return m_changes; }
    QLabel* summary() const { return m_summary; }
    QPushButton* renameButton() const;

private:
    void planFor(const QString& newName);

    QString m_weapon;
    std::shared_ptr<const core::ModTexts> m_mod;
    std::optional<core::WeaponRenamePlan> m_plan;
    QLineEdit* m_name = nullptr;
    QListWidget* m_changes = nullptr;
    QLabel* m_summary = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

// Why a rename cannot be done, in words for the user.
QString renameRefusalText(const core::WeaponRenameRefusal& refusal, const QString& weapon,
                          const QString& newName);

} // namespace nirb::mod
