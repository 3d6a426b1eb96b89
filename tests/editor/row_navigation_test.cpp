// Moving through the rows: the first row after a unit is shown, the arrow and page keys, and value boxes
// that grow with the window.
#include "editor_window.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace nirb::test {
namespace {

void keyOnFocus(EditorHost& window, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key);
}

TEST(RowNavigation, TheFirstRowsValueHasTheFocusOnceAUnitIsShown) {
    EditorWindow w;
    EditorHost& window = *w;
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
        {"New Land", [&] { return window.editor().document().newFromTemplate("land unit.cfg"); }},
        {"New Advanced", [&] { return window.editor().document().newAdvanced(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window.editor().rows().rowCount() > 1)
            window.editor().rows().valueBox(1).setFocus(); // where the last unit had it
        ASSERT_TRUE(c.show());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueControl(0).widget());
        EXPECT_EQ(window.editor().navigator().currentRow(), 0);
    }
}

TEST(RowNavigation, UpAndDownMoveBetweenRowsAndIntoView) {
    EditorWindow w;
    EditorHost& window = *w;
    QStringList rows = plainRows(60);
    rows[30] = "Weapon1=LASER";
    ASSERT_TRUE(w.open("unit.fbi", unitFile(rows)));
    w.activate();

    keyOnFocus(window, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(0).widget())
        << "the first row stays";
    for (int k = 1; k <= 29; ++k)
        keyOnFocus(window, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(29).widget());
    EXPECT_TRUE(inView(window, window.editor().rows().valueBox(29)));
    EXPECT_GT(window.editor().scrollBar().value(), 0);

    // Into the choice box; there Down is the list's own key and chooses the next entry.
    keyOnFocus(window, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), window.editor().rows().valueControl(30).widget());
    const QString chosen = window.editor().rows().value(30);
    keyOnFocus(window, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueControl(30).widget());
    EXPECT_NE(window.editor().rows().value(30), chosen);

    window.editor().rows().valueBox(59).setFocus();
    keyOnFocus(window, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(59).widget())
        << "the last row stays";
    keyOnFocus(window, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(58).widget());
}

TEST(RowNavigation, PageKeysScrollByTheLargeChangeAndTakeTheFocusAlong) {
    EditorWindow w;
    EditorHost& window = *w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile(plainRows(300))));
    w.activate();
    window.editor().rows().valueBox(2).setFocus();
    const double screenTop =
        double(window.editor().rowsCanvas().top()) + window.editor().rows().valueBox(2).top();

    keyOnFocus(window, Qt::Key_PageDown);
    EXPECT_EQ(window.editor().scrollBar().value(), window.editor().scrollBar().largeChange());
    const int k = window.editor().navigator().currentRow();
    EXPECT_GT(k, 2);
    EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(k).widget());
    const double rowPitch =
        window.editor().rows().valueBox(1).top() - window.editor().rows().valueBox(0).top();
    EXPECT_NEAR(double(window.editor().rowsCanvas().top()) + window.editor().rows().valueBox(k).top(),
                screenTop, rowPitch / 2);

    keyOnFocus(window, Qt::Key_PageUp);
    EXPECT_EQ(window.editor().scrollBar().value(), 0);
    EXPECT_EQ(window.editor().navigator().currentRow(), 2);
    keyOnFocus(window, Qt::Key_PageUp);
    EXPECT_EQ(window.editor().navigator().currentRow(), 0) << "at the top the key goes on to the first row";
}

TEST(RowNavigation, ValueBoxesReachTheScrollBarInAWiderWindowOnly) {
    EditorWindow w;
    EditorHost& window = *w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"Name=Tank", "Weapon1=LASER", "Side=ARM"})));
    const float left = window.windowLeft();
    const float top = window.windowTop();
    const float height = window.windowHeight();
    ASSERT_EQ(window.windowWidth(), 6500.0f) << "the designed width";
    EXPECT_EQ(window.editor().rows().valueBox(0).width(), 3735.0f);
    EXPECT_EQ(window.editor().rows().choiceBox(0).width(), 3735.0f);

    window.setWindowBounds(left, top, 12000, height);
    QApplication::processEvents();
    const float reach =
        window.editor().scrollBar().left() - 90 - float(window.editor().layout().textColumnLeft());
    ASSERT_GT(reach, 3735.0f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(window.editor().rows().valueBox(k).width(), reach) << k;
    EXPECT_EQ(window.editor().rows().choiceBox(0).width(), reach);
    EXPECT_EQ(window.editor().rows().choiceBox(0).left(), window.editor().rows().valueBox(1).left())
        << "the choice box stays over its row";

    // A unit read in the wide window has wide boxes too; back at the designed width every number is as
    // it was.
    ASSERT_TRUE(w.open("unit2.fbi", unitFile({"Name=Tank", "Side=ARM"})));
    EXPECT_EQ(window.editor().rows().valueBox(1).width(),
              window.editor().scrollBar().left() - 90 - float(window.editor().layout().textColumnLeft()));
    window.setWindowBounds(left, top, 6500, height);
    QApplication::processEvents();
    EXPECT_EQ(window.editor().rows().valueBox(0).width(), 3735.0f);
    EXPECT_EQ(window.editor().rows().valueBox(1).width(), 3735.0f);
}

} // namespace
} // namespace nirb::test
