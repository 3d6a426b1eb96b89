#include "editor_window.h"
#include "weapon_rows.h"

#include <QFont>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

// The editor's window with the shipped weapon catalog beside its field catalog.
struct WeaponWindow : EditorWindow {
    WeaponWindow() { work.copyFrom(shippedData("weapons.cfg"), "weapons.cfg"); }
};

QByteArray fixture(const QString& name) {
    return fileBytes(testData(name));
}

// Sets row k's value as typing it does: the history, the marks and the check follow.
void typeValue(EditorWindow& w, int k, const QString& value) {
    forms::TextBox& box = w->editor().rows().valueBox(k);
    typeInto(w, box, QString());
    box.selectAll();
    QTest::keyClicks(QApplication::focusWidget(), value);
    w->editor().history().endTyping();
}

// The 1-based line of the file that holds text.
int lineOf(const QByteArray& bytes, const QByteArray& text) {
    const int at = bytes.indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    return int(bytes.left(at).count('\n')) + 1;
}

TEST(WeaponFile, EveryWeaponStartsWithAHeadingAboveItsRows) {
    WeaponWindow w;
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", fixture("CANNONS-LF.TDF")));
    const editor::UnitEditor& editor = w->editor();
    const editor::FieldRows& rows = editor.rows();
    EXPECT_TRUE(w.messages().empty());

    const int light = rowOf(editor, "LIGHT_SHELL");
    const int siege = rowOf(editor, "SIEGE_SHELL");
    EXPECT_EQ(light, 0);
    ASSERT_GT(siege, light);
    EXPECT_EQ(rows.rowCount(), 26) << "two headings and the 24 row lines of the weapons";
    for (const int heading : {light, siege}) {
        EXPECT_EQ(rows.record(heading).kind, editor::RowKind::Heading);
        EXPECT_TRUE(rows.label(heading).font().bold());
        EXPECT_TRUE(rows.valueBox(heading).isReadOnly()) << "a heading has no value to type";
        EXPECT_EQ(rows.value(heading), QString());
    }
    EXPECT_EQ(rows.label(light).caption(), "LIGHT_SHELL");
    EXPECT_FALSE(rows.label(light + 1).font().bold());
    EXPECT_FALSE(rows.valueBox(light + 1).isReadOnly());

    // A [DAMAGE] row is named as the file writes it, says its section first, and is the catalog's
    // damage.default.
    const int damage = rowOf(editor, "SIEGE_SHELL", "default");
    ASSERT_GT(damage, siege);
    EXPECT_EQ(rows.label(damage).caption(), "default");
    EXPECT_EQ(rows.value(damage), "600");
    EXPECT_TRUE(rows.valueBox(damage).toolTip().startsWith("[DAMAGE] "))
        << rows.valueBox(damage).toolTip().toStdString();
    EXPECT_EQ(rows.record(damage).catalogIndex, catalogIndex(editor.weaponCatalog(), "damage.default"));
    const int range = rowOf(editor, "SIEGE_SHELL", "range");
    EXPECT_EQ(rows.record(range).catalogIndex, catalogIndex(editor.weaponCatalog(), "range"));
    EXPECT_FALSE(rows.valueBox(range).toolTip().isEmpty()) << "the weapon catalog's tooltip";
}

TEST(WeaponFile, TypingOnAHeadingChangesNothing) {
    WeaponWindow w;
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", fixture("CANNONS-LF.TDF")));
    editor::UnitEditor& editor = w->editor();
    const int siege = rowOf(editor, "SIEGE_SHELL");
    typeInto(w, editor.rows().valueBox(siege), "abc");
    EXPECT_EQ(editor.rows().value(siege), QString());
    EXPECT_FALSE(editor.document().isChanged());
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(editor.currentWeaponName(), "SIEGE_SHELL");
}

