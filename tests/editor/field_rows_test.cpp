/*
 * Tests the unit editor's parallel control arrays of labels, edit boxes and choice boxes, and the
 * per-row records that tie each row to a catalog field, a kind and a choice box. They check the
 * hidden design member at index 0 that a fresh or cleared window keeps, and how rowKindOf sorts
 * field names into kinds. They also cover the tab positions and the Tab and Shift+Tab walk through
 * the rows, and hiding and showing every member together with the scroll bar. valueControl finds
 * the control a row's value is typed into. describe turns focused controls into names, so a focus
 * failure prints, for example, "choice box 1" against "edit box 3".
 */
#include "editor_window.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

// The control that takes a row's value: its choice box when one covers it, else its edit box.
forms::Control& valueControl(EditorHost& window, int row) {
    // choiceBox indexes choiceBoxes and is -1 when no box covers the row. Both branches are cast
    // to forms::Control so the conditional has a single type.
    const int box = window.editor().rows().record(row).choiceBox;
    return box < 0 ? static_cast<forms::Control&>(window.editor().rows().valueBox(row))
                   : static_cast<forms::Control&>(window.editor().rows().choiceBox(box));
}

// Names a control of the rows for failure messages.
std::string describe(EditorHost& window, const forms::Control* control) {
    // Edit boxes are searched first, then choice boxes, then the bar and the canvas. Labels are
    // never matched, so a focused label reports "another control".
    for (int k = 0; k < window.editor().rows().valueBoxes().count(); ++k)
        if (control == &window.editor().rows().valueBox(k))
            return "edit box " + std::to_string(k);
    for (int m = 0; m < window.editor().rows().choiceBoxes().count(); ++m)
        if (control == &window.editor().rows().choiceBox(m))
            return "choice box " + std::to_string(m);
    if (control == &window.editor().scrollBar())
        return "scroll bar";
    if (control == &window.editor().rowsCanvas())
        return "canvas";
    return control == nullptr ? "nothing" : "another control";
}

// visible() is only the control's own flag. The widget's isVisible() is also false while any
// parent is hidden, so both must hold for the control to be on screen.
bool shown(const forms::Control& control) {
    return control.visible() && control.widget()->isVisible();
}

// The second pass clears a window that has no rows. This checks that clearFieldRows then leaves
// the same single hidden design members.
TEST(FieldRows, AFreshWindowHoldsOnlyTheHiddenDesignMembers) {
    EditorWindow w;
    editor::FieldRows& rows = w->editor().rows();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as created" : "after clearFieldRows");
        EXPECT_EQ(rows.labels().count(), 1);
        EXPECT_EQ(rows.valueBoxes().count(), 1);
        EXPECT_EQ(rows.choiceBoxes().count(), 1);
        EXPECT_EQ(rows.label(0).caption(), "Label1");
        EXPECT_EQ(rows.valueBox(0).text(), "Text1");
        EXPECT_EQ(rows.choiceBox(0).text(), "Combo1");
        EXPECT_FALSE(rows.label(0).visible());
        EXPECT_FALSE(rows.valueBox(0).visible());
        EXPECT_FALSE(rows.choiceBox(0).visible());
        EXPECT_FALSE(w->editor().scrollBar().visible());
        rows.clearFieldRows();
    }
}

// The unit has four rows, and two of them are weapon slots, so it needs two choice boxes. Clearing
// keeps index 0 of each array with the first row's caption, text, tooltip and list, but drops
// every record. The second pass checks that clearing again changes nothing.
TEST(FieldRows, clearFieldRowsRemovesAllButMemberZeroWhichKeepsTheFirstRow) {
    EditorWindow w;
    editor::FieldRows& rows = w->editor().rows();
    ASSERT_TRUE(
        w.open("tank.fbi", unitFile({"Weapon1=CORE_LASER", "Name=Tank", "Weapon2=ARM_GUN", "Odd=1"})));
    ASSERT_EQ(rows.labels().count(), 4);
    ASSERT_EQ(rows.valueBoxes().count(), 4);
    ASSERT_EQ(rows.choiceBoxes().count(), 2);
    const QString toolTip = rows.valueBox(0).toolTip();
    EXPECT_FALSE(toolTip.isEmpty());
    // Weapon1 is row 0, a weapon row covered by choice box 0, and not commented out.
    const editor::FieldRow record{
        catalogIndex(w->editor().catalog(), "Weapon1"), editor::RowKind::Weapon, -1, 0, false, "Weapon1", 0};
    ASSERT_EQ(rows.record(0), record);
    const QStringList weapons = texts(w->editor().catalog().weaponList);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "cleared once" : "cleared twice");
        rows.clearFieldRows();
        EXPECT_EQ(rows.labels().count(), 1);
        EXPECT_EQ(rows.valueBoxes().count(), 1);
        EXPECT_EQ(rows.choiceBoxes().count(), 1);
        EXPECT_EQ(rows.label(0).caption(), "Weapon1");
        EXPECT_EQ(rows.valueBox(0).text(), "CORE_LASER");
        EXPECT_EQ(rows.valueBox(0).toolTip(), toolTip);
        EXPECT_EQ(rows.rowCount(), 0) << "the rows' records go with them";
        EXPECT_EQ(rows.choiceBox(0).text(), "CORE_LASER");
        EXPECT_EQ(entries(rows.choiceBox(0)), weapons);
        // rowOf gives -1 because the records were cleared, even though box 0 still shows
        // CORE_LASER.
        EXPECT_EQ(rows.rowOf(&rows.choiceBox(0)), -1) << "the choice box covers no row any more";
    }
}

