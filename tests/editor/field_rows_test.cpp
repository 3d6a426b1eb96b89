#include "editor_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

// The control that takes a row's value: its choice box when one covers it, else its edit box.
forms::Control& valueControl(shell::frmMain& window, int row) {
    const QString box = editor::tagElement(window.rows.txt(row).tag(), 3);
    return box.isEmpty() ? static_cast<forms::Control&>(window.rows.txt(row))
                         : static_cast<forms::Control&>(window.rows.cbo(box.toInt()));
}

// Names a control of the rows for failure messages.
std::string describe(shell::frmMain& window, const forms::Control* control) {
    for (int k = 0; k < window.rows.txt.count(); ++k)
        if (control == &window.rows.txt(k))
            return "edit box " + std::to_string(k);
    for (int m = 0; m < window.rows.cbo.count(); ++m)
        if (control == &window.rows.cbo(m))
            return "choice box " + std::to_string(m);
    if (control == &window.vsb1)
        return "scroll bar";
    if (control == &window.pic1)
        return "canvas";
    return control == nullptr ? "nothing" : "another control";
}

bool shown(const forms::Control& control) {
    return control.visible() && control.widget()->isVisible();
}

TEST(FieldRows, AFreshWindowHoldsOnlyTheHiddenDesignMembers) {
    EditorWindow w;
    editor::FieldRows& rows = w->rows;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as created" : "after ClearFieldRows");
        EXPECT_EQ(rows.lbl.count(), 1);
        EXPECT_EQ(rows.txt.count(), 1);
        EXPECT_EQ(rows.cbo.count(), 1);
        EXPECT_EQ(rows.lbl(0).caption(), "Label1");
        EXPECT_EQ(rows.txt(0).text(), "Text1");
        EXPECT_EQ(rows.cbo(0).text(), "Combo1");
        EXPECT_FALSE(rows.lbl(0).visible());
        EXPECT_FALSE(rows.txt(0).visible());
        EXPECT_FALSE(rows.cbo(0).visible());
        EXPECT_FALSE(w->vsb1.visible());
        rows.ClearFieldRows();
    }
}

TEST(FieldRows, ClearFieldRowsRemovesAllButMemberZeroWhichKeepsTheFirstRow) {
    EditorWindow w;
    editor::FieldRows& rows = w->rows;
    ASSERT_TRUE(
        w.open("tank.fbi", unitFile({"Weapon1=CORE_LASER", "Name=Tank", "Weapon2=ARM_GUN", "Odd=1"})));
    ASSERT_EQ(rows.lbl.count(), 4);
    ASSERT_EQ(rows.txt.count(), 4);
    ASSERT_EQ(rows.cbo.count(), 2);
    const QString toolTip = rows.txt(0).toolTip();
    EXPECT_FALSE(toolTip.isEmpty());
    const QString tag = catalogIndex(w->catalog, "Weapon1") + ",0,0";
    const QStringList weapons = texts(w->catalog.WeaponList);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "cleared once" : "cleared twice");
        rows.ClearFieldRows();
        EXPECT_EQ(rows.lbl.count(), 1);
        EXPECT_EQ(rows.txt.count(), 1);
        EXPECT_EQ(rows.cbo.count(), 1);
        EXPECT_EQ(rows.lbl(0).caption(), "Weapon1");
        EXPECT_EQ(rows.txt(0).text(), "CORE_LASER");
        EXPECT_EQ(rows.txt(0).toolTip(), toolTip);
        EXPECT_EQ(rows.txt(0).tag(), tag);
        EXPECT_EQ(rows.cbo(0).text(), "CORE_LASER");
        EXPECT_EQ(entries(rows.cbo(0)), weapons);
        EXPECT_EQ(rows.cbo(0).tag(), tag);
    }
}

