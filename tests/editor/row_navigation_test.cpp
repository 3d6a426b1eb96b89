// Moving through the rows: the first row after a unit is shown, the arrow and page keys, and value boxes
// that grow with the window.
#include "editor_window.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace nirb::test {
namespace {

void keyOnFocus(shell::frmMain& window, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key);
}

TEST(RowNavigation, TheFirstRowsValueHasTheFocusOnceAUnitIsShown) {
    EditorWindow w;
    shell::frmMain& window = *w;
    w.activate();
    const struct {
        const char* what;
        std::function<bool()> show;
    } cases[] = {
        {"open", [&] { return w.open("unit.fbi", unitFile(plainRows(40))); }},
        {"a choice row first",
         [&] {
             return w.open("weapon.fbi", unitFile({"Weapon1=LASER", "Name=Tank"}));
         }},
        {"New Land", [&] { return window.document.newFromTemplate("land unit.cfg"); }},
        {"New Advanced", [&] { return window.document.newAdvanced(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window.rows.rowCount() > 1)
            window.rows.txt(1).setFocus(); // where the last unit had it
        ASSERT_TRUE(c.show());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), window.rows.valueControl(0).widget());
        EXPECT_EQ(window.navigator.currentRow(), 0);
    }
}

TEST(RowNavigation, UpAndDownMoveBetweenRowsAndIntoView) {
    EditorWindow w;
    shell::frmMain& window = *w;
    QStringList rows = plainRows(60);
    rows[30] = "Weapon1=LASER";
    ASSERT_TRUE(w.open("unit.fbi", unitFile(rows)));
    w.activate();

    keyOnFocus(window, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), window.rows.txt(0).widget()) << "the first row stays";
    for (int k = 1; k <= 29; ++k)
        keyOnFocus(window, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), window.rows.txt(29).widget());
    EXPECT_TRUE(inView(window, window.rows.txt(29)));
    EXPECT_GT(window.vsb1.value(), 0);

    // Into the choice box; there Down is the list's own key and chooses the next entry.
    keyOnFocus(window, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), window.rows.valueControl(30).widget());
    const QString chosen = window.rows.value(30);
    keyOnFocus(window, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), window.rows.valueControl(30).widget());
    EXPECT_NE(window.rows.value(30), chosen);

    window.rows.txt(59).setFocus();
    keyOnFocus(window, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), window.rows.txt(59).widget()) << "the last row stays";
    keyOnFocus(window, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), window.rows.txt(58).widget());
}

TEST(RowNavigation, PageKeysScrollByTheLargeChangeAndTakeTheFocusAlong) {
    EditorWindow w;
    shell::frmMain& window = *w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile(plainRows(300))));
    w.activate();
    window.rows.txt(2).setFocus();
    const double screenTop = double(window.pic1.top()) + window.rows.txt(2).top();

    keyOnFocus(window, Qt::Key_PageDown);
    EXPECT_EQ(window.vsb1.value(), window.vsb1.largeChange());
    const int k = window.navigator.currentRow();
    EXPECT_GT(k, 2);
    EXPECT_EQ(QApplication::focusWidget(), window.rows.txt(k).widget());
    const double rowPitch = window.rows.txt(1).top() - window.rows.txt(0).top();
    EXPECT_NEAR(double(window.pic1.top()) + window.rows.txt(k).top(), screenTop, rowPitch / 2);

    keyOnFocus(window, Qt::Key_PageUp);
    EXPECT_EQ(window.vsb1.value(), 0);
    EXPECT_EQ(window.navigator.currentRow(), 2);
    keyOnFocus(window, Qt::Key_PageUp);
    EXPECT_EQ(window.navigator.currentRow(), 0) << "at the top the key goes on to the first row";
}

TEST(RowNavigation, ValueBoxesReachTheScrollBarInAWiderWindowOnly) {
    EditorWindow w;
    shell::frmMain& window = *w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"Name=Tank", "Weapon1=LASER", "Side=ARM"})));
    const float left = window.windowLeft();
    const float top = window.windowTop();
    const float height = window.windowHeight();
    ASSERT_EQ(window.windowWidth(), 6500.0f) << "the designed width";
    EXPECT_EQ(window.rows.txt(0).width(), 3735.0f);
    EXPECT_EQ(window.rows.cbo(0).width(), 3735.0f);

    window.setWindowBounds(left, top, 12000, height);
    QApplication::processEvents();
    const float reach = window.vsb1.left() - 90 - float(window.layout.TextColumnLeft);
    ASSERT_GT(reach, 3735.0f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(window.rows.txt(k).width(), reach) << k;
    EXPECT_EQ(window.rows.cbo(0).width(), reach);
    EXPECT_EQ(window.rows.cbo(0).left(), window.rows.txt(1).left()) << "the choice box stays over its row";

    // A unit read in the wide window has wide boxes too; back at the designed width every number is as
    // it was.
    ASSERT_TRUE(w.open("unit2.fbi", unitFile({"Name=Tank", "Side=ARM"})));
    EXPECT_EQ(window.rows.txt(1).width(), window.vsb1.left() - 90 - float(window.layout.TextColumnLeft));
    window.setWindowBounds(left, top, 6500, height);
    QApplication::processEvents();
    EXPECT_EQ(window.rows.txt(0).width(), 3735.0f);
    EXPECT_EQ(window.rows.txt(1).width(), 3735.0f);
}

} // namespace
} // namespace nirb::test