// Choice boxes are numbered in row order. Weapon1 on row 3 takes box 0 and ExplodeAs on row 5
// takes box 1. Fields the catalog lacks carry index -1 and stay Plain.
TEST(FieldRows, RowRecordsHoldTheCatalogIndexTheKindAndForChoiceRowsTheBox) {
    EditorWindow w;
    const core::Catalog& catalog = w->editor().catalog();
    ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank", "Unknown=1", "Side=ARM", "Weapon1=X", "Mystery=2",
                                             "ExplodeAs=Y"})));
    using editor::RowKind;
    struct Expected {
        editor::FieldRow record;
        int tip; // catalog index whose tooltip the row carries, -1 for a field the catalog lacks
    };
    const int name = catalogIndex(catalog, "Name");
    const int side = catalogIndex(catalog, "Side");
    const int weapon = catalogIndex(catalog, "Weapon1");
    const int explode = catalogIndex(catalog, "ExplodeAs");
    ASSERT_GE(std::min({name, side, weapon, explode}), 0);
    const Expected expected[] = {
        {{name, RowKind::Plain, -1, -1, false, "Name", 0}, name},
        {{-1, RowKind::Plain, -1, -1, false, "Unknown", 1}, -1},
        {{side, RowKind::Plain, -1, -1, false, "Side", 2}, side},
        {{weapon, RowKind::Weapon, -1, 0, false, "Weapon1", 3}, weapon},
        {{-1, RowKind::Plain, -1, -1, false, "Mystery", 4}, -1},
        {{explode, RowKind::Explosion, -1, 1, false, "ExplodeAs", 5}, explode},
    };
    ASSERT_EQ(w->editor().rows().valueBoxes().count(), std::size(expected));
    for (int k = 0; k < w->editor().rows().valueBoxes().count(); ++k) {
        SCOPED_TRACE(w->editor().rows().label(k).caption().toStdString());
        const forms::TextBox& box = w->editor().rows().valueBox(k);
        EXPECT_EQ(w->editor().rows().record(k), expected[k].record);
        // A field the catalog lacks has no tooltip of its own, only the note that says so.
        const QString tip =
            expected[k].tip < 0
                ? "'" + w->editor().rows().label(k).caption() + "' is not in the field catalog"
                : QString::fromStdU16String(catalog.fieldTips[expected[k].tip]);
        EXPECT_EQ(box.toolTip(), tip);
    }
    EXPECT_FALSE(w->editor().rows().valueBox(0).toolTip().isEmpty());
}

// Names are compared without blanks and in any letter case. "Weapon" counts as a weapon row
// followed by nothing, by "s", or by digits only. Any other suffix, any prefix, or a leading "//"
// makes the row Plain.
TEST(FieldRows, OnlyWeaponSlotsExplodeAsAndSelfDestructAsOfferAList) {
    using editor::RowKind;
    struct Case {
        QString name;
        RowKind kind;
    };
    const Case cases[] = {
        {"Weapon1", RowKind::Weapon},
        {"WEAPON3", RowKind::Weapon},
        {"weapon12", RowKind::Weapon},
        {"Weapon", RowKind::Weapon},
        {"Weapons", RowKind::Weapon},
        {"weapons", RowKind::Weapon},
        {"  Weapon2\t", RowKind::Weapon},
        {"WeaponMainDir1", RowKind::Plain},
        {"weaponmainDir", RowKind::Plain},
        {"WeaponSlaveTo2", RowKind::Plain},
        {"WeaponFuelUsage1", RowKind::Plain},
        {"Weapon1x", RowKind::Plain},
        {"Weapo", RowKind::Plain},
        {"XWeapon1", RowKind::Plain},
        {"//Weapon1", RowKind::Plain},
        {"ExplodeAs", RowKind::Explosion},
        {"explodeas", RowKind::Explosion},
        {" ExplodeAs ", RowKind::Explosion},
        {"SelfDestructAs", RowKind::SelfDestruct},
        {"Selfdestructas", RowKind::SelfDestruct},
        {"ExplodeAsX", RowKind::Plain},
        {"Name", RowKind::Plain},
        {"", RowKind::Plain},
        {QStringLiteral(u"W\u0131\u0131"), RowKind::Plain},
        // A long s is an S in upper case.
        {QStringLiteral(u"ExplodeA\u017F"), RowKind::Explosion},
    };
    // rowKindOf is a free function of the name alone, so no window is needed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(editor::rowKindOf(c.name), c.kind);
    }
}

