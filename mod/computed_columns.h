#pragma once

#include "core/unit_values.h"
#include "core/weapon_stats.h"
#include "mod/computed_column.h"

#include <QString>

#include <memory>
#include <vector>

namespace nirb::mod {

// The computed columns of the field table, with each unit's cells worked out once and kept until the unit,
// its mod's weapons or the columns change: sorting a mod of 20,000 units by a computed column asks for every
// cell many times over.
class ComputedColumns {
public:
    int count() const { return int(m_columns.size()); }
    const ComputedColumn& at(int column) const { return m_columns[std::size_t(column)]; }
    // The column whose title is title (any letter case), or -1.
    int indexOf(const QString& title) const;
    void add(ComputedColumn column);
    void remove(int column);

    // The weapons the units' slots name; nullptr: none.
    void setWeapons(std::shared_ptr<const core::WeaponStatsTable> weapons);
    const core::WeaponStatsTable& weapons() const { return *m_weapons; }
    // Every unit's cells are worked out again when next asked for.
    void reset(std::size_t unitCount);
    void unitChanged(std::size_t unit);

    // The cell of a unit, values: its fields as the table shows them (its unsaved edits included).
    const ComputedCell& cell(std::size_t unit, int column, const core::UnitValues& values) const;
    // The cell when it is worked out already, else nullptr.
    const ComputedCell* known(std::size_t unit, int column) const {
        return unit < m_cells.size() && !m_cells[unit].empty() ? &m_cells[unit][std::size_t(column)]
                                                               : nullptr;
    }

private:
    std::vector<ComputedColumn> m_columns;
    std::shared_ptr<const core::WeaponStatsTable> m_weapons = std::make_shared<core::WeaponStatsTable>();
    // By unit, a cell per column; empty: to be worked out.
    mutable std::vector<std::vector<ComputedCell>> m_cells;
};

// The weapons of the mod at folder: those of its "weapons" folders (any letter case), or, when it has none,
// those of the folder above (a mod's units folder opened on its own). Files that cannot be read are passed
// over: their weapons' slots then say no weapon of the mod has the name.
std::shared_ptr<const core::WeaponStatsTable> readWeaponStatsOf(const QString& folder);

} // namespace nirb::mod
