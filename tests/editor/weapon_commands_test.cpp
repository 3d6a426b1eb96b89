#include "editor_window.h"
#include "weapon_rows.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

// The editor's window with the shipped weapon catalog beside its field catalog.
struct WeaponWindow : EditorWindow {
    WeaponWindow() { work.copyFrom(shippedData("weapons.cfg"), "weapons.cfg"); }
};

QStringList headings(const editor::UnitEditor& editor) {
    QStringList names;
    for (int k = 0; k < editor.rows().rowCount(); ++k) {
        if (editor.rows().record(k).kind == editor::RowKind::Heading)
            names << editor.rows().name(k);
    }
    return names;
}

void typeValue(EditorWindow& w, int k, const QString& value) {
    forms::TextBox& box = w->editor().rows().valueBox(k);
    typeInto(w, box, QString());
    box.selectAll();
    QTest::keyClicks(QApplication::focusWidget(), value);
    w->editor().history().endTyping();
}

// The LF cannon fixture's first weapon block, its header and closing brace included.
const QByteArray kLightBlock =
    "[LIGHT_SHELL]\n{\n    ID=60;\n    name=Light Shell;\n    rendertype=4;\n"
    "    ballistic=1;\n    range=600;\n    reloadtime=1.8;\n    weaponvelocity=260;\n"
    "    areaofeffect=48;\n    edgeeffectiveness=0.4;\n    startsmoke=1;\n"
    "    explosiongaf=fx;\n    explosionart=explode3;\n    [DAMAGE]\n    {\n"
    "        default=95;\n        lightbot=120;   // cannons are good against bots\n"
    "    }\n}\n";

TEST(WeaponCommands, DuplicateWeaponCopiesTheBlockAsItWouldBeSavedAndUndoesInOneStep) {
    WeaponWindow w;
    const QByteArray original = fileBytes(testData("CANNONS-LF.TDF"));
    ASSERT_TRUE(original.startsWith(kLightBlock));
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", original));
    editor::UnitEditor& editor = w->editor();
    typeValue(w, rowOf(editor, "LIGHT_SHELL", "range"), "650");

    ASSERT_TRUE(editor.duplicateWeaponNamed("MEDIUM_SHELL"));
    EXPECT_EQ(headings(editor), QStringList({"LIGHT_SHELL", "MEDIUM_SHELL", "SIEGE_SHELL"}));
    EXPECT_EQ(editor.currentWeaponName(), "MEDIUM_SHELL");
    const int copiedRange = rowOf(editor, "MEDIUM_SHELL", "range");
    EXPECT_EQ(editor.rows().value(copiedRange), "650") << "the copy is of the weapon as it stands";
    EXPECT_TRUE(editor.marks().hasMark(copiedRange, editor::RowMark::Changed)) << "its rows are new";
    EXPECT_TRUE(editor.marks().hasMark(rowOf(editor, "LIGHT_SHELL", "range"), editor::RowMark::Changed));
    EXPECT_FALSE(
        editor.marks().hasMark(rowOf(editor, "LIGHT_SHELL", "reloadtime"), editor::RowMark::Changed));
    EXPECT_TRUE(editor.document().isChanged());

    editor.save();
    QByteArray edited = original;
    edited.replace("range=600;", "range=650;");
    QByteArray copy = kLightBlock;
    copy.replace("[LIGHT_SHELL]", "[MEDIUM_SHELL]").replace("range=600;", "range=650;");
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"), QByteArray(edited).insert(kLightBlock.size(), copy));
    EXPECT_FALSE(editor.document().isChanged());

    editor.undo();
    EXPECT_EQ(headings(editor), QStringList({"LIGHT_SHELL", "SIEGE_SHELL"}));
    EXPECT_TRUE(editor.document().isChanged());
    editor.save();
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"), edited);
    editor.undo();
    editor.save();
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"), original);
    editor.redo();
    editor.redo();
    EXPECT_EQ(headings(editor), QStringList({"LIGHT_SHELL", "MEDIUM_SHELL", "SIEGE_SHELL"}));
    EXPECT_EQ(editor.rows().value(rowOf(editor, "MEDIUM_SHELL", "range")), "650");
    EXPECT_TRUE(w.messages().empty());
}

