#include "core/weapons_by_folder.h"

#include "core/choice_list.h"
#include "core/field_suggester.h"
#include "core/unit_mod.h"

#include <optional>
#include <unordered_set>

namespace nirb::core {

WeaponsByFolder::WeaponsByFolder() = default;

WeaponsByFolder::~WeaponsByFolder() = default;

const ModWeapons* WeaponsByFolder::weaponsFor(const std::string& unitPath) {
    // The folder as the path writes it: paths of one folder share it, whatever a std::filesystem::path
    // would make of them, and making one for every unit costs more than its check.
    const std::size_t slash = unitPath.rfind('/');
    const std::string unitFolder = slash == std::string::npos ? std::string() : unitPath.substr(0, slash);
    const auto known = m_folderMods.find(unitFolder);
    if (known != m_folderMods.end())
        return known->second;
    const ModWeapons* weapons = nullptr;
    if (const std::optional<UnitMod> mod = modOfUnit(unitPath)) {
        auto found = m_mods.find(mod->folder);
        if (found == m_mods.end())
            found =
                m_mods.emplace(mod->folder, Mod{std::make_unique<ModWeapons>(readModWeapons(*mod))}).first;
        weapons = found->second.weapons.get();
        m_byWeapons.emplace(weapons, &found->second);
    }
    m_folderMods.emplace(unitFolder, weapons);
    return weapons;
}

void WeaponsByFolder::used(const ModWeapons* weapons, std::vector<UnreadablePath>& unreadable) {
    if (!weapons)
        return;
    Mod& mod = *m_byWeapons.at(weapons);
    if (mod.used)
        return;
    mod.used = true;
    for (const UnreadablePath& failure : weapons->unreadable)
        unreadable.push_back(failure);
}

std::vector<std::u16string> WeaponsByFolder::weaponNames() const {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    for (const auto& [folder, mod] : m_mods) {
        if (!mod.used)
            continue;
        for (const std::u16string& name : mod.weapons->names()) {
            if (seen.insert(foldedName(name)).second)
                names.push_back(name);
        }
    }
    return sortedWithoutCase(std::move(names));
}

} // namespace nirb::core
