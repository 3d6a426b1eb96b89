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
    UnitWriteResult result;
    const core::FileBytes file = core::readWholeFile(path);
    if (file.error) {
        result.error = QString::fromLocal8Bit(file.error.message());
        return result;
    }
    if (core::identityOf(file.bytes) != read) {
        result.error = tr("changed on disk since it was read");
        return result;
    }
    const std::optional<core::WrittenUnit> written = core::applyWeaponChanges(file.bytes, weapon, changes);
    if (!written) {
        result.error = tr("a key has no place in the weapon (a sub-section it does not have), or the file "
                          "would read back otherwise");
        return result;
    }
    if (const auto* bad = std::get_if<core::UnwritableField>(&*written)) {
        const QString key =
            bad->row < changes.size() ? QString::fromStdU16String(changes[bad->row].name) : QString();
        result.error = tr("the value of %1 cannot be written as it stands").arg(key);
        return result;
    }
    const std::string& bytes = std::get<std::string>(*written);
    if (bytes == file.bytes) {
        result.identity = read;
        return result;
    }
    result.error = editor::replaceFileWith(QFile::decodeName(QByteArray::fromStdString(path)), bytes);
    if (result.error.isEmpty())
        result.identity = core::identityOf(bytes);
    return result;
}

} // namespace nirb::mod