TEST(WeaponFile, SavesOnlyWhatWasChanged) {
    struct Case {
        const char* file;
        const char* weapon;
        const char* key;
        const char* value;
        QByteArray oldText; // as the file has it
        QByteArray newText; // as the save must write it
    };
    const Case cases[] = {
        {"CANNONS-LF.TDF", "SIEGE_SHELL", "range", "1300", "range=1200;\n", "range=1300;\n"},
        {"CANNONS-LF.TDF", "LIGHT_SHELL", "lightbot", "150", "lightbot=120;   // cannons",
         "lightbot=150;   // cannons"},
        {"lasers-crlf.tdf", "SCOUT_LASER", "reloadtime", ".9", "reloadtime=.85; //was 1.0\r\n",
         "reloadtime=.9; //was 1.0\r\n"},
        {"lasers-crlf.tdf", "HEAVY_LASER", "range", "480", "range = 460;\r\n", "range = 480;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.key);
        WeaponWindow w;
        const QByteArray original = fixture(c.file);
        ASSERT_TRUE(w.open(c.file, original));
        editor::UnitEditor& editor = w->editor();
        editor.save();
        EXPECT_EQ(w.work.read(c.file), original) << "saved unchanged";

        const int k = rowOf(editor, c.weapon, c.key);
        ASSERT_GE(k, 0);
        typeValue(w, k, c.value);
        EXPECT_TRUE(editor.document().isChanged());
        editor.save();
        QByteArray expected = original;
        const int at = expected.indexOf(c.oldText, expected.indexOf(QByteArray(c.weapon)));
        ASSERT_GE(at, 0);
        expected.replace(at, c.oldText.size(), c.newText);
        EXPECT_EQ(w.work.read(c.file), expected);
        EXPECT_FALSE(editor.document().isChanged());
        EXPECT_EQ(filesIn(w.work.path()).filter(".tdf", Qt::CaseInsensitive), QStringList{c.file})
            << "saved under its own name";
        EXPECT_TRUE(w.messages().empty());
    }
}

TEST(WeaponFile, AddAndRemoveKeysInTheirOwnWeaponThenUndo) {
    WeaponWindow w;
    const QByteArray original = fixture("CANNONS-LF.TDF");
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", original));
    editor::UnitEditor& editor = w->editor();

    // On a heading, a key goes after the weapon's own rows, with the catalog's default.
    editor.navigator().goToRow(rowOf(editor, "SIEGE_SHELL"), false);
    ASSERT_TRUE(editor.addFieldNamed("BURST"));
    const int burst = rowOf(editor, "SIEGE_SHELL", "burst");
    ASSERT_GE(burst, 0) << "written as the catalog writes it";
    EXPECT_EQ(burst, rowOf(editor, "SIEGE_SHELL", "minbarrelangle") + 1);
    EXPECT_EQ(editor.rows().value(burst), "1");
    // On a [DAMAGE] row, into [DAMAGE].
    editor.navigator().goToRow(rowOf(editor, "LIGHT_SHELL", "lightbot"), false);
    ASSERT_TRUE(editor.addFieldNamed("heavytank"));
    editor.navigator().goToRow(rowOf(editor, "LIGHT_SHELL", "startsmoke"), false);
    editor.removeField();
    EXPECT_EQ(rowOf(editor, "LIGHT_SHELL", "startsmoke"), -1);

    editor.save();
    QByteArray expected = original;
    expected.replace("    minbarrelangle=-10;\n", "    minbarrelangle=-10;\n    burst=1;\n");
    expected.replace("        lightbot=120;   // cannons are good against bots\n",
                     "        lightbot=120;   // cannons are good against bots\n        heavytank=;\n");
    expected.replace("    startsmoke=1;\n", "");
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"), expected);
    EXPECT_TRUE(w.messages().empty());

    // A heading is not a field: it stays.
    const int light = rowOf(editor, "LIGHT_SHELL");
    editor.navigator().goToRow(light, false);
    editor.removeField();
    EXPECT_EQ(rowOf(editor, "LIGHT_SHELL"), light);

    for (int step = 0; step < 3; ++step)
        editor.undo();
    editor.save();
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"), original);
}

TEST(WeaponFile, AKeyNamedAsTheCatalogNamesItGoesIntoItsSubSection) {
    WeaponWindow w;
    const QByteArray original = fixture("CANNONS-LF.TDF");
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", original));
    editor::UnitEditor& editor = w->editor();
    const int rows = editor.rows().rowCount();

    // damage.default is there already in [DAMAGE]: the cursor goes to it.
    editor.navigator().goToRow(rowOf(editor, "SIEGE_SHELL", "range"), false);
    ASSERT_TRUE(editor.addFieldNamed("Damage.Default"));
    EXPECT_EQ(editor.rows().rowCount(), rows);
    EXPECT_EQ(editor.navigator().currentRow(), rowOf(editor, "SIEGE_SHELL", "default"));

    editor.navigator().goToRow(rowOf(editor, "SIEGE_SHELL"), false);
    ASSERT_TRUE(editor.addFieldNamed("damage.commander"));
    const int added = rowOf(editor, "SIEGE_SHELL", "commander");
    EXPECT_EQ(added, rowOf(editor, "SIEGE_SHELL", "default") + 1);
    EXPECT_TRUE(editor.rows().valueBox(added).toolTip().contains("[DAMAGE]"));
    editor.save();
    EXPECT_EQ(w.work.read("CANNONS-LF.TDF"),
              QByteArray(original).replace("default=600;\n", "default=600;\n        commander=;\n"));
}

TEST(WeaponFile, ProblemsOfTheWeaponCheckAreMarkedOnTheirRows) {
    WeaponWindow w;
    const QByteArray bytes =
        "[GUN]\n{\n  rnage=300;\n  reloadtime=fast;\n  [DAMAGE]\n  {\n    default=5;\n  }\n}\n"
        "[POP]\n{\n  range=10;\n}\n";
    ASSERT_TRUE(w.open("guns.tdf", bytes));
    editor::UnitEditor& editor = w->editor();
    const int misspelt = rowOf(editor, "GUN", "rnage");
    const int reload = rowOf(editor, "GUN", "reloadtime");
    EXPECT_TRUE(editor.problems().hasProblem(misspelt));
    EXPECT_TRUE(editor.rows().valueBox(misspelt).toolTip().contains("range")) << "the likely key is named";
    EXPECT_TRUE(editor.problems().hasProblem(reload));
    EXPECT_FALSE(editor.problems().hasProblem(rowOf(editor, "GUN", "default")));
    // A weapon without a damage default has a note on its heading: said, not counted.
    const int pop = rowOf(editor, "POP");
    EXPECT_FALSE(editor.problems().messages(pop).isEmpty());
    EXPECT_FALSE(editor.problems().hasProblem(pop));
    EXPECT_EQ(editor.problems().problemCount(), 2u);

    // Fixing a value checks the file again.
    typeValue(w, reload, "2.5");
    EXPECT_FALSE(editor.problems().hasProblem(reload));
    EXPECT_EQ(editor.problems().problemCount(), 1u);
    EXPECT_TRUE(w->caption().endsWith("(1 problem)")) << w->caption().toStdString();
}

// Every row's problems and notes, as the window shows them.
std::vector<QStringList> allMessages(const editor::UnitEditor& editor) {
    std::vector<QStringList> messages;
    for (int k = 0; k < editor.rows().rowCount(); ++k)
        messages.push_back(editor.problems().messages(k));
    return messages;
}

// A keystroke checks only the weapon typed in (and the IDs across weapons when an ID changed): what it shows
// is what the file checked whole shows, as a save checks it.
TEST(WeaponFile, TypingInAWeaponShowsWhatTheWholeFileCheckShows) {
    WeaponWindow w;
    const QByteArray weapon = "[%1]\n{\n  ID=%2;\n  reloadtime=1;\n  [DAMAGE]\n  {\n    default=5;\n  }\n}\n";
    ASSERT_TRUE(w.open("guns.tdf", QString::fromLatin1(weapon).arg("GUN").arg(1).toLatin1() +
                                       QString::fromLatin1(weapon).arg("FLAK").arg(2).toLatin1() +
                                       QString::fromLatin1(weapon).arg("BOMB").arg(3).toLatin1()));
    editor::UnitEditor& editor = w->editor();
    const struct {
        const char* weapon;
        const char* key;
        const char* value;
        std::size_t problems; // after the edit
    } edits[] = {
        {"FLAK", "ID", "1", 1},           // FLAK's ID is GUN's
        {"GUN", "reloadtime", "fast", 2}, // a number expected
        {"FLAK", "ID", "4", 1},           {"BOMB", "default", "x", 2},
        {"GUN", "reloadtime", "2", 1},    {"BOMB", "default", "7", 0},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(std::string(edit.weapon) + " " + edit.key + "=" + edit.value);
        const int row = rowOf(editor, edit.weapon, edit.key);
        ASSERT_GE(row, 0);
        typeValue(w, row, edit.value);
        EXPECT_EQ(editor.problems().problemCount(), edit.problems);
        const std::vector<QStringList> typed = allMessages(editor);
        editor.save(); // checks the file whole
        EXPECT_EQ(typed, allMessages(editor));
        EXPECT_EQ(editor.problems().problemCount(), edit.problems);
    }
}

// A weapon name given twice, in the file or by one of the mod's weapon files read before it, is a problem on
// the later heading, naming the earlier place, as the command line's check says.
TEST(WeaponFile, AWeaponDefinedTwiceInTheModIsMarkedOnItsLaterHeading) {
    WeaponWindow w;
    QDir(w.work.path()).mkpath("mod/weapons");
    const QByteArray weapon = "[%1]\n{\n  range=10;\n  [DAMAGE]\n  {\n    default=5;\n  }\n}\n";
    w.work.write("mod/weapons/aaa.tdf", QString::fromLatin1(weapon).arg("CANNON").toLatin1());
    w.work.write("mod/weapons/zzz.tdf", QString::fromLatin1(weapon).arg("Cannon").toLatin1() +
                                            QString::fromLatin1(weapon).arg("FLAK").toLatin1() +
                                            QString::fromLatin1(weapon).arg("flak").toLatin1());
    editor::UnitEditor& editor = w->editor();
    editor.openAt(w.work.file("mod/weapons/zzz.tdf"), 1);
    const int cannon = rowOf(editor, "Cannon");
    ASSERT_GE(cannon, 0);
    EXPECT_TRUE(editor.problems().hasProblem(cannon));
    EXPECT_TRUE(editor.problems().messages(cannon).join("\n").contains("weapons/aaa.tdf"))
        << editor.problems().messages(cannon).join("\n").toStdString();
    EXPECT_FALSE(editor.problems().hasProblem(rowOf(editor, "FLAK")));
    EXPECT_TRUE(editor.problems().hasProblem(rowOf(editor, "flak")));
    EXPECT_EQ(editor.problems().problemCount(), 2u);

    // The earlier file is not at fault.
    editor.openAt(w.work.file("mod/weapons/aaa.tdf"), 1);
    EXPECT_EQ(editor.problems().problemCount(), 0u);
}

TEST(WeaponFile, OpenAtPutsTheCursorOnTheRowOfALine) {
    WeaponWindow w;
    const QByteArray bytes = fixture("lasers-crlf.tdf");
    w.work.write("lasers-crlf.tdf", bytes);
    editor::UnitEditor& editor = w->editor();
    editor.openAt(w.work.file("lasers-crlf.tdf"), lineOf(bytes, "[HEAVY_LASER]"));
    EXPECT_EQ(editor.navigator().currentRow(), rowOf(editor, "HEAVY_LASER"));
    EXPECT_EQ(editor.currentWeaponName(), "HEAVY_LASER");

    editor.openAt(w.work.file("lasers-crlf.tdf"), lineOf(bytes, "sub_scout=6;"));
    EXPECT_EQ(editor.navigator().currentRow(), rowOf(editor, "SCOUT_LASER", "sub_scout"));
    EXPECT_EQ(editor.currentWeaponName(), "SCOUT_LASER");
    EXPECT_TRUE(w.messages().empty());
}

TEST(WeaponFile, RevertAndChangesOnDiskWorkAsForUnits) {
    WeaponWindow w;
    const QByteArray original = fixture("lasers-crlf.tdf");
    ASSERT_TRUE(w.open("lasers-crlf.tdf", original));
    editor::UnitEditor& editor = w->editor();
    const int burst = rowOf(editor, "SCOUT_LASER", "burst");
    typeValue(w, burst, "4");
    EXPECT_TRUE(editor.marks().hasMark(burst, editor::RowMark::Changed));
    editor.navigator().goToRow(burst, false);
    editor.revertField();
    EXPECT_EQ(editor.rows().value(burst), "2");
    EXPECT_FALSE(editor.marks().hasMark(burst, editor::RowMark::Changed));
    EXPECT_FALSE(editor.document().isChanged());

    // Unchanged in the window, changed on disk: read again, the cursor kept on its key.
    editor.navigator().goToRow(rowOf(editor, "HEAVY_LASER", "reloadtime"), false);
    w.work.write("lasers-crlf.tdf", QByteArray(original).replace("reloadtime=2.4;", "reloadtime=2.2;"));
    editor.checkDisk();
    EXPECT_EQ(editor.rows().value(rowOf(editor, "HEAVY_LASER", "reloadtime")), "2.2");
    EXPECT_EQ(editor.navigator().currentRow(), rowOf(editor, "HEAVY_LASER", "reloadtime"));
    EXPECT_TRUE(editor.hasWeaponFile());
    EXPECT_TRUE(w.messages().empty());
}

TEST(WeaponFile, AUnitOpenedAfterAWeaponFileIsAUnitAgain) {
    WeaponWindow w;
    ASSERT_TRUE(w.open("CANNONS-LF.TDF", fixture("CANNONS-LF.TDF")));
    ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank", "MaxDamage=100"})));
    editor::UnitEditor& editor = w->editor();
    EXPECT_EQ(editor.document().weaponText(), nullptr);
    EXPECT_EQ(editor.currentWeaponName(), QString());
    EXPECT_FALSE(editor.rows().label(0).font().bold());
    EXPECT_FALSE(editor.rows().valueBox(0).isReadOnly());
    EXPECT_EQ(editor.rows().record(1).catalogIndex, catalogIndex(editor.catalog(), "MaxDamage"));
    editor.rows().valueBox(1).setText("200");
    editor.save();
    EXPECT_EQ(w.work.read("tank.fbi"), unitFile({"Name=Tank", "MaxDamage=200"}));
}

} // namespace
} // namespace nirb::test
