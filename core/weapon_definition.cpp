#include "core/weapon_definition.h"

#include "core/blanks.h"
#include "core/file_listing.h"
#include "core/same_name.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

namespace nirb::core {

std::optional<WeaponDefinition> findWeaponDefinition(const UnitMod& mod, std::u16string_view name) {
    name = trimBlanks(name);
    if (name.empty())
        return std::nullopt;
    for (const std::string& folder : mod.weaponFolders) {
        for (const std::string& path : listFilesBelow(folder, ".tdf").files) {
            const FileBytes file = readWholeFile(path);
            if (file.error)
                continue; // a file that cannot be read defines nothing that can be shown
            for (const Weapon& weapon : readWeaponFile(file.bytes).weapons) {
                if (sameName(weapon.name, name))
                    return WeaponDefinition{path, weapon.line};
            }
        }
    }
    return std::nullopt;
}

} // namespace nirb::core
