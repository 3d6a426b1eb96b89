#include "mod/mod_units_model.h"

#include <QDir>
#include <QFile>

namespace nirb::mod {

QString unitPath(const core::ModUnit& unit) {
    return QFile::decodeName(QByteArray::fromStdString(unit.path));
}

ModUnitsModel::ModUnitsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ModUnitsModel::setUnits(std::shared_ptr<core::ModUnits> units) {
    beginResetModel();
    m_units = std::move(units);
    endResetModel();
}

core::ModUnit ModUnitsModel::replaceUnit(int row, core::ModUnit unit) {
    if (!m_units || row < 0 || row >= rowCount())
        return unit;
    std::swap(m_units->units[std::size_t(row)], unit);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return unit;
}

int ModUnitsModel::rowOf(const QString& path) const {
    if (!m_units)
        return -1;
    const std::string wanted = QFile::encodeName(path).toStdString();
    for (std::size_t i = 0; i < m_units->units.size(); ++i) {
        if (m_units->units[i].path == wanted)
            return int(i);
    }
    return -1;
}

int ModUnitsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_units ? 0 : int(m_units->units.size());
}

int ModUnitsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ModUnitsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_units || index.row() >= rowCount())
        return QVariant();
    const core::ModUnit& unit = m_units->units[std::size_t(index.row())];
    if (role == PathRole)
        return unitPath(unit);
    if (role == Qt::ToolTipRole)
        return QDir::toNativeSeparators(unitPath(unit));
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case FileColumn:
        return QFile::decodeName(QByteArray::fromStdString(unit.fileName));
    case NameColumn:
        return QString::fromStdU16String(unit.name);
    case DescriptionColumn:
        return QString::fromStdU16String(unit.description);
    case ProblemsColumn:
        return qulonglong(unit.problemCount);
    default:
        return QVariant();
    }
}

QVariant ModUnitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case FileColumn:
        return tr("File");
    case NameColumn:
        return tr("Name");
    case DescriptionColumn:
        return tr("Description");
    case ProblemsColumn:
        return tr("Problems");
    default:
        return QVariant();
    }
}

} // namespace nirb::mod
