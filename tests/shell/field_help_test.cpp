// F1 on a field row shows the field's help from the catalog; real key events on the focused control.
#include "shell_harness.h"

#include <QComboBox>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// Side has no help; ExplodeAs rows get a choice box; Weapon rows too, with a list of one empty entry.
const QByteArray kCatalog =
    "[UNITINFO]\r\n"
    "UnitName=myunit;Internal name;The unit's internal name.\r\n"
    "Side=ARM;Side;\r\n"
    "ExplodeAs=BIG_UNITEX;Death explosion;What the unit explodes as when destroyed.\r\n"
    "[EXPLODEAS]\r\n"
    "BIG_UNITEX;\r\n"
    "SMALL_UNITEX;\r\n";

const QByteArray kUnit = "[UNITINFO]\r\n"
                         "\t{\r\n"
                         "\tUnitName=scout;\r\n"
                         "\tSide=ARM;\r\n"
                         "\tExplodeAs=SMALL_UNITEX;\r\n"
                         "\tMystery=1;\r\n"
                         "\tWeapon7=GUN;\r\n"
                         "\t}\r\n";

const QString kUnitNameHelp = QStringLiteral("The unit's internal name.");

class FieldHelp : public ::testing::Test {
protected:
    void open(bool withCatalog = true) {
        if (withCatalog)
            shell.work.write(QStringLiteral("nirb.cfg"), kCatalog);
        shell.work.write(QStringLiteral("scout.fbi"), kUnit);
        shell.openActive();
        shell.fakes.filePicker.choices.push_back(shell.work.file(QStringLiteral("scout.fbi")));
        shell.choose("mnuFileOpen");
        ASSERT_EQ(window().editor().rows().rowCount(), 5);
        shell.fakes.messages.shown.clear();
    }
    shell::MainWindow& window() { return *shell.window; }

    // The choice box laid over row k.
    forms::ComboBox& choiceBoxOf(int k) {
        const int box = window().editor().rows().record(k).choiceBox;
        return window().editor().rows().choiceBox(box);
    }

    // Presses key on the control that has the focus, once the focus is on control.
    void press(forms::Control& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        control.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control.widget());
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    std::vector<QString> shownTexts() const {
        std::vector<QString> texts;
        for (const auto& shown : shell.fakes.messages.shown)
            texts.push_back(shown.text);
        return texts;
    }

    test::ShellHarness shell;
};

TEST_F(FieldHelp, F1OnAnEditBoxShowsTheFieldsHelpWithOrWithoutShiftCtrlAlt) {
    open();
    const Qt::KeyboardModifiers modifiers[] = {
        Qt::NoModifier,
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::AltModifier,
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
    };
    for (const Qt::KeyboardModifiers modifier : modifiers) {
        SCOPED_TRACE(int(modifier));
        shell.fakes.messages.shown.clear();
        press(window().editor().rows().valueBox(0), Qt::Key_F1, modifier);
        ASSERT_EQ(shell.fakes.messages.shown.size(), 1u);
        EXPECT_EQ(shell.fakes.messages.shown[0].text, kUnitNameHelp);
        EXPECT_EQ(shell.fakes.messages.shown[0].title, QStringLiteral("Nirb"));
    }
    EXPECT_TRUE(shell.fakes.messages.questions.empty());
}

TEST_F(FieldHelp, F1OnAChoiceBoxShowsTheHelpOfTheRowItCovers) {
    open();
    ASSERT_EQ(window().editor().rows().label(2).caption(), QStringLiteral("ExplodeAs"));
    forms::ComboBox& box = choiceBoxOf(2);
    press(box, Qt::Key_F1);
    EXPECT_EQ(shownTexts(),
              std::vector<QString>{QStringLiteral("What the unit explodes as when destroyed.")});

    // Focus given to the covered edit box goes to the choice box, with the same help.
    shell.fakes.messages.shown.clear();
    window().editor().rows().valueBox(2).setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box.widget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(shownTexts(),
              std::vector<QString>{QStringLiteral("What the unit explodes as when destroyed.")});
}

TEST_F(FieldHelp, F1WhileAChoiceBoxsListIsDroppedDownShowsTheHelpOfItsRow) {
    open();
    forms::ComboBox& box = choiceBoxOf(2);
    box.setFocus();
    auto* combo = qobject_cast<QComboBox*>(box.widget());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr) << "the list is dropped down";
    QTest::keyClick(list->focusWidget() != nullptr ? list->focusWidget() : list, Qt::Key_F1);
    EXPECT_EQ(shownTexts(),
              std::vector<QString>{QStringLiteral("What the unit explodes as when destroyed.")});
    EXPECT_EQ(box.text(), QStringLiteral("SMALL_UNITEX")) << "the value stays";
    combo->hidePopup();
}

TEST_F(FieldHelp, NothingHappensWithoutHelpOrOffTheRows) {
    open();
    struct Case {
        const char* name;
        forms::Control& control;
        Qt::Key key;
    };
    const Case cases[] = {
        {"field without help", window().editor().rows().valueBox(1), Qt::Key_F1},
        {"field not in the catalog", window().editor().rows().valueBox(3), Qt::Key_F1},
        {"choice row not in the catalog", choiceBoxOf(4), Qt::Key_F1},
        {"the canvas", window().editor().rowsCanvas(), Qt::Key_F1},
        {"the scroll bar", window().editor().scrollBar(), Qt::Key_F1},
        {"another key", window().editor().rows().valueBox(0), Qt::Key_F2},
        {"the Help key", window().editor().rows().valueBox(0), Qt::Key_Help},
    };
    ASSERT_EQ(window().editor().rows().record(3).catalogIndex, -1);
    ASSERT_EQ(window().editor().rows().record(4).catalogIndex, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.control, c.key);
        EXPECT_TRUE(shell.fakes.messages.shown.empty());
    }
}

TEST_F(FieldHelp, NothingHappensWhenTheCatalogCouldNotBeRead) {
    open(false);
    ASSERT_FALSE(window().editor().catalog().loaded);
    press(window().editor().rows().valueBox(0), Qt::Key_F1);
    press(window().editor().rows().valueBox(2), Qt::Key_F1);
    EXPECT_TRUE(shell.fakes.messages.shown.empty());
}

// Records the keys a widget itself receives.
class KeySpy : public QObject {
public:
    std::vector<int> keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(FieldHelp, TheFocusedControlStillGetsTheKey) {
    open();
    KeySpy spy;
    window().editor().rows().valueBox(0).widget()->installEventFilter(&spy);
    press(window().editor().rows().valueBox(0), Qt::Key_F1);
    EXPECT_EQ(shell.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(spy.keys, std::vector<int>{Qt::Key_F1});
}

} // namespace
