// Adding and removing fields: saved as exactly one line, steps of the history, the marks of changed rows
// and Revert to Saved Value.
#include "editor_window.h"

#include <QDir>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

// Saves and gives the bytes written.
QByteArray saved(EditorWindow& w, const QString& name) {
    // EXPECT rather than ASSERT, so a failed save is recorded and the test goes on, comparing
    // whatever bytes the working folder then holds.
    EXPECT_TRUE(w.editor().document().saveUnitFile());
    return w.work.read(name);
}

// Each case is counted from the freshly opened file: the row focused before Add Field and the
// exact bytes after it, then the row removed and the exact bytes after that.
struct LineCase {
    const char* what;
    QByteArray file;
    int addAfter;       // the row focused for Add Field
    QByteArray added;   // the file with the field "NewField" added after it
    int remove;         // the row removed
    QByteArray removed; // the file without it
};

// The new line copies its neighbours' line end and indent, and a removed row takes only its own
// line. In "CR LF", focusing row 0 (Name) puts "\tNewField=;\r\n" after Name's line, and removing
// row 1 (Side) drops "\tSide=ARM;\r\n" alone. With no final line end, the added line gets "\n"
// before it and none after, and removing Side leaves Name's "\n" in place. A note after ";" and
// comment lines stay where they were.
const LineCase kLineCases[] = {
    {"CR LF", "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tSide=ARM;\r\n}\r\n", 0,
     "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tNewField=;\r\n\tSide=ARM;\r\n}\r\n", 1,
     "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n}\r\n"},
    {"LF, indented by blanks", "[UNITINFO]\n{\n    Name=Tank;\n    Side=ARM;\n}\n", 1,
     "[UNITINFO]\n{\n    Name=Tank;\n    Side=ARM;\n    NewField=;\n}\n", 0,
     "[UNITINFO]\n{\n    Side=ARM;\n}\n"},
    {"CR", "[UNITINFO]\r{\r\tName=Tank;\r\tSide=ARM;\r}\r", 0,
     "[UNITINFO]\r{\r\tName=Tank;\r\tNewField=;\r\tSide=ARM;\r}\r", 0, "[UNITINFO]\r{\r\tSide=ARM;\r}\r"},
    {"comments and a note after \";\"",
     "// tank\r\n[UNITINFO]\r\n{\r\n\tName=Tank; // shown in game\r\n// armour next\r\n\tArmor=5;\r\n}\r\n",
     0,
     "// tank\r\n[UNITINFO]\r\n{\r\n\tName=Tank; // shown in game\r\n\tNewField=;\r\n// armour "
     "next\r\n\tArmor=5;\r\n}\r\n",
     0, "// tank\r\n[UNITINFO]\r\n{\r\n// armour next\r\n\tArmor=5;\r\n}\r\n"},
    {"a sub-section",
     "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\t[CustomParams]\r\n\t{\r\n\t\tspeed=3;\r\n\t\tmass=2;\r\n\t}\r\n}"
     "\r\n",
     1,
     "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\t[CustomParams]\r\n\t{\r\n\t\tspeed=3;\r\n\t\tNewField=;"
     "\r\n\t\tmass=2;\r\n\t}\r\n}\r\n",
     2, "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\t[CustomParams]\r\n\t{\r\n\t\tspeed=3;\r\n\t}\r\n}\r\n"},
    {"no line end after the last line", "[UNITINFO]\n{\n\tName=Tank;\n\tSide=ARM;", 1,
     "[UNITINFO]\n{\n\tName=Tank;\n\tSide=ARM;\n\tNewField=;", 1, "[UNITINFO]\n{\n\tName=Tank;\n"},
};

