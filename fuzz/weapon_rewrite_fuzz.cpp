// Saving into a weapon file's own text after random edits: over the rows read from any bytes, each row of a
// weapon is kept, given a new value or removed, and new rows are added to random sections of its weapons.
// Kept as they stand, the rows give the very bytes back. Otherwise the text written reads back with the same
// weapons and, in each weapon and section, exactly the rows asked for; only a line grown too long, a value
// that would end itself (refused by its index) or a key added where a section has no line of its own
// (nothing written) are refused. A weapon duplicated or removed as a block leaves every other weapon as it
// was.

#include "core/blanks.h"
#include "core/weapon_file.h"
#include "core/weapon_rewrite.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

using nirb::core::UnwritableField;
using nirb::core::WeaponFile;
using nirb::core::WeaponRowEdit;
using nirb::fuzz::require;

namespace {

// Every live or commented row of the file's weapons as (weapon name, section, key, value), sorted.
using RowKey = std::tuple<std::u16string, std::u16string, std::u16string, std::u16string>;
std::vector<RowKey> rowsOf(const WeaponFile& file, const std::vector<WeaponRowEdit>& rows) {
    std::vector<RowKey> keys;
    for (const WeaponRowEdit& row : rows) {
        const std::size_t weapon = row.sourceRow ? file.rows[*row.sourceRow].weapon : row.weapon;
        const std::size_t section = row.sourceRow ? file.rows[*row.sourceRow].section : row.section;
        // A value is what stands between the blanks around it, as the reader gives it.
        keys.emplace_back(file.weapons[weapon].name, file.weapons[weapon].sections[section].header, row.key,
                          std::u16string(nirb::core::trimBlanks(row.value)));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::u16string> namesOf(const WeaponFile& file) {
    std::vector<std::u16string> names;
    for (const auto& weapon : file.weapons)
        names.push_back(weapon.name);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nirb::fuzz::Input input(data, size);
    std::minstd_rand random(input.word() | (std::uint32_t(input.word()) << 16));
    const std::string_view bytes = input.restAsBytes();
    const WeaponFile read = nirb::core::readWeaponFile(bytes);
    const std::vector<WeaponRowEdit> same = nirb::core::weaponRowEdits(read);

    const auto unchanged = nirb::core::rewriteWeaponRows(bytes, read, same);
    require(unchanged && std::get<std::string>(*unchanged) == bytes,
            "unchanged rows rewrite to the same bytes");

    static const std::u16string kValues[] = {u"", u"1", u"x y", u"\u00E9\u20AC", u" 2 ", u"a;b"};
    std::vector<WeaponRowEdit> rows;
    std::size_t firstBad = SIZE_MAX;
    for (const WeaponRowEdit& row : same) {
        switch (random() % 6) {
        case 0:
            break; // removed
        case 1: {
            rows.push_back(row);
            const std::u16string& value = kValues[random() % std::size(kValues)];
            if (value == u"a;b" && firstBad == SIZE_MAX)
                firstBad = rows.size() - 1;
            rows.back().value = value;
            break;
        }
        default:
            rows.push_back(row);
        }
    }
    while (!read.weapons.empty() && random() % 3 == 0) {
        const std::size_t weapon = random() % read.weapons.size();
        const std::size_t section = random() % read.weapons[weapon].sections.size();
        rows.push_back({u"New" + std::u16string(1, char16_t(u'A' + rows.size() % 26)), u"7", std::nullopt,
                        weapon, section});
    }

    const auto written = nirb::core::rewriteWeaponRows(bytes, read, rows);
    if (!written)
        return 0; // an added key with no line to follow, or a text that would not read back the same
    if (const auto* bad = std::get_if<UnwritableField>(&*written)) {
        if (bad->reason == UnwritableField::Reason::EndsValue)
            require(bad->row == firstBad && !bad->inName,
                    "a value that would end itself is refused by its row");
        else
            require(bad->reason == UnwritableField::Reason::LineTooLong,
                    "only a line grown too long is refused");
        return 0;
    }
    require(firstBad == SIZE_MAX, "a value holding \";\" is never written");
    const std::string& text = std::get<std::string>(*written);
    const WeaponFile back = nirb::core::readWeaponFile(text);
    require(namesOf(back) == namesOf(read), "the same weapons read back");
    require(back.stop.has_value() == read.stop.has_value(), "the reader stops where it did");
    require(rowsOf(back, nirb::core::weaponRowEdits(back)) == rowsOf(read, rows),
            "each weapon and section holds the rows asked for");

    // Blocks: a removed weapon leaves the others; a duplicate adds one weapon right after its source.
    if (!read.weapons.empty()) {
        const std::size_t weapon = random() % read.weapons.size();
        const auto removed = nirb::core::removeWeapon(bytes, read, weapon);
        if (removed.bytes && !read.stop) {
            std::vector<std::u16string> names = namesOf(read);
            names.erase(names.begin() + std::ptrdiff_t(weapon));
            require(namesOf(nirb::core::readWeaponFile(*removed.bytes)) == names,
                    "a removed weapon takes its block");
        }
        const auto copied = nirb::core::duplicateWeapon(bytes, read, weapon, u"FUZZ_COPY");
        if (copied.bytes && !read.stop) {
            std::vector<std::u16string> names = namesOf(read);
            names.insert(names.begin() + std::ptrdiff_t(weapon) + 1, u"FUZZ_COPY");
            require(namesOf(nirb::core::readWeaponFile(*copied.bytes)) == names,
                    "a duplicate stands right after its weapon");
        }
    }
    return 0;
}
