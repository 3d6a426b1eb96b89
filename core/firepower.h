#pragma once

#include "core/unit_values.h"
#include "core/weapon_stats.h"

#include <optional>
#include <string>
#include <vector>

namespace nirb::core {

// The weapon slots a unit is asked for: Weapon1 up to this. A unit that skips a number ("Weapon1" and
// "Weapon3") still has each of its slots counted.
inline constexpr int kMaxWeaponSlots = 32;

// Why a weapon slot adds nothing to the unit's damage per second.
enum class SlotReason {
    Counted,       // it adds its damage per second
    NamesNoWeapon, // the slot's value is NONE (any letter case) or empty
    UnknownWeapon, // no weapon file of the mod defines the weapon the slot names
    MissingKey,    // the weapon does not set key ("damage.default", "reloadtime")
    NotANumber,    // key's value is no number ("damage.default", "reloadtime", "burst", "projectiles")
    ZeroReloadTime // reloadtime is 0 or less: the weapon would fire without end
};

struct SlotFirepower {
    int slot = 0;          // 1 for Weapon1
    std::u16string weapon; // the slot's value without blanks around it
    SlotReason reason = SlotReason::Counted;
    std::u16string key;          // the weapon's key that reason is about, for MissingKey and NotANumber
    double damagePerSecond = 0;  // 0 unless Counted
    std::optional<double> range; // the weapon's range when it is a number, whether or not the slot counts

    bool operator==(const SlotFirepower&) const = default;
};

// Why a figure of the unit has no value.
enum class NoValueReason {
    None,         // the figure has a value
    MissingField, // the unit does not set field
    NotANumber,   // field's value is no number
    ZeroCost,     // BuildCostMetal is 0: nothing to divide by
};

struct UnitFigure {
    std::optional<double> value;
    NoValueReason reason = NoValueReason::None;
    std::u16string field; // the unit's field that reason is about ("MaxDamage", "BuildCostMetal")

    bool operator==(const UnitFigure&) const = default;
};

struct UnitFirepower {
    std::vector<SlotFirepower>
        weaponSlots;                    // the slots the unit sets, by slot number (not "slots": Qt's keyword)
    double damagePerSecond = 0;         // the sum over the counted slots
    std::optional<double> longestRange; // over the slots naming a weapon of the mod with a numeric range
    UnitFigure hitPointsPer100Metal;    // MaxDamage / BuildCostMetal * 100
    UnitFigure damagePerSecondPer100Metal; // damagePerSecond / BuildCostMetal * 100

    bool operator==(const UnitFirepower&) const = default;
};

// The damage per second of one weapon: [DAMAGE] default * burst * projectiles / reloadtime, burst and
// projectiles 1 when the weapon does not set them. reason and key say why it counts nothing.
SlotFirepower weaponFirepower(const WeaponStats& weapon);

// The figures of a unit against the weapons of its mod. Numbers are read as the checker reads them
// (numberValue): "1e3" and "+5" are numbers, "10 20" is not.
UnitFirepower unitFirepower(const UnitValues& unit, const WeaponStatsTable& weapons);

} // namespace nirb::core
