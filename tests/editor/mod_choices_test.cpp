// The choice boxes of a unit of a mod: the catalog's lists followed by the mod's own weapons, and what is
// typed in a choice box completed from its list.
#include "editor_window.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace nirb::test {
namespace {

const QByteArray kCatalog = "[UNITINFO]\r\n"
                            "Name=My Unit;Name;The name.;text\r\n"
                            "Weapon1=ARM_LASER;First weapon;The first weapon.;text\r\n"
                            "Weapon2=ARM_LASER;Second weapon;The second weapon.;text\r\n"
                            "ExplodeAs=BIG_UNITEX;Explosion;The explosion.;text\r\n"
                            "SelfDestructAs=BIG_UNIT;Self-destruct;The explosion.;text\r\n"
                            "[WEAPONS]\r\nARM_LASER;\r\nCORE_GUN;\r\n"
                            "[EXPLODEAS]\r\nBIG_UNITEX;\r\n"
                            "[SELFDESTRUCTAS]\r\nBIG_UNIT;\r\n";

// The rows of the fixture's tank.fbi.
enum Row { NameRow, WeaponRow, ExplosionRow, SelfDestructRow, SecondWeaponRow };

// The fixture mod copied into the working folder as "mod".
QString copyChoiceMod(const TempWorkDir& work) {
    const QString source = testData(QStringLiteral("choice-mod"));
    const QString target = work.file(QStringLiteral("mod"));
    EXPECT_TRUE(copyTree(source, target));
    return target;
}

// The entries row k's choice box offers.
QStringList offered(const editor::UnitEditor& editor, int k) {
    const int m = editor.rows().record(k).choiceBox;
    EXPECT_GE(m, 0) << "row " << k << " has a choice box";
    return m < 0 ? QStringList() : entries(editor.rows().choiceBox(m));
}

TEST(ModChoices, AModUnitsBoxesOfferTheCatalogsListThenTheModsWeaponsSortedWithoutCaseTwins) {
    EditorWindow w(kCatalog);
    editor::UnitEditor& editor = w.editor();
    const QString mod = copyChoiceMod(w.work);
    const core::Catalog& catalog = editor.catalog();
    const struct {
        int row;
        QStringList catalogList;
        QStringList modNames; // after the catalog's, sorted in any letter case
    } cases[] = {
        // arm_laser is the catalog's ARM_LASER, offered once in the catalog's spelling.
        {WeaponRow, texts(catalog.weaponList), {"Alpha_Beam", "big_unit", "Zeta_Gun"}},
        {SecondWeaponRow, texts(catalog.weaponList), {"Alpha_Beam", "big_unit", "Zeta_Gun"}},
        {ExplosionRow, texts(catalog.explodeList), {"Alpha_Beam", "arm_laser", "big_unit", "Zeta_Gun"}},
        // big_unit is the catalog's self-destruct BIG_UNIT.
        {SelfDestructRow, texts(catalog.selfDestructList), {"Alpha_Beam", "arm_laser", "Zeta_Gun"}},
    };
    ASSERT_TRUE(texts(catalog.weaponList).contains("CORE_GUN"));

    ASSERT_TRUE(editor.document().loadUnitFile(mod + "/units/tank.fbi", "tank.fbi"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(offered(editor, c.row), c.catalogList + c.modNames);
    }
    // The boxes show the unit's own values, a weapon of the mod among them, and the unit is unchanged.
    EXPECT_EQ(editor.rows().value(WeaponRow), "CORE_GUN");
    EXPECT_EQ(editor.rows().value(SecondWeaponRow), "Zeta_Gun");
    EXPECT_FALSE(editor.document().isChanged());

    // The same unit outside any mod, opened next: the same boxes offer the catalog's lists alone.
    w.work.copyFrom(mod + "/units/tank.fbi", "tank.fbi");
    ASSERT_TRUE(editor.document().loadUnitFile(w.work.file("tank.fbi"), "tank.fbi"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(offered(editor, c.row), c.catalogList);
    }

    // And back in the mod, a field added later offers the mod's list too.
    ASSERT_TRUE(editor.document().loadUnitFile(mod + "/units/tank.fbi", "tank.fbi"));
    editor.navigator().goToRow(NameRow, false);
    ASSERT_TRUE(editor.addFieldNamed("Weapon3"));
    EXPECT_EQ(offered(editor, NameRow + 1), texts(catalog.weaponList) + cases[0].modNames);
}

TEST(ModChoices, TypingInAChoiceBoxCompletesFromItsListInAnyCaseWithTheListsSpelling) {
    EditorWindow w(kCatalog);
    editor::UnitEditor& editor = w.editor();
    const QString mod = copyChoiceMod(w.work);
    ASSERT_TRUE(editor.document().loadUnitFile(mod + "/units/tank.fbi", "tank.fbi"));
    w.activate();
    const struct {
        int row;
        const char* typed;
        const char* value;
    } cases[] = {
        {WeaponRow, "zeta", "Zeta_Gun"},         // a weapon of the mod
        {WeaponRow, "core_g", "CORE_GUN"},       // the catalog's
        {ExplosionRow, "ALPHA_", "Alpha_Beam"},  // in capitals
        {SelfDestructRow, "arm_l", "arm_laser"}, // the mod's own spelling where the catalog has none
        {SecondWeaponRow, "arm_l", "ARM_LASER"}, // the catalog's where it has the name
        {SecondWeaponRow, "no_such", "no_such"}, // nothing to complete: the text as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Arrived at with the keys, the value is selected whole: typing replaces it.
        editor.navigator().goToRow(c.row, true);
        auto* combo = qobject_cast<QComboBox*>(editor.rows().valueControl(c.row).widget());
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), combo);
        QTest::keyClicks(combo, c.typed);
        EXPECT_EQ(editor.rows().value(c.row), c.value);
        // The completed part is selected, so that typing on replaces it.
        EXPECT_EQ(combo->lineEdit()->selectedText(), QString(c.value).mid(int(qstrlen(c.typed))));
        EXPECT_FALSE(editor.rows().choiceBox(editor.rows().record(c.row).choiceBox).isListOpen());

        // Down still goes to the next row (the last row stays), and leaves the completed value as it is.
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(editor.navigator().currentRow(), std::min(c.row + 1, int(SecondWeaponRow)));
        EXPECT_EQ(editor.rows().value(c.row), c.value);
    }
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Weapon1=CORE_GUN", "ExplodeAs=Alpha_Beam",
                                         "SelfDestructAs=arm_laser", "Weapon2=no_such"}));
    // Each visit's typing is one step back, its completions with it.
    EXPECT_EQ(editor.history().count(), int(std::size(cases)));
    while (editor.canUndo())
        editor.undo();
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Weapon1=CORE_GUN", "ExplodeAs=BIG_UNITEX",
                                         "SelfDestructAs=BIG_UNIT", "Weapon2=Zeta_Gun"}));
}

