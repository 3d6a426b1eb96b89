#include "core/weapon_definition.h"

#include "core/code_page.h"
#include "core/file_listing.h"
#include "core/weapon_file.h"
#include "core/whole_file.h"

#include <algorithm>

namespace nirb::core {

namespace {

bool sameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return foldLetterCase(x) == foldLetterCase(y);
           });
}

std::u16string_view trimmed(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<WeaponDefinition> findWeaponDefinition(const UnitMod& mod, std::u16string_view name) {
    name = trimmed(name);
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
