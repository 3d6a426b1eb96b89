#include "core/weapon_definition.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace nirb::core {
namespace {

TEST(WeaponDefinition, FindsTheHeaderOfTheWeaponInAnyLetterCase) {
    TempFolder root;
    const std::string first = root.write("mod/weapons/a.tdf", "[GUN]\n{\n  range=5;\n}\n[CAF\xC9]\n{\n}\n");
    const std::string deep = root.write("mod/weapons/more/B.TDF", "// rockets\r\n\r\n[Rocket]\r\n{\r\n}\r\n");
    root.write("mod/weapons/notes.txt", "[HIDDEN]\n{\n}\n");
    const UnitMod mod{(root.path() / "mod").string(), {(root.path() / "mod/weapons").string()}};

    struct Case {
        std::u16string name;
        std::optional<WeaponDefinition> found;
    };
    const Case cases[] = {
        {u"ROCKET", WeaponDefinition{deep, 3}},
        {u" rocket\t", WeaponDefinition{deep, 3}},
        {u"gun", WeaponDefinition{first, 1}},
        {u"caf\u00E9", WeaponDefinition{first, 5}}, // an accented capital, paired by the code page
        {u"HIDDEN", std::nullopt},
        {u"range", std::nullopt},
        {u"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findWeaponDefinition(mod, c.name), c.found) << std::string(c.name.begin(), c.name.end());
}

} // namespace
} // namespace nirb::core
