#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nirb::core {

// How much a finding of the check weighs: an error is a file that cannot be read or followed, or a definition
// made twice; a warning a likely mistake; a note something worth a look.
enum class CheckLevel { Error, Warning, Note };

// "error", "warning", "note".
std::string_view levelName(CheckLevel level);
std::optional<CheckLevel> levelNamed(std::string_view name);

// Whether a finding of level counts when the check fails at failLevel (an error counts at every level).
inline bool reaches(CheckLevel level, CheckLevel failLevel) {
    return static_cast<int>(level) <= static_cast<int>(failLevel);
}

// The stable names of the check's rules, as mods name them in their nirb-check.cfg, in ignore comments and
// in baselines, and as CI pages group them.
namespace rule {
inline constexpr std::string_view kUnknownField = "unknown-field";
inline constexpr std::string_view kNotInCatalog = "not-in-catalog";
inline constexpr std::string_view kEngineTag = "engine-tag";
inline constexpr std::string_view kWrongKind = "wrong-kind";
inline constexpr std::string_view kSetTwice = "set-twice";
inline constexpr std::string_view kUndefinedWeapon = "undefined-weapon";
inline constexpr std::string_view kBrokenFile = "broken-file";
inline constexpr std::string_view kUnreadableFile = "unreadable-file";
inline constexpr std::string_view kUnusedIgnore = "unused-ignore";
inline constexpr std::string_view kDuplicateWeapon = "duplicate-weapon";
inline constexpr std::string_view kDuplicateWeaponId = "duplicate-weapon-id";
inline constexpr std::string_view kMissingDamage = "missing-damage";
inline constexpr std::string_view kUnknownCorpse = "unknown-corpse";
inline constexpr std::string_view kUnknownSoundCategory = "unknown-sound-category";
inline constexpr std::string_view kUnknownMovementClass = "unknown-movement-class";
inline constexpr std::string_view kMissingModel = "missing-model";
inline constexpr std::string_view kMissingBuildPic = "missing-buildpic";
inline constexpr std::string_view kDuplicateUnitName = "duplicate-unit-name";
inline constexpr std::string_view kDuplicateUnitNumber = "duplicate-unit-number";
} // namespace rule

// Every rule name above, in the order the README lists them, with the level it has unless a mod says
// otherwise.
struct RuleInfo {
    std::string_view name;
    CheckLevel level;
    std::string_view summary; // one line, for SARIF's rule list
};
const RuleInfo* findRule(std::string_view name);
const RuleInfo* allRulesBegin();
const RuleInfo* allRulesEnd();

// One finding of the check, in any file of a mod (units, weapons, the mod's own settings).
struct CheckProblem {
    std::string file;       // the path as the check was given it or found it below a folder
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // from 1: the name's first character, or the value's for a value problem
    CheckLevel level = CheckLevel::Warning;
    std::string rule;     // one of rule::
    std::string message;  // UTF-8, as the file has it: printing escapes what is not printable
    std::string lineText; // the line it stands on, as the file has it (what a baseline keeps)

    bool operator==(const CheckProblem&) const = default;
};

} // namespace nirb::core
