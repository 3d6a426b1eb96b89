#pragma once

#include "core/mod_weapon_list.h"

#include <QAbstractTableModel>

namespace nirb::mod {

// The weapons of a mod as the mod panel lists them: weapon file, weapon name and problem count.
class ModWeaponsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn, NameColumn, ProblemsColumn, ColumnCount };
    // On every column: the weapon file's path, its header's line (counted from 1), the weapon's name.
    static constexpr int PathRole = Qt::UserRole + 1;
    static constexpr int LineRole = Qt::UserRole + 2;
    static constexpr int WeaponRole = Qt::UserRole + 3;

    explicit ModWeaponsModel(QObject* parent = nullptr);

    void setWeapons(core::ModWeaponList weapons);
    const core::ModWeaponList& weapons() const { return m_weapons; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    core::ModWeaponList m_weapons;
};

} // namespace nirb::mod
