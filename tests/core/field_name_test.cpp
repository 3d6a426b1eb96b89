#include "core/field_name.h"

#include <gtest/gtest.h>

#include <string>

namespace nirb::core {
namespace {

TEST(FieldName, ReadsTheNameAsTheGameDoes) {
    struct Case {
        std::u16string row;
        std::u16string field;
        bool commentedOut;
        ChoiceKind choice;
    };
    const Case cases[] = {
        {u"FootprintX", u"FootprintX", false, ChoiceKind::None},
        {u"FootprintX ", u"FootprintX", false, ChoiceKind::None},
        {u"\t\tBuildTime", u"BuildTime", false, ChoiceKind::None},
        {u"  Name\t", u"Name", false, ChoiceKind::None},
        {u"Weapon1", u"Weapon1", false, ChoiceKind::Weapon},
        {u" weapon14 ", u"weapon14", false, ChoiceKind::Weapon},
        {u"WEAPON", u"WEAPON", false, ChoiceKind::Weapon},
        {u"Weapons", u"Weapons", false, ChoiceKind::Weapon},
        {u"weaponS", u"weaponS", false, ChoiceKind::Weapon},
        {u"WeaponMainDir1", u"WeaponMainDir1", false, ChoiceKind::None},
        {u"WeaponSlaveTo2", u"WeaponSlaveTo2", false, ChoiceKind::None},
        {u"WeaponFuelUsage1", u"WeaponFuelUsage1", false, ChoiceKind::None},
        {u"Weapon1a", u"Weapon1a", false, ChoiceKind::None},
        {u"Weapon 1", u"Weapon 1", false, ChoiceKind::None},
        {u"Weapo", u"Weapo", false, ChoiceKind::None},
        {u"ExplodeAs", u"ExplodeAs", false, ChoiceKind::Explosion},
        {u"\texplodeas ", u"explodeas", false, ChoiceKind::Explosion},
        {u"ExplodeAs2", u"ExplodeAs2", false, ChoiceKind::None},
        {u"SelfDestructAs", u"SelfDestructAs", false, ChoiceKind::SelfDestruct},
        {u"SELFDESTRUCTAS", u"SELFDESTRUCTAS", false, ChoiceKind::SelfDestruct},
        {u"SelfDestructCountdown", u"SelfDestructCountdown", false, ChoiceKind::None},
        // Letters outside ASCII whose capital is an ASCII letter match as they always have.
        {u"Selfdestructa\u017F", u"Selfdestructa\u017F", false, ChoiceKind::SelfDestruct},
        {u"Explodea\u017F", u"Explodea\u017F", false, ChoiceKind::Explosion},
        {u"W\u00C9APON1", u"W\u00C9APON1", false, ChoiceKind::None},
        {u"//weapon2", u"weapon2", true, ChoiceKind::None},
        {u"\t// ExplodeAs ", u"ExplodeAs", true, ChoiceKind::None},
        {u"//", u"", true, ChoiceKind::None},
        {u"/ /Name", u"/ /Name", false, ChoiceKind::None},
        {u"Name//", u"Name//", false, ChoiceKind::None},
        {u"", u"", false, ChoiceKind::None},
        {u" \t ", u"", false, ChoiceKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.row));
        const FieldName name = classifyFieldName(c.row);
        EXPECT_EQ(name.field, c.field);
        EXPECT_EQ(name.commentedOut, c.commentedOut);
        EXPECT_EQ(name.choice, c.choice);
    }
}

} // namespace
} // namespace nirb::core