TEST(ModChoices, TheBoxesAndTheChecksFollowTheModsWeaponFilesAsTheyChange) {
    EditorWindow w(kCatalog);
    editor::UnitEditor& editor = w.editor();
    const QString mod = copyChoiceMod(w.work);
    ASSERT_TRUE(editor.document().loadUnitFile(mod + "/units/tank.fbi", "tank.fbi"));
    const QString guns = mod + "/weapons/guns.tdf";
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const auto undefined = [&] {
        return editor.problems().messages(SecondWeaponRow).filter("is not defined in this mod's weapons");
    };
    const auto offersGun = [&](const char* name) { return offered(editor, WeaponRow).contains(name); };
    ASSERT_TRUE(undefined().isEmpty());
    ASSERT_FALSE(offersGun("New_Gun"));

    // Each change reported by the system: a file added in a sub-folder, a file removed, a file edited.
    write(mod + "/weapons/extra/new.tdf", "[New_Gun]\r\n\t{\r\n\tdamage=5;\r\n\t}\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return offersGun("New_Gun"); }, 5000));
    ASSERT_TRUE(QFile::remove(guns));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !undefined().isEmpty(); }, 5000));
    EXPECT_FALSE(offersGun("Zeta_Gun"));
    EXPECT_EQ(editor.problems().problemCount(), 1u);
    write(guns, "[Zeta_Gun]\r\n\t{\r\n\t}\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return undefined().isEmpty(); }, 5000));
    EXPECT_TRUE(offersGun("Zeta_Gun"));
    EXPECT_TRUE(offersGun("New_Gun"));

    // The rows keep their values, and the unit is as it was read.
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Weapon1=CORE_GUN", "ExplodeAs=BIG_UNITEX",
                                         "SelfDestructAs=BIG_UNIT", "Weapon2=Zeta_Gun"}));
    EXPECT_FALSE(editor.document().isChanged());
    EXPECT_EQ(editor.problems().problemCount(), 0u);
}

} // namespace
} // namespace nirb::test
