/*
 * Implements the cache of computed cells for the field table. Each unit keeps a row of cells, one
 * per column, worked out together on first request. Adding or removing a column, or new weapons,
 * clears every row through reset() while keeping the unit count, and unitChanged() clears one
 * unit. readWeaponStatsOf gathers the weapons the units' slots are looked up in.
 */
#include "mod/computed_columns.h"

#include "core/firepower.h"
#include "core/unit_mod.h"

#include <QDir>
#include <QFile>

namespace nirb::mod {

int ComputedColumns::indexOf(const QString& title) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        // Blanks around the asked title and letter case are ignored, so " total dps" finds "Total
        // DPS".
        if (m_columns[i].title().compare(title.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void ComputedColumns::add(ComputedColumn column) {
    m_columns.push_back(std::move(column));
    reset(m_cells.size());
}

void ComputedColumns::remove(int column) {
    if (column < 0 || column >= count())
        return;
    m_columns.erase(m_columns.begin() + column);
    reset(m_cells.size());
}

void ComputedColumns::setWeapons(std::shared_ptr<const core::WeaponStatsTable> weapons) {
    // A null table becomes an empty one, so weapons() and cell() can always dereference m_weapons.
    m_weapons = weapons ? std::move(weapons) : std::make_shared<core::WeaponStatsTable>();
    reset(m_cells.size());
}

void ComputedColumns::reset(std::size_t unitCount) {
    m_cells.assign(unitCount, {});
}

void ComputedColumns::unitChanged(std::size_t unit) {
    if (unit < m_cells.size())
        m_cells[unit].clear();
}

const ComputedCell& ComputedColumns::cell(std::size_t unit, int column,
                                          const core::UnitValues& values) const {
    // A unit past the end grows the cache, so cell() also answers for units added after the last
    // reset().
    if (unit >= m_cells.size())
        m_cells.resize(unit + 1);
    std::vector<ComputedCell>& cells = m_cells[unit];
    if (cells.empty()) {
        // Firepower is worked out once per unit and shared by all of its columns' cells; column
        // must be below count().
        const core::UnitFirepower firepower = core::unitFirepower(values, *m_weapons);
        cells.reserve(m_columns.size());
        for (const ComputedColumn& computed : m_columns)
            cells.push_back(computed.evaluate(values, firepower));
    }
    return cells[std::size_t(column)];
}

std::shared_ptr<const core::WeaponStatsTable> readWeaponStatsOf(const QString& folder) {
    const auto weaponFoldersIn = [](const QDir& dir) {
        std::vector<std::string> found;
        // Only direct subfolders named weapons in any letter case are taken, in name order, as
        // paths in the file system's encoding.
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (entry.fileName().compare(QLatin1String("weapons"), Qt::CaseInsensitive) == 0)
                found.push_back(QFile::encodeName(entry.absoluteFilePath()).toStdString());
        }
        return found;
    };
    QDir dir(folder);
    core::UnitMod mod{QFile::encodeName(dir.absolutePath()).toStdString(), weaponFoldersIn(dir)};
    if (mod.weaponFolders.empty() && dir.cdUp())
        mod = {QFile::encodeName(dir.absolutePath()).toStdString(), weaponFoldersIn(dir)};
    return std::make_shared<const core::WeaponStatsTable>(core::readModWeaponStats(mod).weapons);
}

} // namespace nirb::mod
