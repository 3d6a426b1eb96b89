#include "mod/weapon_changes_writer.h"

#include "core/weapon_table_rows.h"
#include "core/whole_file.h"
#include "editor/whole_file_writer.h"

#include <QCoreApplication>
#include <QFile>

namespace nirb::mod {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WeaponChangesWriter", text);
}

} // namespace

UnitWriteResult writeWeaponChanges(const std::string& path, const core::FileIdentity& read,
                                   std::size_t weapon, const std::vector<core::FieldChange>& changes) {
    return writeChangedFile(
        path, read,
        [&](const std::string& bytes) { return core::applyWeaponChanges(bytes, weapon, changes); },
        tr("a key has no place in the weapon (a sub-section it does not have), or the file would read back "
           "otherwise"),
        [&](const core::UnwritableField& bad) {
            const QString key =
                bad.row < changes.size() ? QString::fromStdU16String(changes[bad.row].name) : QString();
            return tr("the value of %1 cannot be written as it stands").arg(key);
        });
}

} // namespace nirb::mod
