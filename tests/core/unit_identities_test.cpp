// Which unit a UnitName or UnitNumber shared across a mod is reported against: the first to hold it, for
// every unit that comes after it in the order the check lists the mod's files.
#include "core/unit_identities.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

UnitIdentity nameOf(const char* value, std::size_t line) {
    return {rule::kDuplicateUnitName, value, line, 2, {}, 0};
}

TEST(ModUnitIdentities, AUnitIsReportedAgainstTheFirstOtherUnitBeforeItWithTheNameInAnyLetterCase) {
    ModUnitIdentities mod;
    mod.add("units/a.fbi", {nameOf("TANK", 3)});
    mod.add("units/b.fbi", {nameOf("tank", 4), {rule::kDuplicateUnitNumber, "7", 5, 2, {}, 0}});
    mod.add("units/c.fbi", {nameOf("Tank", 6)});
    const struct {
        const char* path;
        const char* value;
        const char* first; // nullptr: not reported
    } cases[] = {
        {"units/a.fbi", "TANK", nullptr},       // the first holds it alone before it
        {"units/b.fbi", "TANK", "units/a.fbi"}, // as read, or as typed since
        {"units/c.fbi", "tank", "units/a.fbi"},
        {"units/0.fbi", "tank", nullptr},  // a unit before every holder
        {"units/d.fbi", "GATOR", nullptr}, // no other unit holds it
        {"units/a.fbi", "GATOR", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.value);
        const ModUnitIdentities::Holder* first = mod.firstBefore(rule::kDuplicateUnitName, c.value, c.path);
        if (!c.first) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->path, c.first);
        EXPECT_EQ(first->line, 3u);
    }
    // Names and numbers are told apart.
    EXPECT_EQ(mod.firstBefore(rule::kDuplicateUnitNumber, "TANK", "units/z.fbi"), nullptr);
    ASSERT_NE(mod.firstBefore(rule::kDuplicateUnitNumber, "7", "units/z.fbi"), nullptr);
    EXPECT_EQ(mod.firstBefore(rule::kDuplicateUnitNumber, "7", "units/z.fbi")->path, "units/b.fbi");
}

TEST(ModUnitIdentities, TheMessageNamesTheFirstUnitAndItsLine) {
    const CheckProblem found =
        duplicateUnitFinding("units/b.fbi", nameOf("tank", 4), CheckLevel::Error, "units/a.fbi", 3);
    EXPECT_EQ(found.line, 4u);
    EXPECT_EQ(found.rule, "duplicate-unit-name");
    EXPECT_EQ(found.message, "UnitName 'tank' is also the UnitName of units/a.fbi (line 3)");
}

} // namespace
} // namespace nirb::core