TEST(AddRemoveField, AnAddedFieldIsOneLineAfterItsRowAndUndoRedoTakeItAwayAndBack) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case, so no history, marks or file state carry over from the
        // case before.
        EditorWindow w;
        ASSERT_TRUE(w.open("unit.fbi", c.file));
        editor::UnitEditor& editor = w.editor();
        const int rows = editor.rows().rowCount();
        editor.navigator().goToRow(c.addAfter, false);
        // The blanks around the typed name are dropped, so the row's caption is "NewField".
        ASSERT_TRUE(editor.addFieldNamed("  NewField "));
        ASSERT_EQ(editor.rows().rowCount(), rows + 1);
        // The new row goes right after the focused row, takes that row's section and becomes the
        // focused row.
        const int added = c.addAfter + 1;
        EXPECT_EQ(editor.rows().label(added).caption(), "NewField");
        EXPECT_EQ(editor.rows().value(added), "");
        EXPECT_EQ(editor.navigator().currentRow(), added);
        EXPECT_EQ(editor.rows().record(added).section, editor.rows().record(c.addAfter).section);
        EXPECT_TRUE(editor.document().isChanged());
        // Kept so that the file read back after the last undo can be compared by row count.
        const QStringList withField = w.rowTexts();

        // Undoing back to the state just read clears the unsaved flag, and a save then writes the
        // opened bytes unchanged.
        editor.undo();
        EXPECT_EQ(editor.rows().rowCount(), rows);
        EXPECT_FALSE(editor.document().isChanged());
        EXPECT_EQ(saved(w, "unit.fbi"), c.file) << "undone";
        editor.redo();
        // Redo focuses the added row again, and the save then writes exactly one extra line.
        EXPECT_EQ(editor.navigator().currentRow(), added);
        EXPECT_EQ(saved(w, "unit.fbi"), c.added) << "redone";
        // Undone after the save, the field's line goes again.
        editor.undo();
        EXPECT_TRUE(editor.document().saveUnitFile());
        // Opened again from the bytes just written, so the rows counted come from the file and not
        // from what the editor held.
        ASSERT_TRUE(w.open("unit.fbi", w.work.read("unit.fbi")));
        EXPECT_EQ(w.rowTexts().size(), withField.size() - 1);
        // Neither the save nor the second open reported anything.
        EXPECT_TRUE(w.messages().empty());
    }
}

TEST(AddRemoveField, ARemovedFieldTakesItsOwnLineAndUndoRedoBringItBackAndAway) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        ASSERT_TRUE(w.open("unit.fbi", c.file));
        editor::UnitEditor& editor = w.editor();
        const QStringList before = w.rowTexts();
        // removeField acts on the focused row, so that row is focused first.
        editor.navigator().goToRow(c.remove, false);
        editor.removeField();
        ASSERT_EQ(editor.rows().rowCount(), before.size() - 1);
        editor.undo();
        // Undo puts the row back in its place, focuses it and leaves it unmarked, because the file
        // still holds it.
        EXPECT_EQ(w.rowTexts(), before);
        EXPECT_EQ(editor.navigator().currentRow(), c.remove);
        EXPECT_FALSE(editor.marks().hasMark(c.remove, editor::RowMark::Changed));
        EXPECT_EQ(saved(w, "unit.fbi"), c.file) << "undone";
        editor.redo();
        EXPECT_EQ(saved(w, "unit.fbi"), c.removed) << "redone";
        // Undone after the save, the field comes back as a line of its own.
        editor.undo();
        // The last save wrote the file without the row, so the row brought back by undo differs
        // from the file and is marked.
        EXPECT_TRUE(editor.marks().hasMark(c.remove, editor::RowMark::Changed)) << "not in the file";
        EXPECT_TRUE(editor.document().saveUnitFile());
        ASSERT_TRUE(w.open("unit.fbi", w.work.read("unit.fbi")));
        EXPECT_EQ(w.rowTexts(), before);
        EXPECT_TRUE(w.messages().empty());
    }
}

TEST(AddRemoveField, EditsAddsAndRemovesTogetherChangeOnlyTheirLines) {
    EditorWindow w;
    // Rows 0 to 3 are Name, Side, Weapon1 and MaxDamage.
    const QByteArray file = unitFile({"Name=Tank", "Side=ARM", "Weapon1=LASER", "MaxDamage=10"});
    ASSERT_TRUE(w.open("unit.fbi", file));
    editor::UnitEditor& editor = w.editor();
    editor.navigator().goToRow(2, false);
    editor.removeField(); // the weapon row and its choice box
    // After Weapon1 is removed, adding after row 0 puts Weapon2 at row 1 and leaves MaxDamage at
    // row 3, which the two setValue calls rely on.
    editor.navigator().goToRow(0, false);
    ASSERT_TRUE(editor.addFieldNamed("Weapon2"));
    editor.rows().setValue(1, "GUN");
    editor.rows().setValue(3, "20");
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Weapon2=GUN", "Side=ARM", "MaxDamage=20"}));
    // The lookup from a control back to its row follows the rows as they moved after the remove
    // and the add.
    EXPECT_EQ(editor.rows().rowOf(&editor.rows().valueControl(1)), 1);
    EXPECT_EQ(saved(w, "unit.fbi"), unitFile({"Name=Tank", "Weapon2=GUN", "Side=ARM", "MaxDamage=20"}));
    // The rows stand for the lines just written: the next save starts from them.
    editor.navigator().goToRow(1, false);
    // Row 1 is Weapon2, which the last save wrote; the save after removing it drops just that
    // line.
    editor.removeField();
    EXPECT_EQ(saved(w, "unit.fbi"), unitFile({"Name=Tank", "Side=ARM", "MaxDamage=20"}));
}

