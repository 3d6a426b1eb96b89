#include "mod/mod_weapons_model.h"

#include <QDir>
#include <QFile>

namespace nirb::mod {

ModWeaponsModel::ModWeaponsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ModWeaponsModel::setWeapons(core::ModWeaponList weapons) {
    beginResetModel();
    m_weapons = std::move(weapons);
    endResetModel();
}

int ModWeaponsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_weapons.weapons.size());
}

int ModWeaponsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ModWeaponsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const core::ListedWeapon& weapon = m_weapons.weapons[std::size_t(index.row())];
    const QString path = QFile::decodeName(QByteArray::fromStdString(weapon.path));
    switch (role) {
    case PathRole:
        return path;
    case LineRole:
        return qulonglong(weapon.line);
    case WeaponRole:
        return QString::fromStdU16String(weapon.name);
    case Qt::ToolTipRole:
        return tr("%1, line %2").arg(QDir::toNativeSeparators(path)).arg(weapon.line);
    case Qt::DisplayRole:
        break;
    default:
        return QVariant();
    }
    switch (index.column()) {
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

QVariant ModWeaponsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case FileColumn:
        return tr("File");
    case NameColumn:
        return tr("Weapon");
    case ProblemsColumn:
        return tr("Problems");
    default:
        return QVariant();
    }
}

} // namespace nirb::mod
