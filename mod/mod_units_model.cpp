/*
 * Feeds the mod panel's unit list from a shared core::ModUnits. setUnits swaps in a whole list
 * under a model reset, replaceUnit swaps one entry in place and announces only that row, and rowOf
 * finds a row by path. The PanelListModel base reads the rows through listedCount, pathOf and
 * shown, and paths kept as encoded bytes are turned into QString on the way out.
 */
#include "mod/mod_units_model.h"

#include <QFile>

namespace nirb::mod {

QString unitPath(const core::ModUnit& unit) {
    return QFile::decodeName(QByteArray::fromStdString(unit.path));
}

ModUnitsModel::ModUnitsModel(QObject* parent)
    : PanelListModel({tr("File"), tr("Name"), tr("Description"), tr("Problems")}, parent) {}

void ModUnitsModel::setUnits(std::shared_ptr<core::ModUnits> units) {
    beginResetModel();
    m_units = std::move(units);
    endResetModel();
}

core::ModUnit ModUnitsModel::replaceUnit(int row, core::ModUnit unit) {
    // With no list or a row out of range, the unit passed in comes back untouched and nothing is
    // signalled.
    if (!m_units || row < 0 || row >= rowCount())
        return unit;
    // The swap leaves the old unit in the parameter, which is then returned.
    std::swap(m_units->units[std::size_t(row)], unit);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return unit;
}

int ModUnitsModel::rowOf(const QString& path) const {
    if (!m_units)
        return -1;
    // Compared as encoded bytes, the form unit.path is kept in, rather than decoding every unit's
    // path.
    const std::string wanted = QFile::encodeName(path).toStdString();
    for (std::size_t i = 0; i < m_units->units.size(); ++i) {
        if (m_units->units[i].path == wanted)
            return int(i);
    }
    return -1;
}

std::size_t ModUnitsModel::listedCount() const {
    return m_units ? m_units->units.size() : 0;
}

QString ModUnitsModel::pathOf(std::size_t row) const {
    return unitPath(m_units->units[row]);
}

QVariant ModUnitsModel::shown(std::size_t row, int column) const {
    const core::ModUnit& unit = m_units->units[row];
    switch (column) {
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

} // namespace nirb::mod
