/*
 * Works out a unit's damage per second and its figures per 100 metal from the unit's own fields
 * and the weapon stats of its mod. unitFirepower looks up Weapon1 to Weapon32 by their
 * small-letter names. It turns each slot that is set into a SlotFirepower through weaponFirepower
 * and sums the counted ones. Any slot or figure that cannot be counted carries a reason and the
 * key or field it concerns instead of a number. Both per-100-metal figures then go through
 * per100Metal, which divides by BuildCostMetal.
 */
#include "core/firepower.h"

#include "core/blanks.h"
#include "core/field_suggester.h"
#include "core/number_value.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nirb::core {

namespace {

// A factor of the damage: its number, or the reason the slot counts nothing. absent is its value when the
// weapon does not set the key; nothing there makes the key required.
struct Factor {
    double value = 0;
    SlotReason reason = SlotReason::Counted;
};
// A key that is set must parse as a number. An unset key takes absent when one is given, so burst
// and projectiles count as 1, while an unset damage or reloadtime is MissingKey.
Factor factorOf(const std::optional<std::u16string>& text, std::optional<double> absent) {
    if (!text)
        return absent ? Factor{*absent, SlotReason::Counted} : Factor{0, SlotReason::MissingKey};
    const std::optional<double> number = numberValue(*text);
    return number ? Factor{*number, SlotReason::Counted} : Factor{0, SlotReason::NotANumber};
}

// The slot names in small letters, made once: a unit is asked for each of them.
const std::array<std::u16string, kMaxWeaponSlots>& slotNames() {
    // Built on the first call only, as a static local: index 0 holds "weapon1" and index 31 holds
    // "weapon32".
    static const std::array<std::u16string, kMaxWeaponSlots> names = [] {
        std::array<std::u16string, kMaxWeaponSlots> made;
        for (int i = 0; i < kMaxWeaponSlots; ++i) {
            const std::string digits = std::to_string(i + 1);
            made[i] = u"weapon" + std::u16string(digits.begin(), digits.end());
        }
        return made;
    }();
    return names;
}

bool namesNoWeapon(std::u16string_view weapon) {
    // Compared after folding, so "NONE", "None" and "none" all name no weapon; the caller has
    // already trimmed the blanks.
    return weapon.empty() || foldedName(weapon) == u"none";
}

// A figure per 100 metal: numerator / BuildCostMetal * 100.
UnitFigure per100Metal(const UnitFigure& numerator, const UnitValues& unit) {
    // A numerator without a value passes through with its own reason, so a missing MaxDamage is
    // reported as that and not as a cost problem.
    if (!numerator.value)
        return numerator;
    const std::optional<std::u16string_view> cost = unit.findFolded(u"buildcostmetal");
    if (!cost)
        return {std::nullopt, NoValueReason::MissingField, u"BuildCostMetal"};
    const std::optional<double> metal = numberValue(*cost);
    if (!metal)
        return {std::nullopt, NoValueReason::NotANumber, u"BuildCostMetal"};
    // Checked before dividing: a cost of 0 would give an infinite or NaN figure.
    if (*metal == 0)
        return {std::nullopt, NoValueReason::ZeroCost, u"BuildCostMetal"};
    // MaxDamage 1500 and BuildCostMetal 300 give 1500 / 300 * 100 = 500.
    return {*numerator.value / *metal * 100, NoValueReason::None, {}};
}

} // namespace

SlotFirepower weaponFirepower(const WeaponStats& weapon) {
    SlotFirepower slot;
    slot.weapon = weapon.name;
    if (weapon.range)
        slot.range = numberValue(*weapon.range);
    // Checked in the order a modder reads them: what is fired, how much of it, how often.
    const std::array<std::pair<const std::optional<std::u16string>*, const char16_t*>, 4> keys = {{
        {&weapon.damage, u"damage.default"},
        {&weapon.burst, u"burst"},
        {&weapon.projectiles, u"projectiles"},
        {&weapon.reloadTime, u"reloadtime"},
    }};
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Index 1 is burst and index 2 is projectiles, the two factors that default to 1.
        const bool defaultsToOne = i == 1 || i == 2;
        const Factor factor =
            factorOf(*keys[i].first, defaultsToOne ? std::optional<double>(1) : std::nullopt);
        // The first key that fails decides the reason; the keys after it are not looked at.
        if (factor.reason != SlotReason::Counted) {
            slot.reason = factor.reason;
            slot.key = keys[i].second;
            return slot;
        }
        values[i] = factor.value;
    }
    // A negative reload time is refused as well as 0, so no slot adds a negative damage per
    // second.
    if (values[3] <= 0) {
        slot.reason = SlotReason::ZeroReloadTime;
        slot.key = u"reloadtime";
        return slot;
    }
    // Damage 50, burst 3, projectiles 1 and reloadtime 2 give 50 * 3 * 1 / 2 = 75.
    slot.damagePerSecond = values[0] * values[1] * values[2] / values[3];
    return slot;
}

UnitFirepower unitFirepower(const UnitValues& unit, const WeaponStatsTable& weapons) {
    UnitFirepower result;
    const auto& names = slotNames();
    for (int i = 0; i < kMaxWeaponSlots; ++i) {
        const std::optional<std::u16string_view> value = unit.findFolded(names[i]);
        if (!value)
            continue;
        const std::u16string_view weapon = trimBlanks(*value);
        SlotFirepower slot;
        if (namesNoWeapon(weapon)) {
            slot.reason = SlotReason::NamesNoWeapon;
        } else if (const WeaponStats* stats = weapons.find(weapon)) {
            slot = weaponFirepower(*stats);
        } else {
            slot.reason = SlotReason::UnknownWeapon;
        }
        // Set after weaponFirepower has filled slot, since the assignment would otherwise
        // overwrite them; the slot's own trimmed text replaces the weapon's name.
        slot.slot = i + 1;
        slot.weapon = std::u16string(weapon);
        // Slots that do not count hold 0 here, so adding every slot leaves the sum unchanged.
        result.damagePerSecond += slot.damagePerSecond;
        // Only weaponFirepower sets a range, so a slot naming an unknown weapon or none never
        // takes part.
        if (slot.range && (!result.longestRange || *slot.range > *result.longestRange))
            result.longestRange = slot.range;
        result.weaponSlots.push_back(std::move(slot));
    }

    UnitFigure hitPoints;
    if (const std::optional<std::u16string_view> maxDamage = unit.findFolded(u"maxdamage")) {
        if (const std::optional<double> number = numberValue(*maxDamage))
            hitPoints = {*number, NoValueReason::None, {}};
        else
            hitPoints = {std::nullopt, NoValueReason::NotANumber, u"MaxDamage"};
    } else {
        hitPoints = {std::nullopt, NoValueReason::MissingField, u"MaxDamage"};
    }
    result.hitPointsPer100Metal = per100Metal(hitPoints, unit);
    // The sum always has a value, so a unit with no counted slot gets 0 per 100 metal when its
    // cost is a nonzero number.
    result.damagePerSecondPer100Metal = per100Metal({result.damagePerSecond, NoValueReason::None, {}}, unit);
    return result;
}

} // namespace nirb::core
