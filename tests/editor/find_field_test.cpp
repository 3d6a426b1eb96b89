// Finding a field by its name: the search over the rows, the find box, and Find Next and Find Previous.
#include "editor/field_search.h"
#include "editor_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using editor::SearchDirection;

TEST(FindField, ExactNameFirstThenPartWrappingRound) {
    MainEditorWindow w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"UnitName=a", " Name\t=b", "ObjectName=c", "Side=d", "NAMEX=e",
                                             "\xC3\x89nergie=f", "Armor\xC2\xA0=g"})));
    struct Case {
        const char* text;
        int from;
        SearchDirection direction;
        bool exactFirst;
        int found;
    };
    const Case cases[] = {
        {"name", -1, SearchDirection::Forward, true, 1},      // the exact name (blanks aside) before UnitName
        {" name\t", -1, SearchDirection::Forward, true, 1},   // blanks typed around it are no part of it
        {"NAME", 1, SearchDirection::Forward, true, 1},       // round the end back to the exact one
        {"objectname", 3, SearchDirection::Forward, true, 2}, // wraps from the last rows to the top
        {"nam", 1, SearchDirection::Forward, true, 2},        // no exact name: the next that holds it
        {"name", 1, SearchDirection::Forward, false, 2},      // without exactFirst: simply the next
        {"name", 0, SearchDirection::Backward, false, 4},     // backward round the top to the bottom
        {"name", -1, SearchDirection::Backward, false, 4},    // backward with no row yet: from the last
        {"side", 3, SearchDirection::Forward, false, 3},      // the only one is the row it starts from
        {"\xC9NERGIE", 0, SearchDirection::Forward, true, 5}, // an accented capital, paired by the code page
        // A no-break space is part of a name, not a blank around it: no exact name, only a name holding it.
        {"armor", 0, SearchDirection::Forward, true, 6},
        {"armor ", 0, SearchDirection::Forward, true, -1},
        {"", 0, SearchDirection::Forward, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        EXPECT_EQ(editor::findFieldRow(w->editor().rows(), QString::fromLatin1(c.text), c.from, c.direction,
                                       c.exactFirst),
                  c.found);
    }
}

struct FindFixture : ::testing::Test {
    MainEditorWindow w;
    shell::MainWindow& window = *w;

    void SetUp() override {
        QStringList rows = plainRows(200);
        rows[150] = "Armor=500";
        rows[170] = "ArmorType=heavy";
        rows[180] = "Weapon1=LASER";
        ASSERT_TRUE(w.open("unit.fbi", unitFile(rows)));
        w.activate();
    }

    // Ctrl+F, the text typed into the find box, then Return.
    editor::FindBox& find(const QString& text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        editor::FindBox* box = window.editor().findBox();
        EXPECT_NE(box, nullptr);
        QApplication::setActiveWindow(box);
        EXPECT_EQ(QApplication::focusWidget(), box->textBox().widget()) << "the focus is in the find box";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return *box;
    }
};

TEST_F(FindFixture, ReturnGoesToTheRowWithItsValueSelectedSoTypingReplacesIt) {
    ASSERT_FALSE(inView(window, window.editor().rows().valueBox(150)));
    editor::FindBox& box = find("armor");
    EXPECT_FALSE(box.isLoaded()) << "the box closes";
    EXPECT_EQ(window.editor().navigator().currentRow(), 150);
    EXPECT_TRUE(inView(window, window.editor().rows().valueBox(150)));
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(150).widget());
    EXPECT_EQ(selectedText(), "500");

    QTest::keyClicks(QApplication::focusWidget(), "750");
    EXPECT_EQ(window.editor().rows().value(150), "750");
    EXPECT_TRUE(w.messages().empty());
}

TEST_F(FindFixture, AChoiceRowIsFoundInItsChoiceBox) {
    find("weapon1");
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::focusWidget(), window.editor().rows().valueControl(180).widget());
    EXPECT_EQ(selectedText(), "LASER");
}

TEST_F(FindFixture, NoMatchKeepsTheBoxOpenAndSaysSo) {
    editor::FindBox& box = find("speed");
    EXPECT_TRUE(box.isLoaded());
    EXPECT_TRUE(box.showsNoMatch());
    EXPECT_EQ(box.noMatchLabel().caption(), editor::FindBox::kNoMatch);
    EXPECT_TRUE(w.messages().empty()) << "no message box";
    EXPECT_EQ(QApplication::focusWidget(), box.textBox().widget());

    // Typing again takes the message away; a text that is found then closes the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_FALSE(box.showsNoMatch());
    find("armortype");
    EXPECT_FALSE(box.isLoaded());
    EXPECT_EQ(window.editor().navigator().currentRow(), 170);
}

TEST_F(FindFixture, EscapeClosesTheBoxAndChangesNothing) {
    window.editor().navigator().goToRow(3, false);
    const QStringList before = w.rowTexts();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    editor::FindBox* box = window.editor().findBox();
    ASSERT_NE(box, nullptr);
    QApplication::setActiveWindow(box);
    QTest::keyClicks(QApplication::focusWidget(), "armor");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(box->isLoaded());
    EXPECT_EQ(window.editor().navigator().currentRow(), 3);
    EXPECT_EQ(window.editor().scrollBar().value(), 0);
    EXPECT_EQ(w.rowTexts(), before);
}

TEST_F(FindFixture, F3AndShiftF3GoToTheNextAndPreviousMatchWithoutTheBox) {
    find("armor");
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(window.editor().navigator().currentRow(), 150);
    const struct {
        Qt::KeyboardModifiers modifiers;
        int row;
    } steps[] = {
        {Qt::NoModifier, 170}, {Qt::NoModifier, 150}, {Qt::ShiftModifier, 170}, {Qt::ShiftModifier, 150}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, step.modifiers);
        EXPECT_EQ(window.editor().navigator().currentRow(), step.row);
        EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(step.row).widget());
        EXPECT_TRUE(inView(window, window.editor().rows().valueBox(step.row)));
        EXPECT_EQ(window.editor().findBox(), nullptr) << "F3 does not open the box";
    }
}

TEST_F(FindFixture, F3WithNothingFoundOpensTheBoxSayingSo) {
    find("speed");
    ASSERT_NE(window.editor().findBox(), nullptr);
    window.editor().findBox()->unload();
    QApplication::setActiveWindow(&window);
    window.editor().rows().valueBox(0).setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    ASSERT_NE(window.editor().findBox(), nullptr);
    EXPECT_TRUE(window.editor().findBox()->showsNoMatch());
    EXPECT_EQ(window.editor().findBox()->textBox().text(), "speed");
}

} // namespace
} // namespace nirb::test
