#pragma once

#include "core/field_changes.h"
#include "core/mod_units.h"

#include <QString>

#include <string>
#include <vector>

namespace nirb::mod {

struct UnitWriteResult {
    QString error;               // why the file was not written; empty when it was
    core::FileIdentity identity; // of the bytes now in the file, when written
};

// Writes changes into the unit file at path, into its own text (one changed line per value), replacing the
// file atomically; only when the file still holds the bytes that were read (read), since writing over a
// change made on disk since would lose it without a word.
UnitWriteResult writeUnitChanges(const std::string& path, const core::FileIdentity& read,
                                 const std::vector<core::FieldChange>& changes);

} // namespace nirb::mod
