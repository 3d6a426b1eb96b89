#include "mod/weapon_name_edits.h"

#include "core/weapon_file.h"
#include "core/weapon_rewrite.h"
#include "core/whole_file.h"
#include "editor/whole_file_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace nirb::mod {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WeaponNameEdits", text);
}

QString pathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

void WeaponNameEdits::setName(const std::string& path, std::size_t line, const std::u16string& saved,
                              const core::FileIdentity& read, const std::u16string& wanted) {
    m_identities.try_emplace(path, read);
    auto [header, added] = m_headers.try_emplace({path, line}, Header{saved, wanted});
    if (!added)
        header->second.wanted = wanted;
}

std::u16string WeaponNameEdits::wantedName(const std::string& path, std::size_t line) const {
    const auto header = m_headers.find({path, line});
    return header == m_headers.end() ? std::u16string() : header->second.wanted;
}

bool WeaponNameEdits::hasChanges() const {
    for (const auto& [place, header] : m_headers) {
        if (header.saved != header.wanted)
            return true;
    }
    return false;
}

WeaponNameEdits::SaveResult WeaponNameEdits::saveAll() {
    SaveResult result;
    auto it = m_headers.begin();
    while (it != m_headers.end()) {
        const std::string path = it->first.first;
        auto end = it;
        bool changed = false;
        for (; end != m_headers.end() && end->first.first == path; ++end)
            changed = changed || end->second.saved != end->second.wanted;
        if (!changed) {
            it = end;
            continue;
        }
        const QString shown = QDir::toNativeSeparators(pathText(path));
        const core::FileBytes file = core::readWholeFile(path);
        if (file.error) {
            result.failures << tr("%1: %2").arg(shown, QString::fromLocal8Bit(file.error.message()));
            it = end;
            continue;
        }
        if (core::identityOf(file.bytes) != m_identities[path]) {
            result.failures << tr("%1: changed on disk since it was read").arg(shown);
            it = end;
            continue;
        }
        // Each header in turn: a rename changes its header's line alone, so the others keep their lines.
        std::string bytes = file.bytes;
        QString failure;
        for (auto header = it; header != end && failure.isEmpty(); ++header) {
            if (header->second.saved == header->second.wanted)
                continue;
            const core::WeaponFile read = core::readWeaponFile(bytes);
            std::size_t weapon = 0;
            while (weapon < read.weapons.size() && !(read.weapons[weapon].line == header->first.second &&
                                                     read.weapons[weapon].name == header->second.saved))
                ++weapon;
            core::WeaponBlockEdit edit = core::renameWeapon(bytes, read, weapon, header->second.wanted);
            if (!edit.bytes)
                failure = tr("%1: the weapon %2 on line %3 could not be renamed")
                              .arg(shown, QString::fromStdU16String(header->second.saved))
                              .arg(header->first.second);
            else
                bytes = std::move(*edit.bytes);
        }
        if (failure.isEmpty()) {
            const QString error = editor::replaceFileWith(pathText(path), bytes);
            if (!error.isEmpty())
                failure = tr("%1: %2").arg(shown, error);
        }
        if (!failure.isEmpty()) {
            result.failures << failure;
            it = end;
            continue;
        }
        result.rewrites.push_back({path, m_identities[path], core::identityOf(bytes)});
        m_identities[path] = core::identityOf(bytes);
        for (auto header = it; header != end; ++header)
            header->second.saved = header->second.wanted;
        result.written << pathText(path);
        it = end;
    }
    return result;
}

} // namespace nirb::mod
