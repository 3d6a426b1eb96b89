#pragma once

#include "core/mod_search.h"

#include <QString>

#include <string>
#include <vector>

namespace nirb::mod {

class FieldTableModel;
class WeaponFileEdits;

// One value a replace across the mod changes.
struct ReplaceChange {
    QString path;
    bool weaponFile = false;
    std::size_t line = 0;
    QString name;
    std::u16string before; // as the table or the pending weapon edits hold it now
    std::u16string after;
    std::size_t unit = 0;     // a unit's: its index in the table
    std::size_t row = 0;      // a weapon file's: the row's index in the file's rows
    core::FileIdentity read;  // a weapon file's: its bytes as searched
    std::u16string readValue; // a weapon file's: the row's value as searched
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
// place from its value as the table (a unit's own field) or the weapon edits hold it now. Left out, with the
// reason: rows the game does not read as the unit's own field (in a sub-section, commented out, a field's
// later row, after the unit's closing brace), rows of a weapon file in no weapon, units the table does not
// hold, and values a file could not keep.
ReplacePlan planReplace(const core::ModSearch& search, const core::ModSearchResult& found,
                        const FieldTableModel& table, const WeaponFileEdits& weapons,
                        const QString& replacement);

// Applies the plan as one step of the table's history named stepName: units' values as the table's edits,
// weapon files' values as pending weapon edits, both written by the table's Save All. Gives why nothing was
// changed, or the empty text.
QString applyReplace(const ReplacePlan& plan, FieldTableModel& table, WeaponFileEdits& weapons,
                     const QString& stepName);

// "armtank.fbi:6  Weapon1: LASER -> HEAVY_LASER", one line per change, then what is left out and why.
QString describePlan(const ReplacePlan& plan, const QString& modFolder);

} // namespace nirb::mod
