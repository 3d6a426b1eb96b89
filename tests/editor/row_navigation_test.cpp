// Moving through the rows: the first row after a unit is shown, the arrow and page keys, and value boxes
// that grow with the window.
#include "editor_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace nirb::test {
namespace {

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

// The text a row's value control has selected.
QString selectedText(const forms::Control& control) {
    if (auto* combo = qobject_cast<QComboBox*>(control.widget()))
        return combo->lineEdit()->selectedText();
    return static_cast<QLineEdit*>(control.widget())->selectedText();
}

TEST(RowNavigation, KeysMoveBetweenAllRowsChoiceRowsIncludedAndChangeNothing) {
    EditorWindow w;
    EditorHost& window = *w;
    QStringList rows = plainRows(60);
    rows[30] = "Weapon1=CORE_LASER";
    rows[31] = "ExplodeAs=NOT_IN_ANY_LIST";
    rows[32] = "SelfDestructAs=BIG_UNIT";
    rows[33] = "//Weapon2=ARM_GUN";
    const QByteArray file = unitFile(rows);
    ASSERT_TRUE(w.open("unit.fbi", file));
    w.activate();
    editor::FieldRows& fieldRows = window.editor().rows();
    ASSERT_EQ(fieldRows.record(30).choiceBox, 0);
    ASSERT_EQ(fieldRows.record(32).choiceBox, 2);
    // The rows in view less one.
    const double pitch = double(fieldRows.valueBox(1).top()) - fieldRows.valueBox(0).top();
    const int page = int(window.innerHeight() / pitch) - 1;
    ASSERT_GT(page, 3);

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int times;
        int row; // where the focus lands
    };
    const Step steps[] = {
        {Qt::Key_Up, {}, 1, 0},
        {Qt::Key_Down, {}, 29, 29},
        {Qt::Key_Down, {}, 1, 30},
        {Qt::Key_Down, {}, 1, 31},
        {Qt::Key_Down, {}, 3, 34},
        {Qt::Key_Up, {}, 4, 30},
        {Qt::Key_Tab, {}, 1, 31},
        {Qt::Key_PageDown, {}, 1, 31 + page},
        {Qt::Key_PageUp, {}, 1, 31},
        {Qt::Key_PageUp, {}, 1, 31 - page},
        {Qt::Key_End, Qt::ControlModifier, 1, 59},
        {Qt::Key_Down, {}, 1, 59},
        {Qt::Key_PageDown, {}, 1, 59},
        {Qt::Key_PageUp, {}, 2, 59 - 2 * page},
        {Qt::Key_Home, Qt::ControlModifier, 1, 0},
        {Qt::Key_PageUp, {}, 1, 0},
        {Qt::Key_PageDown, {}, 3, 3 * page},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QTest::toString(QKeySequence(step.key | step.modifiers).toString()));
        for (int i = 0; i < step.times; ++i)
            QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        const forms::Control& value = fieldRows.valueControl(step.row);
        ASSERT_EQ(QApplication::focusWidget(), value.widget())
            << "row " << step.row << ", not " << window.editor().navigator().currentRow();
        EXPECT_EQ(window.editor().navigator().currentRow(), step.row);
        EXPECT_TRUE(inView(window, value));
        EXPECT_EQ(selectedText(value), fieldRows.value(step.row)) << "the whole value is selected";
    }
    EXPECT_FALSE(window.editor().document().isChanged());
    EXPECT_EQ(window.editor().history().count(), 0);
    ASSERT_TRUE(window.editor().document().saveUnitFile());
    EXPECT_EQ(w.work.read("unit.fbi"), file) << "the saved bytes are the file's own";
}

// Keys that are not typing never change a choice row's value: on a closed box neither the arrow and page keys
// with Alt, Shift or Ctrl step through its list, and Alt+Up closes an open list without taking an entry.
TEST(RowNavigation, NoKeyButTypingChangesAChoiceRowsValue) {
    EditorWindow w;
    EditorHost& window = *w;
    const QByteArray file = unitFile({"Name=Tank", "Weapon1=CORE_LASER", "Side=ARM"});
    ASSERT_TRUE(w.open("unit.fbi", file));
    w.activate();
    editor::FieldRows& fieldRows = window.editor().rows();
    ASSERT_EQ(fieldRows.record(1).choiceBox, 0);
    forms::Control& box = fieldRows.valueControl(1);
    const QString before = fieldRows.value(1);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_Up, Qt::AltModifier},         {Qt::Key_PageUp, Qt::AltModifier},
        {Qt::Key_PageDown, Qt::AltModifier},   {Qt::Key_Up, Qt::ShiftModifier},
        {Qt::Key_Down, Qt::ShiftModifier},     {Qt::Key_PageDown, Qt::ShiftModifier},
        {Qt::Key_Up, Qt::ControlModifier},     {Qt::Key_Down, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier}, {Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(QTest::toString(QKeySequence(key.key | key.modifiers).toString()));
        box.setFocus();
        QTest::keyClick(box.widget(), key.key, key.modifiers);
        EXPECT_EQ(fieldRows.value(1), before);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no list opened";
    }

    // Inside the open list, Alt+Up closes it: the entry the arrows went to is not taken.
    box.setFocus();
    QTest::keyClick(box.widget(), Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr) << "Alt+Down opens the list";
    QWidget* target = list->focusWidget() != nullptr ? list->focusWidget() : list;
    QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+Up closed the list";
    EXPECT_EQ(fieldRows.value(1), before);

    EXPECT_FALSE(window.editor().document().isChanged());
    EXPECT_EQ(window.editor().history().count(), 0);
    ASSERT_TRUE(window.editor().document().saveUnitFile());
    EXPECT_EQ(w.work.read("unit.fbi"), file);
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
