// The open unit's problems in the window: which rows are marked, their tooltips, the count in the caption,
// going from problem to problem, and checking again as the unit is edited.
#include "editor/unit_problems.h"
#include "editor_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nirb::test {
namespace {

// Rows 2, 4 and 6 have a problem each; row 5 only a note.
const QStringList kRows = {
    "Name=Tank",     // 0
    "BuildTime=100", // 1
    "CanMove=1.1",   // 2: a switch
    "FootprintX=3",  // 3
    "BuildTme=5",    // 4: a likely misspelling
    "sortbias=0",    // 5: a note, far from every catalog name
    "BuildTime=120", // 6: set twice
};

struct Problems : ::testing::Test {
    MainEditorWindow w;
    shell::MainWindow& window = *w;
    void SetUp() override { ASSERT_TRUE(w.open("armtank.fbi", unitFile(kRows))); }
    editor::UnitProblems& problems() { return window.editor().problems(); }
    std::vector<int> markedRows() {
        std::vector<int> rows;
        for (int k = 0; k < window.editor().rows().rowCount(); ++k) {
            if (problems().hasProblem(k))
                rows.push_back(k);
        }
        return rows;
    }
    // The rows that show the problem mark beside their label.
    std::vector<int> problemMarks() {
        std::vector<int> rows;
        for (int k = 0; k < window.editor().rows().rowCount(); ++k) {
            if (window.editor().marks().hasMark(k, editor::RowMark::Problem))
                rows.push_back(k);
        }
        return rows;
    }
    QString toolTip(int k) { return window.editor().rows().valueBox(k).toolTip(); }
    QString catalogToolTip(const QString& field) {
        return QString::fromStdU16String(
            window.editor().catalog().fieldTips[std::size_t(catalogIndex(window.editor().catalog(), field))]);
    }
    QString caption() { return window.windowTitle(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST_F(Problems, RowsWithAProblemAreMarkedTheirTooltipsBeginWithItAndTheCaptionCountsThem) {
    EXPECT_EQ(markedRows(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(problemMarks(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(caption(), editor::kMainCaption + "     armtank.fbi  (3 problems)");

    EXPECT_EQ(toolTip(2), "'CanMove' is a switch (0 or 1), not '1.1'\n" + catalogToolTip("CanMove"));
    EXPECT_EQ(toolTip(4), "Unknown field 'BuildTme'; did you mean 'BuildTime'?");
    EXPECT_EQ(toolTip(6),
              "'BuildTime' is set twice in [UNITINFO] (lines 4 and 9)\n" + catalogToolTip("BuildTime"));
    EXPECT_EQ(problems().messages(6), QStringList{"'BuildTime' is set twice in [UNITINFO] (lines 4 and 9)"});
    // A note is said in the tooltip, but the row is not marked.
    EXPECT_EQ(toolTip(5), "'sortbias' is not in the field catalog");
    EXPECT_FALSE(problems().hasProblem(5));
    EXPECT_EQ(toolTip(1), catalogToolTip("BuildTime")) << "a row without a problem keeps its own tooltip";
}

TEST_F(Problems, TypingAFixClearsTheRowAndUndoBringsTheProblemBack) {
    w.activate();
    window.editor().navigator().goToRow(2, true);
    press(Qt::Key_1); // replaces the selected "1.1"
    ASSERT_EQ(window.editor().rows().value(2), "1");
    EXPECT_FALSE(problems().hasProblem(2));
    EXPECT_EQ(toolTip(2), catalogToolTip("CanMove") + "\nSaved value: 1.1");
    EXPECT_EQ(problemMarks(), (std::vector<int>{4, 6}));
    EXPECT_EQ(caption(), editor::kMainCaption + "     armtank.fbi *  (2 problems)");

    window.editor().undo();
    EXPECT_EQ(window.editor().rows().value(2), "1.1");
    EXPECT_TRUE(problems().hasProblem(2));
    EXPECT_EQ(caption(), editor::kMainCaption + "     armtank.fbi  (3 problems)");
    EXPECT_EQ(problemMarks(), (std::vector<int>{2, 4, 6}));
    window.editor().redo();
    EXPECT_FALSE(problems().hasProblem(2));
    EXPECT_EQ(problemMarks(), (std::vector<int>{4, 6}));
}

TEST_F(Problems, RevertingToTheSavedValueBringsItsProblemBack) {
    w.activate();
    window.editor().navigator().goToRow(2, true);
    press(Qt::Key_1);
    ASSERT_FALSE(problems().hasProblem(2));
    window.editor().revertField();
    EXPECT_EQ(window.editor().rows().value(2), "1.1");
    EXPECT_TRUE(problems().hasProblem(2));
    EXPECT_EQ(problemMarks(), (std::vector<int>{2, 4, 6}));
    // Revert is a step of its own, but the rows are the file's again: a save would write nothing new.
    EXPECT_EQ(caption(), editor::kMainCaption + "     armtank.fbi  (3 problems)");
}

TEST_F(Problems, CtrlPeriodAndCtrlCommaGoFromProblemToProblemWrappingRoundAndSelectTheValue) {
    QStringList rows = plainRows(120);
    rows[10] = "CanMove=2";
    rows[60] = "FootprintX=wide";
    rows[110] = "Side=ARM";
    rows[115] = "Side=CORE";
    ASSERT_TRUE(w.open("long.fbi", unitFile(rows)));
    w.activate();
    window.editor().rows().valueBox(30).setFocus();
    struct Step {
        Qt::Key key;
        int row;
        const char* value;
    };
    const Step steps[] = {
        {Qt::Key_Period, 60, "wide"}, {Qt::Key_Period, 115, "CORE"}, {Qt::Key_Period, 10, "2"},
        {Qt::Key_Comma, 115, "CORE"}, {Qt::Key_Comma, 60, "wide"},   {Qt::Key_Comma, 10, "2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        press(step.key, Qt::ControlModifier);
        EXPECT_EQ(window.editor().navigator().currentRow(), step.row);
        EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(step.row).widget());
        EXPECT_TRUE(inView(window, window.editor().rows().valueBox(step.row)));
        EXPECT_EQ(selectedText(), step.value);
    }
    EXPECT_TRUE(w.messages().empty());
}

TEST_F(Problems, WithoutProblemsTheCommandsAreGreyedOutAndTheirKeysDoNothing) {
    ASSERT_TRUE(w.open("clean.fbi", unitFile({"Name=Tank", "BuildTime=100"})));
    EXPECT_EQ(caption(), editor::kMainCaption + "     clean.fbi");
    const auto* next = window.findChild<QAction*>("mnuEditNextProblem");
    const auto* previous = window.findChild<QAction*>("mnuEditPreviousProblem");
    ASSERT_TRUE(next != nullptr && previous != nullptr);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    w.activate();
    window.editor().rows().valueBox(1).setFocus();
    press(Qt::Key_Period, Qt::ControlModifier);
    press(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.editor().rows().valueBox(1).widget());
    EXPECT_EQ(window.editor().rows().valueBox(1).text(), QStringLiteral("100"));
    EXPECT_TRUE(w.messages().empty());

    ASSERT_TRUE(w.open("armtank.fbi", unitFile(kRows)));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
}

TEST_F(Problems, TheFilesOwnProblemStandsOnTheFirstRow) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[UNIT]\r\n{\r\nName=Tank;\r\n}\r\n", "The file has no [UNITINFO] header"},
        {"[UNITINFO]\r\n{\r\nName=Tank;\r\n", "The braces { } of the file do not pair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(w.open("broken.fbi", c.text));
        EXPECT_EQ(markedRows(), std::vector<int>{0});
        EXPECT_TRUE(toolTip(0).startsWith(QLatin1String(c.message) + "\n")) << toolTip(0).toStdString();
        EXPECT_EQ(caption(), editor::kMainCaption + "     broken.fbi  (1 problem)");
    }

    // With no row to stand on, the problem is counted, and the next-problem key says it.
    ASSERT_TRUE(w.open("empty.fbi", "nothing here\r\n"));
    ASSERT_EQ(window.editor().rows().rowCount(), 0);
    EXPECT_EQ(caption(), editor::kMainCaption + "     empty.fbi  (1 problem)");
    window.editor().nextProblem();
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages().front().text, "The file holds no field");
}

TEST_F(Problems, SavingChecksAgainWithTheLinesTheSaveGaveTheRows) {
    // Comments keep the file's own text on save, so the lines stay: the check after the save agrees.
    ASSERT_TRUE(
        w.open("commented.fbi", "[UNITINFO]\r\n{\r\n// a tank\r\nBuildTime=1;\r\n\r\nBuildTime=2;\r\n}\r\n"));
    EXPECT_EQ(problems().messages(1), QStringList{"'BuildTime' is set twice in [UNITINFO] (lines 4 and 6)"});
    window.editor().save();
    ASSERT_TRUE(w.messages().empty());
    EXPECT_EQ(problems().messages(1), QStringList{"'BuildTime' is set twice in [UNITINFO] (lines 4 and 6)"});
    EXPECT_EQ(caption(), editor::kMainCaption + "     commented.fbi  (1 problem)");
    EXPECT_EQ(toolTip(1),
              "'BuildTime' is set twice in [UNITINFO] (lines 4 and 6)\n" + catalogToolTip("BuildTime"))
        << "the tooltip holds the message once";
}

// The weapons a unit of a mod names are looked up in the mod's weapon files.
TEST(ProblemsOfAModUnit, WeaponsTheModDoesNotDefineAreProblems) {
    MainEditorWindow w;
    const QString mod = w.work.file("mymod");
    ASSERT_TRUE(copyTree(testData("check-mod"), mod));
    ASSERT_TRUE(w->editor().document().loadUnitFile(mod + "/units/armtank.fbi", "armtank.fbi"));
    const int weaponRow = 3;
    ASSERT_EQ(w->editor().rows().label(weaponRow).caption(), "Weapon1");
    EXPECT_EQ(w->editor().problems().messages(weaponRow),
              QStringList{"Weapon 'HEAVY_LASR' is not defined in this mod's weapons"});

    // A weapon the mod defines, in its own letter case, is no problem.
    w->editor().rows().setValue(weaponRow, "heavy_laser");
    w->editor().problems().rowChanged(weaponRow);
    EXPECT_FALSE(w->editor().problems().hasProblem(weaponRow));

    // The same unit outside any mod: its weapons are not checked.
    w.work.copyFrom(mod + "/units/armtank.fbi", "armtank.fbi");
    ASSERT_TRUE(w->editor().document().loadUnitFile(w.work.file("armtank.fbi"), "armtank.fbi"));
    EXPECT_FALSE(w->editor().problems().hasProblem(weaponRow));
}

TEST(ProblemCount, FollowsTheFileNameInTheCaption) {
    const struct {
        std::size_t count;
        const char* caption;
    } cases[] = {
        {0, "NIRB     armtank.fbi"},
        {1, "NIRB     armtank.fbi  (1 problem)"},
        {2, "NIRB     armtank.fbi  (2 problems)"},
        {1485, "NIRB     armtank.fbi  (1,485 problems)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::withProblemCount("NIRB     armtank.fbi", c.count), c.caption);
}

// A row put in or taken away moves the problems of the rows after it with their rows, and the lines the
// messages name; taking a field set twice away leaves it set once.
TEST_F(Problems, AddingAndRemovingFieldsKeepsEachProblemWithItsRow) {
    w.activate();
    window.editor().navigator().goToRow(0, false);
    ASSERT_TRUE(window.editor().addFieldNamed("Weapon1"));
    EXPECT_EQ(problemMarks(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(markedRows(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(problems().messages(7), QStringList{"'BuildTime' is set twice in [UNITINFO] (lines 5 and 10)"});
    EXPECT_EQ(toolTip(3).section('\n', 0, 0), "'CanMove' is a switch (0 or 1), not '1.1'");

    window.editor().navigator().goToRow(7, false);
    window.editor().removeField();
    EXPECT_EQ(problemMarks(), (std::vector<int>{3, 5}));
    EXPECT_EQ(caption(), editor::kMainCaption + "     armtank.fbi *  (2 problems)");
    EXPECT_FALSE(toolTip(2).contains("set twice")) << toolTip(2).toStdString();

    window.editor().undo();
    EXPECT_EQ(problemMarks(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(problems().messages(7), QStringList{"'BuildTime' is set twice in [UNITINFO] (lines 5 and 10)"});
    window.editor().undo();
    EXPECT_EQ(problemMarks(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(problems().messages(6), QStringList{"'BuildTime' is set twice in [UNITINFO] (lines 4 and 9)"});
    EXPECT_EQ(caption(), editor::kMainCaption + "     armtank.fbi  (3 problems)");
}

// A row taken away and put back by undo stands on its own line again, however far below the row above it
// that was.
TEST_F(Problems, ARowPutBackByUndoStandsOnItsOwnLineAgain) {
    ASSERT_TRUE(w.open("gap.fbi", "[UNITINFO]\r\n{\r\n\tBuildTime=1;\r\n// one\r\n// two\r\n"
                                  "\tBuildTime=2;\r\n\tSide=ARM;\r\n}\r\n"));
    const QStringList twice{"'BuildTime' is set twice in [UNITINFO] (lines 3 and 6)"};
    ASSERT_EQ(problems().messages(1), twice);
    window.editor().navigator().goToRow(1, false);
    window.editor().removeField();
    EXPECT_EQ(problemMarks(), std::vector<int>{});
    window.editor().undo();
    EXPECT_EQ(problems().messages(1), twice);
    EXPECT_EQ(problemMarks(), std::vector<int>{1});
}

} // namespace
} // namespace nirb::test

namespace nirb::test {
namespace {

// The window reads the mod's nirb-check.cfg as the command-line check does: the same problems in both.
TEST(ProblemsUnderTheModsRules, AreWhatTheCommandLineShows) {
    MainEditorWindow w;
    w.work.write("nirb-check.cfg", "[rules]\nset-twice = off\n[fields]\nBuildTme = number\n");
    ASSERT_TRUE(w.open("armtank.fbi", unitFile(kRows)));
    editor::UnitProblems& problems = w->editor().problems();
    EXPECT_FALSE(problems.hasProblem(4)) << "a field the mod declared";
    EXPECT_FALSE(problems.hasProblem(6)) << "a rule the mod turned off";
    EXPECT_TRUE(problems.hasProblem(2));
    EXPECT_EQ(problems.problemCount(), 1u);

    // A file the check cannot take is a problem of the unit's file, naming its line.
    w.work.write("nirb-check.cfg", "[rules]\nset-twice = quiet\n");
    ASSERT_TRUE(w.open("armtank.fbi", unitFile(kRows)));
    EXPECT_EQ(problems.problemCount(), 4u);
    ASSERT_FALSE(problems.messages(0).isEmpty());
    EXPECT_EQ(
        problems.messages(0).front(),
        "The mod's nirb-check.cfg cannot be used (line 2): unknown level 'quiet' of 'set-twice'; the levels "
        "are error, warning, note and off");
}

} // namespace
} // namespace nirb::test
