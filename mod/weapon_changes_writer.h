#pragma once

#include "core/field_changes.h"
#include "mod/unit_changes_writer.h"

#include <string>
#include <vector>

namespace nirb::mod {

// Writes changes of one weapon (by its index in the file) into the weapon file at path, into its own text
// (see core::applyWeaponChanges), replacing the file atomically; only when the file still holds the bytes
// that were read (read).
UnitWriteResult writeWeaponChanges(const std::string& path, const core::FileIdentity& read,
                                   std::size_t weapon, const std::vector<core::FieldChange>& changes);

} // namespace nirb::mod
