#include "core/weapon_table_rows.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/field_suggester.h"
#include "core/same_name.h"
#include "core/weapon_checker.h"
#include "core/weapon_rewrite.h"
#include "core/whole_file.h"

#include <filesystem>
#include <set>

namespace nirb::core {

namespace {

// The sub-section's name as the table's keys write it: the checker's, blanks around it left out.
std::u16string dottedSectionKey(std::u16string_view header) {
    return std::u16string(trimBlanks(dottedSection(header)));
}

// The section (index in the weapon's sections) and key a table key names; nothing when the weapon has no
// such section. A key without "." is one of the weapon's own rows.
std::optional<std::pair<std::size_t, std::u16string>> sectionAndKey(const Weapon& weapon,
                                                                    std::u16string_view tableKey) {
    const std::u16string key(trimBlanks(tableKey));
    for (std::size_t dot = key.find(u'.'); dot != std::u16string::npos; dot = key.find(u'.', dot + 1)) {
        const std::u16string section = foldedName(key.substr(0, dot));
        for (std::size_t s = 1; s < weapon.sections.size(); ++s) {
            if (dottedSectionKey(weapon.sections[s].header) == section)
                return std::pair{s, key.substr(dot + 1)};
        }
    }
    if (key.find(u'.') != std::u16string::npos)
        return std::nullopt; // "damage.default" in a weapon without [DAMAGE]: no place to put it
    return std::pair{std::size_t(0), key};
}

} // namespace

std::u16string weaponTableKey(const Weapon& weapon, const WeaponRow& row) {
    if (row.section == 0 || row.section >= weapon.sections.size())
        return row.key;
    return dottedSectionKey(weapon.sections[row.section].header) + u'.' + row.key;
}

std::optional<WeaponTableCell> weaponTableCellOf(const WeaponFile& file, std::size_t row) {
    if (row >= file.rows.size() || !file.rows[row].isLive() || file.rows[row].weapon >= file.weapons.size())
        return std::nullopt;
    const WeaponRow& wanted = file.rows[row];
    const Weapon& weapon = file.weapons[wanted.weapon];
    for (std::size_t before = weapon.firstRow; before < row; ++before) {
        const WeaponRow& other = file.rows[before];
        if (other.isLive() && other.section == wanted.section && sameName(other.key, wanted.key))
            return std::nullopt;
    }
    return WeaponTableCell{wanted.weapon, weaponTableKey(weapon, wanted)};
}

WeaponTableRows readWeaponTableRows(const std::vector<std::string>& files) {
    WeaponTableRows table;
    for (const std::string& path : files) {
        const FileBytes file = readWholeFile(path);
        if (file.error) {
            table.rows.unreadable.push_back({path, file.error});
            continue;
        }
        const WeaponFile read = readWeaponFile(file.bytes);
        const FileIdentity identity = identityOf(file.bytes);
        const std::string fileName = std::filesystem::path(path).filename().string();
        for (std::size_t w = 0; w < read.weapons.size(); ++w) {
            const Weapon& weapon = read.weapons[w];
            // The rows' names and values in the code page, which UnitFields reads; each decoded from it.
            std::vector<std::string> texts;
            texts.reserve(2 * weapon.rowCount);
            for (std::size_t r = weapon.firstRow; r < weapon.firstRow + weapon.rowCount; ++r) {
                const WeaponRow& row = read.rows[r];
                if (!row.isLive())
                    continue;
                texts.push_back(encodeCodePage(weaponTableKey(weapon, row)).value_or(std::string()));
                texts.push_back(encodeCodePage(row.value).value_or(std::string()));
            }
            std::vector<RowBytes> rows;
            for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
                rows.push_back({texts[i], texts[i + 1]});
            ModUnit unit;
            unit.path = path;
            unit.fileName = fileName;
            unit.name = weapon.name;
            unit.fields.assign(rows);
            unit.identity = identity;
            table.rows.units.push_back(std::move(unit));
            table.weapons.push_back(w);
        }
    }
    return table;
}

std::optional<WrittenUnit> applyWeaponChanges(std::string_view bytes, std::size_t weapon,
                                              const std::vector<FieldChange>& changes) {
    const WeaponFile read = readWeaponFile(bytes);
    if (weapon >= read.weapons.size())
        return std::nullopt;
    const Weapon& target = read.weapons[weapon];
    std::vector<WeaponRowEdit> rows = weaponRowEdits(read);
    for (const FieldChange& change : changes) {
        const auto place = sectionAndKey(target, change.name);
        if (!place)
            return std::nullopt;
        const std::u16string folded = foldedName(place->second);
        bool set = false;
        for (WeaponRowEdit& row : rows) {
            if (!row.sourceRow) {
                // A key added by an earlier change of this call.
                if (row.weapon == weapon && row.section == place->first && foldedName(row.key) == folded) {
                    row.value = change.value;
                    set = true;
                    break;
                }
                continue;
            }
            const WeaponRow& source = read.rows[*row.sourceRow];
            if (source.weapon == weapon && source.section == place->first && source.isLive() &&
                foldedName(source.key) == folded) {
                row.value = change.value;
                set = true;
                break;
            }
        }
        if (!set)
            rows.push_back({place->second, change.value, std::nullopt, weapon, place->first});
    }
    return rewriteWeaponRows(bytes, read, rows);
}

} // namespace nirb::core