TEST(FieldRows, RowTagsHoldTheCatalogIndexAndForChoiceRowsRowAndBox) {
    EditorWindow w;
    const core::Catalog& catalog = w->catalog;
    ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank", "Unknown=1", "Side=ARM", "Weapon1=X", "Mystery=2",
                                             "ExplodeAs=Y"})));
    struct Expected {
        QString tag;
        int tip; // catalog index whose tooltip the row carries, -1 for none
    };
    const int name = catalogIndex(catalog, "Name").toInt();
    const int side = catalogIndex(catalog, "Side").toInt();
    const int weapon = catalogIndex(catalog, "Weapon1").toInt();
    const int explode = catalogIndex(catalog, "ExplodeAs").toInt();
    const Expected expected[] = {
        {QString::number(name) + ",", name},        {",", -1}, {QString::number(side) + ",", side},
        {QString::number(weapon) + ",3,0", weapon}, {",", -1}, {QString::number(explode) + ",5,1", explode},
    };
    ASSERT_EQ(w->rows.txt.count(), std::size(expected));
    for (int k = 0; k < w->rows.txt.count(); ++k) {
        SCOPED_TRACE(w->rows.lbl(k).caption().toStdString());
        const forms::TextBox& box = w->rows.txt(k);
        EXPECT_EQ(box.tag(), expected[k].tag);
        const QString tip =
            expected[k].tip < 0 ? QString() : QString::fromStdU16String(catalog.FieldTips[expected[k].tip]);
        EXPECT_EQ(box.toolTip(), tip);
    }
    EXPECT_FALSE(w->rows.txt(0).toolTip().isEmpty());
}

TEST(FieldRows, TagElementsComeOutAtCommas) {
    struct Case {
        QString tag;
        QString one, two, three;
    };
    const Case cases[] = {
        {"12,", "12", "", ""},
        {",", "", "", ""},
        {"12,7,2", "12", "7", "2"},
        {",7,2", "", "7", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(editor::tagElement(c.tag, 1), c.one);
        EXPECT_EQ(editor::tagElement(c.tag, 2), c.two);
        EXPECT_EQ(editor::tagElement(c.tag, 3), c.three);
    }
}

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
    shell::frmMain& window = *w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(w.open("unit.fbi", unitFile(c.rows)));
        w.activate();
        EXPECT_EQ(window.rows.cbo.count(), std::max(1, c.choiceBoxes));
        EXPECT_EQ(window.pic1.tabIndex(), 0);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(window.rows.txt(k).tabIndex(), k + 1) << "row " << k;
        EXPECT_EQ(window.vsb1.tabIndex(), 6);
        for (int m = 0; m < window.rows.cbo.count(); ++m)
            EXPECT_GT(window.rows.cbo(m).tabIndex(), 6) << "choice box " << m;

        // Tab walks the rows in order, reaching a choice row through its box, and Shift+Tab walks back.
        valueControl(window, 0).setFocus();
        EXPECT_EQ(describe(window, window.activeControl()), describe(window, &valueControl(window, 0)));
        for (int k = 1; k < 5; ++k) {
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

TEST(FieldRows, HideAndShowFieldRowsTurnEveryMemberAndTheBarKeepingTabPositions) {
    EditorWindow w;
    shell::frmMain& window = *w;
    editor::FieldRows& rows = window.rows;
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"A=1", "Weapon1=W", "C=3", "ExplodeAs=E"})));
    for (const bool visible : {false, true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        if (visible)
            rows.ShowFieldRows(window.vsb1);
        else
            rows.HideFieldRows(window.vsb1);
        for (int k = 0; k < rows.lbl.count(); ++k) {
            EXPECT_EQ(shown(rows.lbl(k)), visible) << "label " << k;
            EXPECT_EQ(shown(rows.txt(k)), visible) << "edit box " << k;
            EXPECT_EQ(rows.txt(k).tabIndex(), k + 1) << "edit box " << k;
        }
        for (int m = 0; m < rows.cbo.count(); ++m)
            EXPECT_EQ(shown(rows.cbo(m)), visible) << "choice box " << m;
        EXPECT_EQ(shown(window.vsb1), visible);
        EXPECT_EQ(window.vsb1.tabIndex(), 5);
    }
}

} // namespace
} // namespace nirb::test
