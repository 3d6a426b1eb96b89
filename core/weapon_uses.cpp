#include "core/weapon_uses.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/field_changes.h"
#include "core/field_name.h"
#include "core/field_suggester.h"
#include "core/unit_file.h"
#include "core/whole_file.h"

#include <array>
#include <set>

namespace nirb::core {

namespace {

// Each byte of the code page as its small letter.
const std::array<char16_t, 256>& foldedBytes() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> folded{};
        for (std::size_t b = 0; b < folded.size(); ++b)
            folded[b] = foldLetterCase(decodeByte(static_cast<unsigned char>(b)));
        return folded;
    }();
    return table;
}

} // namespace

bool mayNameWeapon(std::string_view bytes, std::u16string_view weapon) {
    const std::u16string wanted = foldedName(trimBlanks(weapon));
    if (wanted.empty() || wanted.size() > bytes.size())
        return false;
    const std::array<char16_t, 256>& folded = foldedBytes();
    const char16_t first = wanted.front();
    for (std::size_t at = 0; at + wanted.size() <= bytes.size(); ++at) {
        if (folded[static_cast<unsigned char>(bytes[at])] != first)
            continue;
        std::size_t i = 1;
        while (i < wanted.size() && folded[static_cast<unsigned char>(bytes[at + i])] == wanted[i])
            ++i;
        if (i == wanted.size())
            return true;
    }
    return false;
}

std::vector<WeaponUse> findWeaponUsesIn(const std::string& path, std::string_view bytes,
                                        std::u16string_view weapon) {
    std::vector<WeaponUse> uses;
    if (!mayNameWeapon(bytes, weapon))
        return uses;
    const std::u16string wanted = foldedName(trimBlanks(weapon));
    const UnitFileContent content = readUnitBytes(bytes);
    const std::vector<bool> own = ownLevelRows(content);
    std::set<std::u16string> fieldsSeen; // the live fields of the unit's own level met so far
    for (std::size_t row = 0; row < content.rows.size(); ++row) {
        if (!own[row] || !content.places[row].hasEquals)
            continue;
        const FieldName name = classifyFieldName(content.rows[row].name);
        if (name.commentedOut || name.field.empty())
            continue;
        const bool first = fieldsSeen.insert(foldedName(name.field)).second;
        if (name.choice == ChoiceKind::None)
            continue;
        const std::u16string_view value = trimBlanks(content.rows[row].value);
        if (value.size() != wanted.size() || foldedName(value) != wanted)
            continue;
        uses.push_back(
            {path, content.places[row].line, row, std::u16string(name.field), std::u16string(value), first});
    }
    return uses;
}

std::vector<WeaponUse> findWeaponUses(const ModUnits& units, std::u16string_view weapon,
                                      std::vector<UnreadablePath>* unreadable) {
    std::vector<WeaponUse> uses;
    for (const ModUnit& unit : units.units) {
        const FileBytes file = readWholeFile(unit.path, kMaxUnitFileBytes);
        if (file.error) {
            if (unreadable)
                unreadable->push_back({unit.path, file.error});
            continue;
        }
        std::vector<WeaponUse> found = findWeaponUsesIn(unit.path, file.bytes, weapon);
        uses.insert(uses.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return uses;
}

} // namespace nirb::core
