#include "core/check_problem.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace nirb::core {

namespace {

constexpr std::array kRules{
    RuleInfo{rule::kUnknownField, CheckLevel::Warning, "A field name close to a catalog name"},
    RuleInfo{rule::kWrongKind, CheckLevel::Warning, "A value that is not of its field's kind"},
    RuleInfo{rule::kSetTwice, CheckLevel::Warning, "The same field set twice in one section"},
    RuleInfo{rule::kUndefinedWeapon, CheckLevel::Warning, "A weapon name the mod does not define"},
    RuleInfo{rule::kDuplicateWeapon, CheckLevel::Error, "A weapon defined twice"},
    RuleInfo{rule::kDuplicateWeaponId, CheckLevel::Warning, "Two weapons with the same ID"},
    RuleInfo{rule::kMissingDamage, CheckLevel::Note, "A weapon without a [DAMAGE] default"},
    RuleInfo{rule::kBrokenFile, CheckLevel::Error, "A file without rows, [UNITINFO] header or paired braces"},
    RuleInfo{rule::kUnreadableFile, CheckLevel::Error, "A file of the mod that cannot be read"},
    RuleInfo{rule::kNotInCatalog, CheckLevel::Note, "A field name far from every catalog name"},
    RuleInfo{rule::kEngineTag, CheckLevel::Note, "A field the catalog lacks that the engine reads"},
    RuleInfo{rule::kUnusedIgnore, CheckLevel::Note, "An ignore comment that silences nothing"},
    RuleInfo{rule::kUnknownCorpse, CheckLevel::Warning, "A Corpse no feature file defines"},
    RuleInfo{rule::kUnknownSoundCategory, CheckLevel::Warning, "A SoundCategory gamedata/sound.tdf lacks"},
    RuleInfo{rule::kUnknownMovementClass, CheckLevel::Warning, "A MovementClass gamedata/moveinfo.tdf lacks"},
    RuleInfo{rule::kMissingModel, CheckLevel::Warning, "An ObjectName without a model in objects3d/"},
    RuleInfo{rule::kMissingBuildPic, CheckLevel::Warning, "A unit without its picture in unitpics/"},
    RuleInfo{rule::kDuplicateUnitName, CheckLevel::Error, "A UnitName two units share"},
    RuleInfo{rule::kDuplicateUnitNumber, CheckLevel::Error, "A UnitNumber two units share"},
};

} // namespace

std::string_view levelName(CheckLevel level) {
    switch (level) {
    case CheckLevel::Error:
        return "error";
    case CheckLevel::Warning:
        return "warning";
    case CheckLevel::Note:
        return "note";
    }
    return "warning";
}

std::optional<CheckLevel> levelNamed(std::string_view name) {
    for (const CheckLevel level : {CheckLevel::Error, CheckLevel::Warning, CheckLevel::Note}) {
        if (levelName(level) == name)
            return level;
    }
    return std::nullopt;
}

const RuleInfo* findRule(std::string_view name) {
    const auto found =
        std::find_if(kRules.begin(), kRules.end(), [name](const RuleInfo& r) { return r.name == name; });
    return found == kRules.end() ? nullptr : &*found;
}

const RuleInfo* allRulesBegin() {
    return kRules.data();
}

const RuleInfo* allRulesEnd() {
    return kRules.data() + kRules.size();
}

} // namespace nirb::core
