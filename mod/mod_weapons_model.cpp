/*
 * Feeds the mod panel's weapon list from a ModWeaponList held by value. setWeapons replaces it
 * under a model reset, and the PanelListModel base reads rows through listedCount, pathOf and
 * shown. toolTipOf adds the header's line, and ownRoleData answers LineRole and WeaponRole on
 * every column.
 */
#include "mod/mod_weapons_model.h"

#include <QDir>
#include <QFile>

namespace nirb::mod {

ModWeaponsModel::ModWeaponsModel(QObject* parent)
    : PanelListModel({tr("File"), tr("Weapon"), tr("Problems")}, parent) {}

void ModWeaponsModel::setWeapons(core::ModWeaponList weapons) {
    // A reset rather than row signals: the whole list is replaced at once.
    beginResetModel();
    m_weapons = std::move(weapons);
    endResetModel();
}

std::size_t ModWeaponsModel::listedCount() const {
    return m_weapons.weapons.size();
}

QString ModWeaponsModel::pathOf(std::size_t row) const {
    return QFile::decodeName(QByteArray::fromStdString(m_weapons.weapons[row].path));
}

QVariant ModWeaponsModel::shown(std::size_t row, int column) const {
    const core::ListedWeapon& weapon = m_weapons.weapons[row];
    switch (column) {
    case FileColumn:
        return QFile::decodeName(QByteArray::fromStdString(weapon.fileName));
    case NameColumn:
        return QString::fromStdU16String(weapon.name);
    case ProblemsColumn:
        return qulonglong(weapon.problemCount);
    default:
        return QVariant();
    }
}

QString ModWeaponsModel::toolTipOf(std::size_t row) const {
    return tr("%1, line %2").arg(QDir::toNativeSeparators(pathOf(row))).arg(m_weapons.weapons[row].line);
}

QVariant ModWeaponsModel::ownRoleData(std::size_t row, int role) const {
    const core::ListedWeapon& weapon = m_weapons.weapons[row];
    // Roles other than these two give an empty QVariant.
    switch (role) {
    case LineRole:
        return qulonglong(weapon.line);
    case WeaponRole:
        return QString::fromStdU16String(weapon.name);
    default:
        return QVariant();
    }
}

} // namespace nirb::mod