TEST(AddRemoveField, ANameTheSectionHasGoesToItsRowAndACatalogNameTakesItsDefault) {
    EditorWindow w;
    // Rows read: Name at 0 and MaxDamage at 1 in the unit's own section, and speed at 2 in
    // CustomParams.
    ASSERT_TRUE(w.open("unit.fbi", "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tMaxDamage=5;\r\n\t[CustomParams]\r\n"
                                   "\t{\r\n\t\tspeed=3;\r\n\t}\r\n}\r\n"));
    editor::UnitEditor& editor = w.editor();
    editor.navigator().goToRow(0, false);
    // With the blanks dropped and case ignored, the name matches MaxDamage: no row is added, the
    // focus jumps to row 1, and nothing enters the history.
    EXPECT_TRUE(editor.addFieldNamed(" maxdamage  "));
    EXPECT_EQ(editor.rows().rowCount(), 3) << "no second MaxDamage";
    EXPECT_EQ(editor.navigator().currentRow(), 1);
    EXPECT_FALSE(editor.canUndo());

    // "speed" stands in the sub-section only: the unit's own section takes one of its own.
    EXPECT_TRUE(editor.addFieldNamed("Speed"));
    EXPECT_EQ(editor.rows().rowCount(), 4);
    EXPECT_EQ(editor.rows().record(2).section, -1);

    const core::Catalog& catalog = editor.catalog();
    // The default can only be checked against a non-negative catalog index for Canfly.
    const std::int32_t canFly = catalogIndex(catalog, "Canfly");
    ASSERT_GE(canFly, 0);
    editor.navigator().goToRow(3, false); // in the sub-section
    // Added after a sub-section row, the field joins that sub-section (section 0), takes the
    // catalog's default value and index, and its tooltip names the sub-section first.
    EXPECT_TRUE(editor.addFieldNamed("canfly"));
    EXPECT_EQ(editor.rows().value(4), QString::fromStdU16String(catalog.fieldDefaults[std::size_t(canFly)]));
    EXPECT_EQ(editor.rows().record(4).section, 0);
    EXPECT_EQ(editor.rows().record(4).catalogIndex, canFly);
    EXPECT_TRUE(editor.rows().valueBox(4).toolTip().startsWith("[CustomParams] "))
        << editor.rows().valueBox(4).toolTip().toStdString();
}

