#include "lsp/weapon_index.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/field_suggester.h"
#include "core/file_listing.h"
#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>

namespace nirb::lsp {

namespace fs = std::filesystem;

namespace {

// "[DAMAGE]" in any letter case: the section whose "default" is a weapon's damage.
bool isDamageSection(const core::Weapon& weapon, std::size_t section) {
    return section < weapon.sections.size() &&
           core::foldedName(weapon.sections[section].header) == u"[damage]";
}

// The first value of a key in its section.
void takeFirst(std::optional<std::u16string>& figure, const core::WeaponRow& row) {
    if (!figure)
        figure = row.value;
}

} // namespace

std::string codePageBytes(std::u16string_view text) {
    std::u16string readable(text);
    for (std::size_t at = core::findUnencodable(readable); at != std::u16string::npos;
         at = core::findUnencodable(readable))
        readable[at] = u'?';
    return core::encodeCodePage(readable).value_or(std::string());
}

std::vector<WeaponHeading> weaponHeadings(const core::WeaponFile& file) {
    std::vector<WeaponHeading> headings;
    headings.reserve(file.weapons.size());
    const std::size_t lastLine = file.rows.empty() ? 0 : file.rows.back().line;
    for (const core::Weapon& weapon : file.weapons) {
        WeaponHeading heading;
        heading.name = weapon.name;
        heading.line = weapon.line - 1;
        heading.column = weapon.nameSpan.begin;
        // A weapon the file ends inside of reaches to the file's last row at least.
        heading.lastLine = (weapon.closeLine > 0 ? weapon.closeLine : std::max(lastLine, weapon.line)) - 1;
        for (std::size_t i = weapon.firstRow; i < weapon.firstRow + weapon.rowCount; ++i) {
            const core::WeaponRow& row = file.rows[i];
            if (!row.isLive())
                continue;
            const std::u16string key = core::foldedName(row.key);
            if (row.section == 0 && key == u"reloadtime")
                takeFirst(heading.reloadTime, row);
            else if (row.section == 0 && key == u"range")
                takeFirst(heading.range, row);
            else if (key == u"default" && isDamageSection(weapon, row.section))
                takeFirst(heading.damage, row);
        }
        headings.push_back(std::move(heading));
    }
    return headings;
}

std::vector<WeaponHeading> findWeaponHeadings(std::u16string_view text) {
    return weaponHeadings(core::readWeaponFile(codePageBytes(text)));
}

const ModWeaponIndex::Entry* ModWeaponIndex::find(std::u16string_view name) const {
    const auto found = m_byFolded.find(core::foldedName(core::trimBlanks(name)));
    return found == m_byFolded.end() ? nullptr : &entries[found->second];
}

ModWeaponIndex readModWeaponIndex(const core::UnitMod& mod) {
    ModWeaponIndex index;
    for (const std::string& folder : mod.weaponFolders) {
        core::FileListing listing = core::listFilesBelow(folder, ".tdf");
        for (core::UnreadablePath& failure : listing.unreadable)
            index.weapons.unreadable.push_back(std::move(failure));
        for (const std::string& path : listing.files) {
            const core::FileBytes file = core::readWholeFile(path);
            if (file.error) {
                index.weapons.unreadable.push_back({path, file.error});
                continue;
            }
            for (WeaponHeading& heading : weaponHeadings(core::readWeaponFile(file.bytes))) {
                index.weapons.add(heading.name);
                if (index.m_byFolded.emplace(core::foldedName(heading.name), index.entries.size()).second)
                    index.entries.push_back({path, std::move(heading)});
            }
        }
    }
    return index;
}

} // namespace nirb::lsp
