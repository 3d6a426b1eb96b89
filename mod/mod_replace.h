#pragma once

#include "core/mod_search.h"

#include <QString>

#include <string>
#include <vector>

namespace nirb::mod {

class FieldTableModel;

// One value a replace across the mod changes: a cell of the field table's units or of its weapons.
struct ReplaceChange {
    QString path;
    bool weaponFile = false;
    std::size_t line = 0;
    QString name;          // the field or key as the file writes it
    std::u16string before; // as the table holds it now (its edit, else its file)
    std::u16string after;
    std::size_t row = 0;      // the unit's or the weapon's row in its table
    std::u16string weaponKey; // a weapon file's: the weapons table's key of the row ("damage.default")
};
// A place found that a replace leaves as it is, and why.
struct ReplaceLeftOut {
    QString path;
    std::size_t line = 0;
    QString reason;
};
struct ReplacePlan {
    std::vector<ReplaceChange> changes;
    std::vector<ReplaceLeftOut> leftOut;
};

// What replacing the places found by search with replacement would change (core::replacedValue), each
// place from its value as the table holds it now: a unit's own field in units, a weapon's key in weapons
// (the field table's two models). Left out, with the reason: rows the game does not read as the unit's own
// field (in a sub-section, commented out, a field's later row, after the unit's closing brace), rows of a
// weapon file in no weapon or a later row of a key its weapon sets before, units and weapon files the table
// does not hold as they were searched, and values a file could not keep.
ReplacePlan planReplace(const core::ModSearch& search, const core::ModSearchResult& found,
                        const FieldTableModel& units, const FieldTableModel& weapons,
                        const QString& replacement);

// Applies the plan as one step of the units' history named stepName (Undo there takes back the weapons'
// cells too): every value an edit of its table, units' and weapons' alike, written by the table's Save All
// with the other edits of the same file. Gives why nothing was changed, or the empty text.
QString applyReplace(const ReplacePlan& plan, FieldTableModel& units, FieldTableModel& weapons,
                     const QString& stepName);

// "armtank.fbi:6  Weapon1: LASER -> HEAVY_LASER", one line per change, then what is left out and why.
QString describePlan(const ReplacePlan& plan, const QString& modFolder);

} // namespace nirb::mod
