// Undo and redo over the whole unit: steps per row, choices, the saved point, and a new unit.
#include "editor_window.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

struct UndoFixture : ::testing::Test {
    MainEditorWindow w;
    shell::MainWindow& window = *w;

    void SetUp() override {
        QStringList rows = plainRows(200);
        rows[2] = "ExplodeAs=" + texts(window.editor().catalog().explodeList).at(1);
        ASSERT_TRUE(w.open("unit.fbi", unitFile(rows)));
        w.activate();
    }

    void keyOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
    }
    void undo() { keyOnFocus(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { keyOnFocus(Qt::Key_Y, Qt::ControlModifier); }
    // Types at the end of row k's value, as the user does.
    void typeInRow(int k, const QString& text) {
        window.editor().rows().valueControl(k).setFocus();
        keyOnFocus(Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    QAction& action(const char* name) const {
        auto* found = window.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void expectFocusOnRow(int k) const {
        EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueControl(k).widget())
            << "row " << k;
        EXPECT_TRUE(inView(window, window.editor().rows().valueControl(k))) << "row " << k;
    }
};

TEST_F(UndoFixture, TypingInOneRowIsOneStepUntilTheFocusLeavesIt) {
    typeInRow(0, "abc");
    EXPECT_EQ(window.editor().rows().value(0), "0abc");
    EXPECT_EQ(window.editor().history().count(), 1);
    typeInRow(1, "x");
    typeInRow(0, "d"); // back in row 0: a new step
    EXPECT_EQ(window.editor().history().count(), 3);

    undo();
    EXPECT_EQ(window.editor().rows().value(0), "0abc");
    undo();
    EXPECT_EQ(window.editor().rows().value(1), "1");
    expectFocusOnRow(1);
    undo();
    EXPECT_EQ(window.editor().rows().value(0), "0");
    expectFocusOnRow(0);
    EXPECT_FALSE(action("mnuEditUndo").isEnabled());
    EXPECT_TRUE(action("mnuEditRedo").isEnabled());

    // Ctrl+Y and Ctrl+Shift+Z redo alike.
    redo();
    EXPECT_EQ(window.editor().rows().value(0), "0abc");
    keyOnFocus(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.editor().rows().value(1), "1x");
    expectFocusOnRow(1);
}

TEST_F(UndoFixture, TypingBackToTheOldValueLeavesNoStep) {
    typeInRow(0, "ab");
    keyOnFocus(Qt::Key_Backspace);
    keyOnFocus(Qt::Key_Backspace);
    EXPECT_EQ(window.editor().history().count(), 0);
    EXPECT_FALSE(window.editor().document().isChanged());
    EXPECT_FALSE(action("mnuEditUndo").isEnabled());
}

TEST_F(UndoFixture, EachChoiceIsAStepAndTypingInTheBoxMergesAfterIt) {
    const QStringList explosions = texts(window.editor().catalog().explodeList);
    ASSERT_GE(explosions.size(), 4);
    pressInList(window.editor().rows().valueControl(2), {Qt::Key_Down});
    pressInList(window.editor().rows().valueControl(2), {Qt::Key_Down});
    EXPECT_EQ(window.editor().rows().value(2), explosions.at(3));
    EXPECT_EQ(window.editor().history().count(), 2);
    keyOnFocus(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "zz");
    EXPECT_EQ(window.editor().history().count(), 3);

    undo();
    EXPECT_EQ(window.editor().rows().value(2), explosions.at(3));
    undo();
    EXPECT_EQ(window.editor().rows().value(2), explosions.at(2));
    undo();
    EXPECT_EQ(window.editor().rows().value(2), explosions.at(1));
    expectFocusOnRow(2);
    EXPECT_EQ(static_cast<QComboBox*>(window.editor().rows().valueControl(2).widget())->currentText(),
              explosions.at(1));
}

// Rows out of view have no widget; their steps are undone on the row's own value all the same.
TEST_F(UndoFixture, UndoAndRedoAcrossRowsScrollToTheRowAndFocusIt) {
    typeInRow(190, "far");
    typeInRow(0, "near");
    ASSERT_FALSE(inView(window, window.editor().rows().valueBox(190)));
    QApplication::processEvents(); // the canvas gives back the widgets of rows out of view
    ASSERT_FALSE(window.editor().rows().valueBox(190).hasWidget());

    undo();
    EXPECT_EQ(window.editor().rows().value(0), "0");
    undo();
    EXPECT_EQ(window.editor().rows().value(190), "190");
    expectFocusOnRow(190);
    EXPECT_EQ(window.editor().history().count(), 2);
    EXPECT_FALSE(window.editor().document().isChanged());

    window.editor().rows().valueBox(5).setFocus(); // anywhere else in the window
    redo();
    EXPECT_EQ(window.editor().rows().value(190), "190far");
    expectFocusOnRow(190);
    redo();
    EXPECT_EQ(window.editor().rows().value(0), "0near");
    expectFocusOnRow(0);
}

TEST_F(UndoFixture, UndoingBackToTheSavedPointMakesTheUnitUnchanged) {
    typeInRow(0, "a");
    typeInRow(1, "b");
    ASSERT_TRUE(window.editor().document().isChanged());
    keyOnFocus(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(window.editor().document().isChanged());
    typeInRow(3, "c");
    EXPECT_TRUE(window.editor().document().isChanged());

    undo();
    EXPECT_FALSE(window.editor().document().isChanged()) << "back at the saved point";
    undo();
    EXPECT_TRUE(window.editor().document().isChanged()) << "before the saved point";
    redo();
    EXPECT_FALSE(window.editor().document().isChanged());

    // The question about unsaved edits is not asked at the saved point.
    window.editor().newLand();
    EXPECT_TRUE(w.fakes.messages.questions.empty());
    EXPECT_EQ(window.editor().document().location().title(), "land unit.fbi");
}

TEST_F(UndoFixture, ANewUnitStartsWithNoHistory) {
    typeInRow(0, "a");
    ASSERT_TRUE(action("mnuEditUndo").isEnabled());
    window.editor().document().markUnchanged(); // no question about saving
    ASSERT_TRUE(w.open("other.fbi", unitFile({"Name=Tank", "Side=ARM"})));
    EXPECT_EQ(window.editor().history().count(), 0);
    EXPECT_FALSE(action("mnuEditUndo").isEnabled());
    EXPECT_FALSE(action("mnuEditRedo").isEnabled());
    undo();
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Side=ARM"}));
}

// The edit box's own undo never runs: Ctrl+Z is the window's undo, and with nothing to undo it does nothing,
// even where the edit box would have typing of its own to undo.
TEST_F(UndoFixture, TheEditBoxKeepsNoUndoOfItsOwn) {
    typeInRow(0, "abc");
    undo();
    EXPECT_EQ(window.editor().rows().value(0), "0");
    EXPECT_TRUE(window.editor().history().canRedo()) << "the window's undo, not the edit box's";

    typeInRow(1, "ab");
    keyOnFocus(Qt::Key_Backspace);
    keyOnFocus(Qt::Key_Backspace);
    ASSERT_FALSE(window.editor().history().canUndo());
    undo();
    undo();
    EXPECT_EQ(window.editor().rows().value(1), "1");
    EXPECT_FALSE(window.editor().history().canUndo());
}

} // namespace
} // namespace nirb::test
