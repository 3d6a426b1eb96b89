#include "core/weapons_by_folder.h"

#include "core/choice_list.h"
#include "core/same_name.h"

#include <unordered_set>

namespace nirb::core {

WeaponsByFolder::WeaponsByFolder() = default;

WeaponsByFolder::~WeaponsByFolder() = default;

const std::optional<UnitMod>& WeaponsByFolder::modOf(const std::string& unitPath) {
    // The folder as the path writes it: paths of one folder share it, whatever a std::filesystem::path
    // would make of them, and making one for every unit costs more than its check.
    const std::size_t slash = unitPath.rfind('/');
    std::string unitFolder = slash == std::string::npos ? std::string() : unitPath.substr(0, slash);
    if (const auto known = m_folderMods.find(unitFolder); known != m_folderMods.end())
        return known->second;
    return m_folderMods.emplace(std::move(unitFolder), modOfUnit(unitPath)).first->second;
}

std::shared_ptr<const ModWeapons> WeaponsByFolder::weaponsOfMod(const UnitMod& mod) {
    auto found = m_mods.find(mod.folder);
    if (found == m_mods.end()) {
        found =
            m_mods.emplace(mod.folder, Mod{std::make_shared<const ModWeapons>(readModWeapons(mod))}).first;
        m_byWeapons.emplace(found->second.weapons.get(), &found->second);
    }
    return found->second.weapons;
}

const ModWeapons* WeaponsByFolder::weaponsFor(const std::string& unitPath) {
    const std::optional<UnitMod>& mod = modOf(unitPath);
    return mod ? weaponsOfMod(*mod).get() : nullptr;
}

void WeaponsByFolder::forgetMod(const std::string& modFolder) {
    if (const auto found = m_mods.find(modFolder); found != m_mods.end()) {
        m_byWeapons.erase(found->second.weapons.get());
        m_mods.erase(found);
    }
    // A weapons folder made or taken away changes which folders of units belong to the mod, and which
    // weapon folders it has.
    std::erase_if(m_folderMods, [&](const auto& folder) {
        return (folder.second && folder.second->folder == modFolder) ||
               folder.first.starts_with(modFolder + '/');
    });
}

void WeaponsByFolder::used(const ModWeapons* weapons, std::vector<UnreadablePath>& unreadable) {
    if (!weapons)
        return;
    const auto mod = m_byWeapons.find(weapons);
    if (mod == m_byWeapons.end() || mod->second->used)
        return;
    mod->second->used = true;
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
            if (seen.insert(nameKey(name)).second)
                names.push_back(name);
        }
    }
    return sortedWithoutCase(std::move(names));
}

} // namespace nirb::core
