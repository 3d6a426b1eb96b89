#include "core/weapon_stats.h"

#include "core/blanks.h"
#include "core/field_suggester.h"
#include "core/whole_file.h"

namespace nirb::core {

namespace {

// Sets slot from the first live row of its key: a key set twice means its first value, as in unit files.
void setOnce(std::optional<std::u16string>& slot, std::u16string_view value) {
    if (!slot)
        slot = std::u16string(value);
}

} // namespace

void WeaponStatsTable::addFile(const WeaponFile& file) {
    for (const Weapon& weapon : file.weapons) {
        const std::u16string folded = foldedName(trimBlanks(weapon.name));
        if (folded.empty() || m_weapons.contains(folded))
            continue;
        WeaponStats stats;
        stats.name = weapon.name;
        for (std::size_t i = weapon.firstRow; i < weapon.firstRow + weapon.rowCount && i < file.rows.size();
             ++i) {
            const WeaponRow& row = file.rows[i];
            if (!row.isLive() || row.section >= weapon.sections.size())
                continue;
            const std::u16string key = foldedName(row.key);
            const std::u16string section = foldedName(weapon.sections[row.section].header);
            if (section.empty()) {
                if (key == u"reloadtime")
                    setOnce(stats.reloadTime, row.value);
                else if (key == u"burst")
                    setOnce(stats.burst, row.value);
                else if (key == u"projectiles")
                    setOnce(stats.projectiles, row.value);
                else if (key == u"range")
                    setOnce(stats.range, row.value);
            } else if (section == u"[damage]" && key == u"default") {
                setOnce(stats.damage, row.value);
            }
        }
        m_weapons.emplace(folded, std::move(stats));
    }
}

const WeaponStats* WeaponStatsTable::find(std::u16string_view name) const {
    const auto found = m_weapons.find(foldedName(trimBlanks(name)));
    return found == m_weapons.end() ? nullptr : &found->second;
}

ModWeaponStats readModWeaponStats(const UnitMod& mod) {
    ModWeaponStats result;
    for (const std::string& folder : mod.weaponFolders) {
        FileListing listing = listFilesBelow(folder, ".tdf");
        for (UnreadablePath& failure : listing.unreadable)
            result.unreadable.push_back(std::move(failure));
        for (const std::string& path : listing.files) {
            const FileBytes file = readWholeFile(path);
            if (file.error) {
                result.unreadable.push_back({path, file.error});
                continue;
            }
            result.weapons.addFile(readWeaponFile(file.bytes));
        }
    }
    return result;
}

} // namespace nirb::core
