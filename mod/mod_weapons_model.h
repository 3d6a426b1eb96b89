#pragma once

#include "core/mod_weapon_list.h"
#include "mod/panel_list_model.h"

namespace nirb::mod {

// The weapons of a mod as the mod panel lists them: weapon file, weapon name and problem count.
class ModWeaponsModel : public PanelListModel {
    Q_OBJECT
public:
    enum Column { FileColumn, NameColumn, ProblemsColumn, ColumnCount };
    // On every column, beside the weapon file's path (PathRole): its header's line (counted from 1), the
    // weapon's name.
    static constexpr int LineRole = Qt::UserRole + 2;
    static constexpr int WeaponRole = Qt::UserRole + 3;

    explicit ModWeaponsModel(QObject* parent = nullptr);

    void setWeapons(core::ModWeaponList weapons);
    const core::ModWeaponList& weapons() const { return m_weapons; }

private:
    std::size_t listedCount() const override;
    QString pathOf(std::size_t row) const override;
    QVariant shown(std::size_t row, int column) const override;
    // The file and the header's line.
    QString toolTipOf(std::size_t row) const override;
    QVariant ownRoleData(std::size_t row, int role) const override;

    core::ModWeaponList m_weapons;
};

} // namespace nirb::mod
