#pragma once

#include "forms/services.h"

#include <QString>

namespace nirb::mod {

class FieldTableModel;

// The columns of the field table kept with each mod for the next start: the fields and the computed columns,
// in their order, stored in the settings under the mod's folder.
void keepColumns(const FieldTableModel& model, forms::SettingsStore& settings, const QString& folder);
// Shows the columns kept for the mod at folder in place of those shown; nothing changes when none were kept.
// A kept formula that no longer parses is left out.
void restoreKeptColumns(FieldTableModel& model, forms::SettingsStore& settings, const QString& folder);

// The columns as they are kept: a JSON array of "field:<name>" and "computed:<key>" texts.
QString encodeColumns(const FieldTableModel& model);
void decodeColumns(FieldTableModel& model, const QString& kept);

} // namespace nirb::mod
