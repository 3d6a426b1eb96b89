#include "core/weapon_table_rows.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <iterator>

namespace nirb::core {
namespace {

const std::string kGuns = "[GUN]\r\n{\r\n\trange=300;\r\n\t//range=9;\r\n\treloadtime = 1.5 ; // slow\r\n"
                          "\t[DAMAGE]\r\n\t{\r\n\t\tdefault=20;\r\n\t\ttank=40;\r\n\t}\r\n}\r\n"
                          "[Flak]\r\n{\r\n\trange=700;\r\n}\r\n";

std::string applied(std::size_t weapon, const std::vector<FieldChange>& changes) {
    const std::optional<WrittenUnit> written = applyWeaponChanges(kGuns, weapon, changes);
    if (!written || !std::holds_alternative<std::string>(*written)) {
        ADD_FAILURE() << "nothing written";
        return {};
    }
    return std::get<std::string>(*written);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(WeaponTableRows, ARowOfAWeaponFileIsTheTablesCellOnlyAsTheFirstOfItsKeyInItsSection) {
    const WeaponFile file = readWeaponFile("[GUN]\n{\n\trange=300;\n\t//range=9;\n\tRANGE=5;\n"
                                           "\t[DAMAGE]\n\t{\n\t\tdefault=20;\n\t}\n"
                                           "\t[EXTRA]\n\t{\n\t\trange=1;\n\t}\n}\n"
                                           "[Flak]\n{\n\trange=700;\n}\n");
    ASSERT_EQ(file.rows.size(), 6u);
    const std::optional<WeaponTableCell> expected[] = {
        WeaponTableCell{0, u"range"},
        std::nullopt, // commented out
        std::nullopt, // a later row of the same key, in any letter case: not the one the table sets
        WeaponTableCell{0, u"damage.default"},
        WeaponTableCell{0, u"extra.range"}, // the same key in another section is a cell of its own
        WeaponTableCell{1, u"range"},
        std::nullopt, // no row of the file
    };
    for (std::size_t row = 0; row < std::size(expected); ++row)
        EXPECT_EQ(weaponTableCellOf(file, row), expected[row]) << "row " << row;
}

TEST(WeaponTableRows, OneRowPerWeaponWithItsKeysAndItsSubSectionsKeys) {
    TempFolder folder;
    const std::string path = folder.write("weapons/guns.TDF", kGuns);
    const WeaponTableRows table = readWeaponTableRows({path, (folder.path() / "gone.tdf").string()});
    ASSERT_EQ(table.rows.units.size(), 2u);
    ASSERT_EQ(table.rows.unreadable.size(), 1u);
    EXPECT_EQ(table.weapons, (std::vector<std::size_t>{0, 1}));
    const ModUnit& gun = table.rows.units[0];
    EXPECT_EQ(gun.path, path);
    EXPECT_EQ(gun.fileName, "guns.TDF");
    EXPECT_EQ(gun.name, u"GUN");
    EXPECT_EQ(gun.fields.find(u"Range"), std::u16string_view(u"300")); // not the commented-out row
    EXPECT_EQ(gun.fields.find(u"reloadtime"), std::u16string_view(u"1.5"));
    EXPECT_EQ(gun.fields.find(u"DAMAGE.default"), std::u16string_view(u"20"));
    EXPECT_EQ(gun.fields.find(u"damage.tank"), std::u16string_view(u"40"));
    EXPECT_EQ(gun.fields.find(u"default"), std::nullopt);
    EXPECT_EQ(table.rows.units[1].name, u"Flak");
    EXPECT_EQ(table.rows.units[1].fields.find(u"damage.default"), std::nullopt);
    EXPECT_EQ(gun.identity, table.rows.units[1].identity);
}

TEST(WeaponTableRows, ChangesAreWrittenWhereTheyStandOrAsANewLineOfTheirSection) {
    struct Case {
        const char* name;
        std::size_t weapon;
        std::vector<FieldChange> changes;
        std::string expected;
    };
    const Case cases[] = {
        {"a value between blanks, before a note",
         0,
         {{u"ReloadTime", u"2"}},
         replaced(kGuns, "reloadtime = 1.5 ;", "reloadtime = 2 ;")},
        {"a sub-section's key",
         0,
         {{u"damage.default", u"25"}},
         replaced(kGuns, "default=20;", "default=25;")},
        {"the second weapon's key of the same name",
         1,
         {{u"range", u"800"}},
         replaced(kGuns, "range=700;", "range=800;")},
        {"a key the weapon lacks",
         1,
         {{u"burst", u"3"}},
         replaced(kGuns, "\trange=700;\r\n", "\trange=700;\r\n\tburst=3;\r\n")},
        {"a key its [DAMAGE] lacks",
         0,
         {{u"damage.ship", u"5"}},
         replaced(kGuns, "\t\ttank=40;\r\n", "\t\ttank=40;\r\n\t\tship=5;\r\n")},
        {"the later of two changes of a key",
         0,
         {{u"range", u"1"}, {u"RANGE", u"2"}},
         replaced(kGuns, "\trange=300;", "\trange=2;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applied(c.weapon, c.changes), c.expected);
    }
}

TEST(WeaponTableRows, RefusesAWeaponOrSectionTheFileDoesNotHave) {
    EXPECT_FALSE(applyWeaponChanges(kGuns, 2, {{u"range", u"1"}}));
    EXPECT_FALSE(applyWeaponChanges(kGuns, 1, {{u"damage.default", u"1"}})); // Flak has no [DAMAGE]
    const std::optional<WrittenUnit> bad = applyWeaponChanges(kGuns, 0, {{u"range", u"1;2"}});
    ASSERT_TRUE(bad);
    EXPECT_TRUE(std::holds_alternative<UnwritableField>(*bad));
}

} // namespace
} // namespace nirb::core