TEST(WeaponCommands, DuplicateWeaponAsksForTheNameInItsBox) {
    WeaponWindow w;
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", fileBytes(testData("CANNONS-LF.TDF"))));
    editor::UnitEditor& editor = w->editor();
    w.activate();
    editor.navigator().goToRow(rowOf(editor, "SIEGE_SHELL", "range"), false);
    editor.duplicateWeapon();
    editor::WeaponNameBox* box = editor.weaponNameBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->nameBox().text(), "SIEGE_SHELL_COPY");

    // A name taken is said, and the box stays for another.
    QApplication::setActiveWindow(box);
    ASSERT_EQ(QApplication::focusWidget(), box->nameBox().widget()) << "the focus is in the box";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "light_shell");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_NE(editor.weaponNameBox(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "HEAVY_SHELL");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor.weaponNameBox(), nullptr);
    EXPECT_EQ(headings(editor), QStringList({"LIGHT_SHELL", "SIEGE_SHELL", "HEAVY_SHELL"}));
    EXPECT_EQ(editor.currentWeaponName(), "HEAVY_SHELL");
}

TEST(WeaponCommands, NamesTheCopyCannotTakeAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* said; // a part of the message
    };
    const Case cases[] = {
        {"siege_shell", "already"},
        {"", "cannot be a weapon's name"},
        {"A;B", "cannot be a weapon's name"},
        {"X]Y", "cannot be a weapon's name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponWindow w;
        ASSERT_TRUE(w.open("CANNONS-LF.TDF", fileBytes(testData("CANNONS-LF.TDF"))));
        editor::UnitEditor& editor = w->editor();
        editor.navigator().goToRow(rowOf(editor, "LIGHT_SHELL", "range"), false);
        EXPECT_FALSE(editor.duplicateWeaponNamed(c.name));
        ASSERT_EQ(w.messages().size(), 1u);
        EXPECT_TRUE(w.messages().front().text.contains(c.said)) << w.messages().front().text.toStdString();
        EXPECT_EQ(headings(editor), QStringList({"LIGHT_SHELL", "SIEGE_SHELL"}));
        EXPECT_FALSE(editor.canUndo());
    }
}

TEST(WeaponCommands, RemoveWeaponAsksThenTakesItsBlockInOneStep) {
    WeaponWindow w;
    const QByteArray original = fileBytes(testData("CANNONS-LF.TDF"));
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", original));
    editor::UnitEditor& editor = w->editor();
    editor.navigator().goToRow(rowOf(editor, "LIGHT_SHELL", "lightbot"), false);

    w.fakes.messages.answers = {forms::Answer::No};
    editor.removeWeapon();
    EXPECT_EQ(headings(editor), QStringList({"LIGHT_SHELL", "SIEGE_SHELL"}));
    ASSERT_EQ(w.fakes.messages.questions.size(), 1u);
    EXPECT_TRUE(w.fakes.messages.questions[0].contains("LIGHT_SHELL"));

    w.fakes.messages.answers = {forms::Answer::Yes};
    editor.removeWeapon();
    EXPECT_EQ(headings(editor), QStringList({"SIEGE_SHELL"}));
    EXPECT_EQ(editor.currentWeaponName(), "SIEGE_SHELL");
    editor.save();
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"), original.mid(kLightBlock.size()));

    editor.undo();
    EXPECT_EQ(headings(editor), QStringList({"LIGHT_SHELL", "SIEGE_SHELL"}));
    editor.save();
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"), original);
}

TEST(WeaponCommands, AUnitOffersNoWeaponCommands) {
    WeaponWindow w;
    ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank"})));
    editor::UnitEditor& editor = w->editor();
    EXPECT_FALSE(editor.hasWeaponFile());
    EXPECT_FALSE(editor.duplicateWeaponNamed("X"));
    editor.removeWeapon();
    EXPECT_TRUE(w.messages().empty());
    EXPECT_EQ(w.work.read("tank.fbi"), unitFile({"Name=Tank"}));
}

// A mod: units/tank.fbi, whose Weapon1 names a weapon of weapons/CANNONS-LF.TDF.
struct ModWindow : WeaponWindow {
    QString unit;
    QString weapons;
    ModWindow() {
        QDir(work.path()).mkpath("mymod/units");
        QDir(work.path()).mkpath("mymod/weapons");
        unit = work.file("mymod/units/tank.fbi");
        weapons = work.file("mymod/weapons/CANNONS-LF.TDF");
        work.write("mymod/units/tank.fbi", unitFile({"Name=Tank", "Weapon1=siege_shell", "Weapon2=NOPE",
                                                     "ExplodeAs=", "MaxDamage=100"}));
        work.copyFrom(testData("CANNONS-LF.TDF"), "mymod/weapons/CANNONS-LF.TDF");
    }
    bool openUnit() { return window->editor().document().loadUnitFile(unit, "tank.fbi"); }
};

