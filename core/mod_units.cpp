#include "core/mod_units.h"

#include "core/choice_list.h"
#include "core/code_page.h"
#include "core/field_changes.h"
#include "core/field_name.h"
#include "core/field_suggester.h"
#include "core/unit_checker.h"
#include "core/unit_file.h"
#include "core/unit_mod.h"
#include "core/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_set>

namespace nirb::core {

namespace fs = std::filesystem;

FileIdentity identityOf(std::string_view bytes) {
    return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

void UnitFields::assign(const std::vector<std::pair<std::u16string_view, std::u16string_view>>& rows) {
    m_text.clear();
    m_entries.clear();
    std::size_t length = 0;
    for (const auto& [name, value] : rows)
        length += name.size() + value.size();
    m_text.reserve(length);
    m_entries.reserve(rows.size());
    for (const auto& [rowName, value] : rows) {
        const std::u16string_view name = trimBlanks(rowName);
        Entry entry;
        entry.nameBegin = static_cast<std::uint32_t>(m_text.size());
        entry.nameLength = static_cast<std::uint32_t>(name.size());
        for (const char16_t c : name)
            m_text.push_back(foldLetterCase(c));
        entry.valueBegin = static_cast<std::uint32_t>(m_text.size());
        entry.valueLength = static_cast<std::uint32_t>(value.size());
        m_text.append(value);
        m_entries.push_back(entry);
    }
    // Sorted by name, the first row of each name kept: a later row of the same name is not the one a
    // change sets.
    // Rows come in file order, so their text's place tells the first of a name; a plain sort on both needs
    // no buffer, unlike a stable one.
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) {
        const int order = nameOf(a).compare(nameOf(b));
        return order != 0 ? order < 0 : a.nameBegin < b.nameBegin;
    });
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [this](const Entry& a, const Entry& b) { return nameOf(a) == nameOf(b); }),
                    m_entries.end());
    m_entries.shrink_to_fit();
}

std::optional<std::u16string_view> UnitFields::find(std::u16string_view name) const {
    return findFolded(foldedName(trimBlanks(name)));
}

std::optional<std::u16string_view> UnitFields::findFolded(std::u16string_view folded) const {
    const auto found =
        std::lower_bound(m_entries.begin(), m_entries.end(), folded,
                         [this](const Entry& entry, std::u16string_view key) { return nameOf(entry) < key; });
    if (found == m_entries.end() || nameOf(*found) != folded)
        return std::nullopt;
    return std::u16string_view(m_text).substr(found->valueBegin, found->valueLength);
}

ModUnit readModUnit(std::string path, std::string_view bytes, CheckCatalog& catalog,
                    const ModWeapons* weapons) {
    ModUnit unit;
    const UnitFileContent content = readUnitBytes(bytes);
    const std::vector<bool> own = ownLevelRows(bytes, content);
    std::vector<std::pair<std::u16string_view, std::u16string_view>> rows;
    rows.reserve(content.rows.size());
    for (std::size_t i = 0; i < content.rows.size(); ++i) {
        if (own[i] && !classifyFieldName(content.rows[i].name).commentedOut)
            rows.emplace_back(content.rows[i].name, content.rows[i].value);
    }
    unit.fields.assign(rows);
    // Shown in a list, where "Name = Scout ;" is Scout.
    unit.name = std::u16string(trimBlanks(unit.fields.find(u"name").value_or(std::u16string_view())));
    unit.description =
        std::u16string(trimBlanks(unit.fields.find(u"description").value_or(std::u16string_view())));

    UnitChecker checker(catalog, weapons);
    checker.check(content);
    unit.problemCount = checker.problemCount();
    unit.identity = identityOf(bytes);
    unit.fileName = fs::path(path).filename().string();
    unit.path = std::move(path);
    return unit;
}

namespace {

// The weapons of each unit's mod, read once per mod and looked for once per folder of units.
class ModWeaponsCache {
public:
    explicit ModWeaponsCache(ModUnits& result) : m_result(result) {}

    const ModWeapons* weaponsFor(const std::string& unitPath) {
        const std::string unitFolder = fs::path(unitPath).parent_path().string();
        const auto known = m_folderMods.find(unitFolder);
        if (known != m_folderMods.end())
            return known->second;
        const ModWeapons* weapons = nullptr;
        if (const std::optional<UnitMod> mod = modOfUnit(unitPath)) {
            auto found = m_mods.find(mod->folder);
            if (found == m_mods.end()) {
                auto read = std::make_unique<ModWeapons>(readModWeapons(*mod));
                // A weapon file that cannot be read makes its weapons look undefined: it is named.
                for (const UnreadablePath& failure : read->unreadable)
                    m_result.unreadable.push_back(failure);
                found = m_mods.emplace(mod->folder, std::move(read)).first;
            }
            weapons = found->second.get();
        }
        m_folderMods.emplace(unitFolder, weapons);
        return weapons;
    }

    std::vector<std::u16string> weaponNames() const {
        std::vector<std::u16string> names;
        std::unordered_set<std::u16string> seen;
        for (const auto& [folder, weapons] : m_mods) {
            for (const std::u16string& name : weapons->names()) {
                if (seen.insert(foldedName(name)).second)
                    names.push_back(name);
            }
        }
        return sortedWithoutCase(std::move(names));
    }

private:
    ModUnits& m_result;
    std::map<std::string, std::unique_ptr<ModWeapons>> m_mods;
    std::map<std::string, const ModWeapons*> m_folderMods;
};

} // namespace

ModUnits readModUnits(const std::string& folder, CheckCatalog& catalog, const ModReadControl& control) {
    ModUnits result;
    FileListing listing = listFilesBelow(folder, ".fbi");
    result.unreadable = std::move(listing.unreadable);
    ModWeaponsCache weapons(result);
    result.units.reserve(listing.files.size());
    std::size_t done = 0;
    for (std::string& path : listing.files) {
        if (control.cancel && control.cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            break;
        }
        const FileBytes file = readWholeFile(path);
        if (file.error) {
            result.unreadable.push_back({std::move(path), file.error});
        } else {
            const ModWeapons* unitWeapons = weapons.weaponsFor(path);
            result.units.push_back(readModUnit(std::move(path), file.bytes, catalog, unitWeapons));
        }
        if (control.progress)
            control.progress(++done, listing.files.size());
    }
    result.weaponNames = weapons.weaponNames();
    return result;
}

} // namespace nirb::core
