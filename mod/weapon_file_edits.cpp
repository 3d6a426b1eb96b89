#include "mod/weapon_file_edits.h"

#include "core/weapon_file.h"
#include "core/weapon_rewrite.h"
#include "core/whole_file.h"
#include "editor/whole_file_writer.h"

#include <QDir>
#include <QFile>

namespace nirb::mod {

WeaponFileEdits::WeaponFileEdits(QObject* parent) : QObject(parent) {}

void WeaponFileEdits::setValue(const QString& path, const core::FileIdentity& read, std::size_t row,
                               const std::u16string& readValue, const std::u16string& value) {
    const auto written = m_writtenValues.find({path, row});
    const std::u16string& held = written != m_writtenValues.end() ? written->second : readValue;
    if (value != held) {
        const auto known = m_written.find(path);
        FileEdits& file =
            m_files.try_emplace(path, FileEdits{known != m_written.end() ? known->second : read, {}})
                .first->second;
        file.values[row] = value;
    } else if (const auto file = m_files.find(path); file != m_files.end()) {
        file->second.values.erase(row);
        if (file->second.values.empty())
            m_files.erase(file);
    }
    emit changed();
}

std::optional<std::u16string> WeaponFileEdits::value(const QString& path, std::size_t row) const {
    if (const auto file = m_files.find(path); file != m_files.end()) {
        if (const auto found = file->second.values.find(row); found != file->second.values.end())
            return found->second;
    }
    if (const auto written = m_writtenValues.find({path, row}); written != m_writtenValues.end())
        return written->second;
    return std::nullopt;
}

void WeaponFileEdits::clear() {
    m_written.clear();
    m_writtenValues.clear();
    if (m_files.empty())
        return;
    m_files.clear();
    emit changed();
}

QString WeaponFileEdits::writeFile(const QString& path, const FileEdits& edits) {
    const core::FileBytes file = core::readWholeFile(QFile::encodeName(path).toStdString());
    if (file.error)
        return QString::fromLocal8Bit(file.error.message());
    if (core::identityOf(file.bytes) != edits.read)
        return tr("changed on disk since it was read");
    const core::WeaponFile read = core::readWeaponFile(file.bytes);
    std::vector<core::WeaponRowEdit> rows = core::weaponRowEdits(read);
    for (const auto& [row, value] : edits.values) {
        auto kept = std::find_if(rows.begin(), rows.end(),
                                 [row](const core::WeaponRowEdit& edit) { return edit.sourceRow == row; });
        if (kept == rows.end())
            return tr("line %1 is no row of a weapon").arg(row < read.rows.size() ? read.rows[row].line : 0);
        kept->value = value;
    }
    const std::optional<core::WrittenUnit> written = core::rewriteWeaponRows(file.bytes, read, rows);
    if (!written)
        return tr("its weapons would not read back as they are");
    if (const auto* bad = std::get_if<core::UnwritableField>(&*written))
        return tr("the value of %1 cannot be written as it stands")
            .arg(bad->row < rows.size() ? QString::fromStdU16String(rows[bad->row].key) : QString());
    const std::string& bytes = std::get<std::string>(*written);
    if (bytes != file.bytes) {
        if (QString error = editor::replaceFileWith(path, bytes); !error.isEmpty())
            return error;
    }
    m_written[path] = core::identityOf(bytes);
    for (const auto& [row, value] : edits.values)
        m_writtenValues[{path, row}] = value;
    return QString();
}

WeaponFileEdits::SaveResult WeaponFileEdits::saveAll() {
    SaveResult result;
    for (auto file = m_files.begin(); file != m_files.end();) {
        const QString error = writeFile(file->first, file->second);
        if (!error.isEmpty()) {
            result.failures << tr("%1: %2").arg(QDir::toNativeSeparators(file->first), error);
            ++file;
            continue;
        }
        result.written << file->first;
        file = m_files.erase(file);
    }
    if (!result.written.isEmpty())
        emit changed();
    return result;
}

} // namespace nirb::mod
