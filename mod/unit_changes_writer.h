#pragma once

#include "core/field_changes.h"
#include "core/mod_units.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nirb::mod {

struct UnitWriteResult {
    QString error;               // why the file was not written; empty when it was
    core::FileIdentity identity; // of the bytes now in the file, when written
    bool changedOnDisk = false;  // not written because the file changed on disk since it was read
};

// Writes changes into the unit file at path, into its own text (one changed line per value), replacing the
// file atomically; only when the file still holds the bytes that were read (read), since writing over a
// change made on disk since would lose it without a word.
UnitWriteResult writeUnitChanges(const std::string& path, const core::FileIdentity& read,
                                 const std::vector<core::FieldChange>& changes);

// The same for any file of the mod: apply gives the new bytes from those read (nothing when the changes have
// no place: noPlace says why; or the field that cannot be written, which unwritable names).
UnitWriteResult
writeChangedFile(const std::string& path, const core::FileIdentity& read,
                 const std::function<std::optional<core::WrittenUnit>(const std::string&)>& apply,
                 const QString& noPlace,
                 const std::function<QString(const core::UnwritableField&)>& unwritable);

} // namespace nirb::mod