// The canvas takes position 0, the five edit boxes 1 to 5, and the bar 6. The choice boxes come
// after the bar even when they cover rows in between.
TEST(FieldRows, EditBoxesTakeTabPositionsInRowOrderWithTheBarAfterThem) {
    struct Case {
        const char* what;
        QStringList rows;
        int choiceBoxes;
    };
    // One window for all: each unit's choice rows stand elsewhere than the last one's.
    const Case cases[] = {
        {"two choice rows", {"A=1", "Weapon1=W", "C=3", "ExplodeAs=E", "E=5"}, 2},
        {"no choice row", {"A=1", "B=2", "C=3", "D=4", "E=5"}, 0},
        {"one choice row", {"A=1", "B=2", "SelfDestructAs=S", "D=4", "E=5"}, 1},
        {"two other choice rows", {"Weapon1=W", "B=2", "C=3", "D=4", "ExplodeAs=E"}, 2},
        {"five choice rows", {"Weapon1=W", "Weapon2=W", "ExplodeAs=E", "SelfDestructAs=S", "Weapon3=W"}, 5},
    };
    EditorWindow w;
    EditorHost& window = *w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(w.open("unit.fbi", unitFile(c.rows)));
        w.activate();
        // A unit without choice rows still leaves one choice box, the kept member zero.
        EXPECT_EQ(window.editor().rows().choiceBoxes().count(), std::max(1, c.choiceBoxes));
        EXPECT_EQ(window.editor().rowsCanvas().tabIndex(), 0);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(window.editor().rows().valueBox(k).tabIndex(), k + 1) << "row " << k;
        EXPECT_EQ(window.editor().scrollBar().tabIndex(), 6);
        for (int m = 0; m < window.editor().rows().choiceBoxes().count(); ++m)
            EXPECT_GT(window.editor().rows().choiceBox(m).tabIndex(), 6) << "choice box " << m;

        // Tab walks the rows in order, reaching a choice row through its box, and Shift+Tab walks back.
        valueControl(window, 0).setFocus();
        EXPECT_EQ(describe(window, window.activeControl()), describe(window, &valueControl(window, 0)));
        for (int k = 1; k < 5; ++k) {
            // Each key goes to whichever widget holds focus after the last step, so the walk
            // follows real focus moves.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(describe(window, window.activeControl()), describe(window, &valueControl(window, k)))
                << "Tab to row " << k;
        }
        for (int k = 3; k >= 0; --k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(describe(window, window.activeControl()), describe(window, &valueControl(window, k)))
                << "Shift+Tab to row " << k;
        }
    }
}

// Hiding, showing, then hiding again checks both directions and that showing after a hide brings
// every member back. With four rows the bar's tab position is 5, right after the last edit box,
// and hiding moves no tab positions.
TEST(FieldRows, HideAndshowFieldRowsTurnEveryMemberAndTheBarKeepingTabPositions) {
    EditorWindow w;
    EditorHost& window = *w;
    editor::FieldRows& rows = window.editor().rows();
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"A=1", "Weapon1=W", "C=3", "ExplodeAs=E"})));
    for (const bool visible : {false, true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        if (visible)
            rows.showFieldRows(window.editor().scrollBar());
        else
            rows.hideFieldRows(window.editor().scrollBar());
        for (int k = 0; k < rows.labels().count(); ++k) {
            EXPECT_EQ(shown(rows.label(k)), visible) << "label " << k;
            EXPECT_EQ(shown(rows.valueBox(k)), visible) << "edit box " << k;
            EXPECT_EQ(rows.valueBox(k).tabIndex(), k + 1) << "edit box " << k;
        }
        for (int m = 0; m < rows.choiceBoxes().count(); ++m)
            EXPECT_EQ(shown(rows.choiceBox(m)), visible) << "choice box " << m;
        EXPECT_EQ(shown(window.editor().scrollBar()), visible);
        EXPECT_EQ(window.editor().scrollBar().tabIndex(), 5);
    }
}

} // namespace
} // namespace nirb::test