TEST(WeaponCommands, GoToDefinitionOpensTheWeaponAtItsHeadingAndBackReturnsToTheRow) {
    ModWindow w;
    ASSERT_TRUE(w.openUnit());
    editor::UnitEditor& editor = w->editor();
    editor.navigator().goToRow(1, false);

    ASSERT_TRUE(editor.goToDefinition());
    EXPECT_EQ(QFileInfo(editor.document().location().path()).absoluteFilePath(),
              QFileInfo(w.weapons).absoluteFilePath());
    EXPECT_TRUE(editor.hasWeaponFile());
    EXPECT_EQ(editor.navigator().currentRow(), rowOf(editor, "SIEGE_SHELL"));
    EXPECT_EQ(editor.currentWeaponName(), "SIEGE_SHELL");
    EXPECT_TRUE(editor.canGoBack());

    // Its damage changed and saved, then back to the unit at the row it came from.
    typeValue(w, rowOf(editor, "SIEGE_SHELL", "default"), "650");
    editor.save();
    EXPECT_EQ(w.work.read("mymod/weapons/CANNONS-LF.TDF"),
              fileBytes(testData("CANNONS-LF.TDF")).replace("default=600;", "default=650;"));
    ASSERT_TRUE(editor.goBack());
    EXPECT_EQ(editor.document().location().path(), QFileInfo(w.unit).absoluteFilePath());
    EXPECT_FALSE(editor.hasWeaponFile());
    EXPECT_EQ(editor.navigator().currentRow(), 1);
    EXPECT_FALSE(editor.canGoBack());
    EXPECT_TRUE(w.messages().empty());
}

TEST(WeaponCommands, CtrlClickOnAWeaponRowGoesToItsDefinition) {
    ModWindow w;
    ASSERT_TRUE(w.openUnit());
    editor::UnitEditor& editor = w->editor();
    w.activate();
    // A plain click, and a Ctrl+click on a row that names no weapon, stay in the unit.
    QTest::mouseClick(editor.rows().label(1).widget(), Qt::LeftButton);
    QTest::mouseClick(editor.rows().label(4).widget(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(editor.hasWeaponFile());
    QTest::mouseClick(editor.rows().label(1).widget(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::processEvents(); // the click is delivered before the rows change
    EXPECT_TRUE(editor.hasWeaponFile());
    EXPECT_EQ(editor.currentWeaponName(), "SIEGE_SHELL");
    EXPECT_TRUE(editor.goBack());
    EXPECT_EQ(editor.navigator().currentRow(), 1);
    EXPECT_TRUE(w.messages().empty());
}

TEST(WeaponCommands, GoToDefinitionSaysWhyWhenThereIsNothingToOpen) {
    struct Case {
        int row;
        const char* said;
    };
    const Case cases[] = {
        {2, "No weapon file of the mod defines NOPE."},
        {3, "ExplodeAs names no weapon."},
        {4, "follows a unit's weapon, explosion or self-destruct row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ModWindow w;
        ASSERT_TRUE(w.openUnit());
        editor::UnitEditor& editor = w->editor();
        editor.navigator().goToRow(c.row, false);
        EXPECT_FALSE(editor.goToDefinition());
        ASSERT_EQ(w.messages().size(), 1u);
        EXPECT_TRUE(w.messages().front().text.contains(c.said)) << w.messages().front().text.toStdString();
        EXPECT_EQ(editor.document().location().path(), w.unit);
        EXPECT_FALSE(editor.canGoBack());
    }
}

TEST(WeaponCommands, GoToDefinitionAsksAboutUnsavedEditsAsOpenDoes) {
    ModWindow w;
    ASSERT_TRUE(w.openUnit());
    editor::UnitEditor& editor = w->editor();
    typeValue(w, 4, "200");
    editor.navigator().goToRow(1, false);

    // Cancel keeps the unit, its edit and its row.
    EXPECT_FALSE(editor.goToDefinition());
    ASSERT_EQ(w.fakes.messages.questions.size(), 1u);
    EXPECT_EQ(editor.document().location().path(), w.unit);
    EXPECT_EQ(editor.rows().value(4), "200");
    EXPECT_FALSE(editor.canGoBack());

    // Yes saves the unit first.
    w.fakes.messages.answers = {forms::Answer::Yes};
    editor.navigator().goToRow(1, false);
    ASSERT_TRUE(editor.goToDefinition());
    EXPECT_TRUE(editor.hasWeaponFile());
    EXPECT_TRUE(w.work.read("mymod/units/tank.fbi").contains("MaxDamage=200;"));
}

} // namespace
} // namespace nirb::test