TEST(AddRemoveField, ANameTheUnitHasIsTheSameNameAsTheCodePageFoldsIt) {
    EditorWindow w;
    ASSERT_TRUE(
        w.open("unit.fbi", "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\t\xC9nergie=5;\r\n\tSide\xA0=ARM;\r\n}\r\n"));
    editor::UnitEditor& editor = w.editor();
    // Each case starts again from row 0; rowCount and current are what the editor must show after
    // the add.
    const struct {
        const char* typed;
        int rowCount; // after it
        int current;
    } cases[] = {
        {"\xC9NERGIE", 3, 1}, // an accented capital pairs with its small letter
        {"\xE9nergie ", 3, 1},
        // A no-break space is no blank: the row named with one is another field, and Side a new row.
        {"Side", 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.navigator().goToRow(0, false);
        // fromLatin1 maps each byte to the character with the same code.
        EXPECT_TRUE(editor.addFieldNamed(QString::fromLatin1(c.typed)));
        EXPECT_EQ(editor.rows().rowCount(), c.rowCount);
        EXPECT_EQ(editor.navigator().currentRow(), c.current);
    }
    // The third case added a new row right after row 0, so Side now stands at row 1.
    EXPECT_EQ(editor.rows().name(1), QStringLiteral("Side"));
}

TEST(AddRemoveField, AUnitAtTheMostRowsTakesNoFurtherField) {
    EditorWindow w;
    ASSERT_TRUE(w.open("full.fbi", unitFile(plainRows(editor::UnitDocument::kMaxRows))));
    // Refused: no row is added and a single message names the limit.
    EXPECT_FALSE(w.editor().addFieldNamed("Canfly"));
    EXPECT_EQ(w.editor().rows().rowCount(), editor::UnitDocument::kMaxRows);
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_TRUE(w.messages().front().text.contains("at most 32766"))
        << w.messages().front().text.toStdString();
    // Room again once a row is gone.
    w.editor().navigator().goToRow(100, false);
    w.editor().removeField();
    EXPECT_TRUE(w.editor().addFieldNamed("Canfly"));
    EXPECT_EQ(w.editor().rows().label(101).caption(), "Canfly");
}

TEST(AddRemoveField, AnAddedNameThatCannotBeWrittenSaysSoAndSavesNothing) {
    EditorWindow w;
    const QByteArray file = unitFile({"Name=Tank"});
    ASSERT_TRUE(w.open("unit.fbi", file));
    // Adding accepts a name that holds ";"; only the save refuses it, names the field in its
    // message and leaves the file as it was.
    ASSERT_TRUE(w.editor().addFieldNamed("Speed;Max"));
    EXPECT_FALSE(w.editor().document().saveUnitFile());
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_TRUE(w.messages().front().text.contains("The name of the added field \"Speed;Max\" holds \";\""))
        << w.messages().front().text.toStdString();
    EXPECT_EQ(w.work.read("unit.fbi"), file);
}

TEST(AddRemoveField, EveryFixtureSavedUnchangedGivesItsOwnBytes) {
    // Every .fbi file in the test data folder; at least five must be there, so the loop cannot
    // pass by running over nothing.
    const QStringList fixtures = QDir(testData(".")).entryList({"*.fbi"}, QDir::Files);
    ASSERT_GE(fixtures.size(), 5);
    for (const QString& name : fixtures) {
        SCOPED_TRACE(name.toStdString());
        EditorWindow w;
        // The fixture is copied into the working folder, so the save writes over the copy and not
        // over the test data.
        w.work.copyFrom(testData(name), name);
        const QByteArray original = w.work.read(name);
        // Loaded through the document directly rather than through the window's open.
        ASSERT_TRUE(w.editor().document().loadUnitFile(w.work.file(name), name));
        EXPECT_EQ(saved(w, name), original);
    }
}

// ---- The marks of changed rows

struct MarkFixture : ::testing::Test {
    EditorWindow w;
    // Bound to w, so w must stay declared before it, because members are built in declaration
    // order.
    editor::UnitEditor& editor = w.editor();
    const QByteArray file = unitFile({"Name=Tank", "Side=ARM", "MaxDamage=1500", "Armor=5"});

    void SetUp() override {
        ASSERT_TRUE(w.open("unit.fbi", file));
        // Activated so that keys typed into its controls reach the focused widget.
        w.activate();
    }
    void type(int k, const QString& text) {
        typeInto(w, editor.rows().valueControl(k), text);
        // Ending the typing step makes each call to type a separate undo step.
        editor.history().endTyping();
    }
    bool changed(int k) const { return editor.marks().hasMark(k, editor::RowMark::Changed); }
};

TEST_F(MarkFixture, AnEditedRowIsMarkedWithItsSavedValueUntilUndoneOrSaved) {
    const QString tip = editor.rows().valueBox(2).toolTip();
    // Typing may keep part of the old text, so the test only checks that the value now differs
    // from 1500.
    type(2, "0");
    EXPECT_NE(editor.rows().value(2), "1500");
    EXPECT_TRUE(changed(2));
    EXPECT_FALSE(changed(1));
    // The mark adds the saved value to the tooltip after a line break.
    EXPECT_EQ(editor.rows().valueBox(2).toolTip(), tip + "\nSaved value: 1500");
    const forms::Label* glyph = editor.marks().glyph(2);
    ASSERT_NE(glyph, nullptr);
    // The glyph sits in the margin to the left of the label, level with the label's top, and the
    // label keeps its place.
    EXPECT_LT(glyph->left() + glyph->width(), editor.rows().label(2).left()) << "in the margin";
    EXPECT_EQ(glyph->top(), editor.rows().label(2).top());
    EXPECT_EQ(editor.rows().label(2).left(), 200) << "the layout's numbers stay";

    editor.undo();
    EXPECT_FALSE(changed(2));
    EXPECT_EQ(editor.marks().glyph(2), nullptr);
    EXPECT_EQ(editor.rows().valueBox(2).toolTip(), tip);
    editor.redo();
    EXPECT_TRUE(changed(2));
    editor.save();
    // A save makes the written value the saved one, so both the mark and the tooltip's extra line
    // go away.
    EXPECT_FALSE(changed(2)) << "saved: the file holds it now";
    EXPECT_EQ(editor.rows().valueBox(2).toolTip(), tip);
}

TEST_F(MarkFixture, RevertSetsTheSavedValueBackAsOneStep) {
    type(1, "CORE");
    const QString edited = editor.rows().value(1);
    ASSERT_TRUE(changed(1));
    const int steps = editor.history().count();
    editor.navigator().goToRow(1, false);
    editor.revertField();
    EXPECT_EQ(editor.rows().value(1), "ARM");
    EXPECT_FALSE(changed(1));
    // Revert is one undoable step, so a single undo brings back the typed value and its mark.
    EXPECT_EQ(editor.history().count(), steps + 1);
    editor.undo();
    EXPECT_EQ(editor.rows().value(1), edited);
    EXPECT_TRUE(changed(1));
}

// The caption's mark follows what a save would write: rows set back to their saved values, one by one or
// by typing, leave nothing to save.
TEST_F(MarkFixture, RevertingEveryChangedRowLeavesTheUnitUnchanged) {
    type(1, "CORE");
    type(2, "7");
    ASSERT_TRUE(editor.document().isChanged());
    // After row 1 is reverted, row 2 is still edited, so the unit stays changed; once row 2 is
    // reverted too, nothing is.
    for (const int k : {1, 2}) {
        editor.navigator().goToRow(k, false);
        editor.revertField();
        EXPECT_EQ(editor.document().isChanged(), k == 1) << "row " << k;
    }
    EXPECT_FALSE(w->caption().endsWith(" *"));
    EXPECT_EQ(saved(w, "unit.fbi"), file);
    // Typed back by hand, the same.
    const auto typeAtEnd = [&](int k, const QString& text) {
        editor.rows().valueControl(k).setFocus();
        // End puts the caret after the text, so "1" turns "5" into "51" and a backspace takes it
        // off again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), text);
        editor.history().endTyping();
    };
    typeAtEnd(3, "1");
    ASSERT_EQ(editor.rows().value(3), "51");
    EXPECT_TRUE(editor.document().isChanged());
    typeAtEnd(3, "\b");
    ASSERT_EQ(editor.rows().value(3), "5");
    EXPECT_FALSE(editor.document().isChanged());
    // And a removed row put back.
    editor.navigator().goToRow(0, false);
    editor.removeField();
    EXPECT_TRUE(editor.document().isChanged());
    // The first undo puts the removed row back; the second undoes the backspace, so "51" returns
    // and the unit differs from the file.
    editor.undo();
    editor.undo();
    EXPECT_TRUE(editor.document().isChanged()) << "the value typed is back";
}

// A field added as "//Name" is a commented-out row at once, as the file read again has it.
TEST_F(MarkFixture, AFieldAddedCommentedOutShowsAsSuch) {
    editor.navigator().goToRow(0, false);
    // A name starting with "//" makes a commented-out row that is still of the plain kind and
    // carries the commented-out tooltip.
    ASSERT_TRUE(editor.addFieldNamed("//MaxVelocity"));
    EXPECT_TRUE(editor.rows().record(1).commentedOut);
    EXPECT_EQ(editor.rows().record(1).kind, editor::RowKind::Plain);
    EXPECT_TRUE(editor.rows().valueBox(1).toolTip().contains(editor::kCommentedOutTip));
    // saved runs before open, so the window reads back the bytes just written.
    ASSERT_TRUE(w.open("unit.fbi", saved(w, "unit.fbi")));
    EXPECT_TRUE(editor.rows().record(1).commentedOut) << "as read again";
}

TEST_F(MarkFixture, AddedRowsAreMarkedAndMarksFollowTheirRows) {
    type(3, "9");
    ASSERT_TRUE(changed(3));
    editor.navigator().goToRow(0, false);
    // The new row 1 is marked as added; the edited Armor row, now row 4, keeps its mark, and row 3
    // has none.
    ASSERT_TRUE(editor.addFieldNamed("NewField"));
    EXPECT_TRUE(changed(1)) << "added";
    EXPECT_TRUE(editor.rows().valueBox(1).toolTip().endsWith(editor::ChangedRows::kAddedNote));
    EXPECT_TRUE(changed(4)) << "the edited row moved down";
    EXPECT_FALSE(changed(3));
    ASSERT_NE(editor.marks().glyph(4), nullptr);
    EXPECT_EQ(editor.marks().glyph(4)->top(), editor.rows().label(4).top());

    // Row 2 is Side; removing it moves Armor up to row 3, and its glyph moves with it.
    editor.navigator().goToRow(2, false);
    editor.removeField();
    EXPECT_TRUE(changed(3)) << "the edited row moved up";
    EXPECT_EQ(editor.marks().glyph(3)->top(), editor.rows().label(3).top());
    editor.undo(); // the removed row comes back unmarked
    EXPECT_FALSE(changed(2));
    // Undoing the add takes away row 1 and its mark, so Armor is back at row 3 and still marked.
    editor.undo(); // the added row goes
    EXPECT_TRUE(changed(3));
    EXPECT_EQ(editor.rows().rowCount(), 4);
}

} // namespace
} // namespace nirb::test
