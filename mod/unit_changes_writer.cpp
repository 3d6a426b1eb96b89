/*
 * Writes changes into a mod file only while that file still holds the bytes that were read.
 * writeChangedFile checks the disk against the identity that was read, lets apply compute the new
 * bytes from the current ones, turns each kind of failure into a message, and skips writing when
 * nothing changes; otherwise it replaces the file and returns the new identity, which the next
 * save compares against. writeUnitChanges plugs core::applyFieldChanges into it, together with
 * messages that name the offending field.
 */
#include "mod/unit_changes_writer.h"

#include "core/disk_stamp.h"
#include "editor/whole_file_writer.h"
#include "forms/log_categories.h"

#include <QCoreApplication>
#include <QFile>

namespace nirb::mod {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("UnitChangesWriter", text);
}

QString unwritableReason(const core::UnwritableField& bad, const std::vector<core::FieldChange>& changes) {
    const QString field =
        bad.row < changes.size() ? QString::fromStdU16String(changes[bad.row].name) : QString();
    switch (bad.reason) {
    case core::UnwritableField::Reason::NotInCodePage:
        return tr("the value of %1 holds a character the file cannot store (%2)")
            .arg(field, QString(QChar(bad.character)));
    case core::UnwritableField::Reason::EndsValue:
        return tr("the value of %1 holds \";\", \"=\" or a line end, which would end it").arg(field);
    case core::UnwritableField::Reason::LineTooLong:
        return tr("the line of %1 would be too long (%2 characters)").arg(field).arg(bad.lineLength);
    }
    // Reached only by a reason the switch does not list.
    return QString();
}

} // namespace

UnitWriteResult
writeChangedFile(const std::string& path, const core::FileIdentity& read,
                 const std::function<std::optional<core::WrittenUnit>(const std::string&)>& apply,
                 const QString& noPlace,
                 const std::function<QString(const core::UnwritableField&)>& unwritable) {
    UnitWriteResult result;
    // The file is compared with the identity that was read; Changed means someone wrote it in
    // between.
    const core::DiskCheck file = core::checkOnDisk(path, read);
    if (file.state == core::DiskState::Missing || file.state == core::DiskState::Unreadable) {
        result.error = QString::fromLocal8Bit(file.error.message());
        return result;
    }
    if (file.state == core::DiskState::Changed) {
        // Writing over the change would lose it without a word (mergeUnitChanges is the way around it).
        qCInfo(forms::logDiskWatch) << "not written, changed on disk since it was read:" << path.c_str();
        result.error = tr("changed on disk since it was read");
        result.changedOnDisk = true;
        return result;
    }
    // apply works on the bytes just checked, so the result rests on exactly what is on disk.
    const std::optional<core::WrittenUnit> written = apply(file.bytes);
    if (!written) {
        result.error = noPlace;
        return result;
    }
    if (const auto* bad = std::get_if<core::UnwritableField>(&*written)) {
        result.error = unwritable(*bad);
        return result;
    }
    const std::string& bytes = std::get<std::string>(*written);
    // When nothing changes the file is not touched, and read is still its identity, since a
    // changed file was already turned away.
    if (bytes == file.bytes) {
        result.identity = read; // nothing to change: the file is left as it is
        return result;
    }
    // replaceFileWith answers with an empty string on success, and only then does the identity
    // move to the new bytes.
    result.error = editor::replaceFileWith(QFile::decodeName(QByteArray::fromStdString(path)), bytes);
    if (result.error.isEmpty())
        result.identity = core::identityOf(bytes);
    return result;
}

UnitWriteResult writeUnitChanges(const std::string& path, const core::FileIdentity& read,
                                 const std::vector<core::FieldChange>& changes) {
    // Both lambdas capture changes by reference; they are called only during this call.
    return writeChangedFile(
        path, read, [&](const std::string& bytes) { return core::applyFieldChanges(bytes, changes); },
        tr("the unit has no rows of its own, so a new field has no place"),
        [&](const core::UnwritableField& bad) { return unwritableReason(bad, changes); });
}

} // namespace nirb::mod
