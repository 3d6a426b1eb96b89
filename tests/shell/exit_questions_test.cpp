// Every way out of the program asks about unsaved edits once, follows the answer, and neither asks about
// nor writes a unit that is being let go. The ways out run inside the application's event loop, as in the
// program: only there does the loop's end close (and ask about) the windows still open.
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_panel.h"
#include "shell_harness.h"

#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace nirb;

namespace {

struct ExitPath {
    const char* name;
    std::function<void(test::ShellHarness&)> run;
};

const ExitPath kExitPaths[] = {
    {"File > Exit", [](test::ShellHarness& shell) { shell.choose("mnuFileExit"); }},
    // What the window system sends for the close box and for Alt+F4: a close of the window that comes
    // from outside the program.
    {"close box, Alt+F4", [](test::ShellHarness& shell) { shell.window->windowHandle()->close(); }},
    {"close by the program", [](test::ShellHarness& shell) { shell.window->close(); }},
};

void runInEventLoop(const std::function<void()>& action) {
    QTimer::singleShot(0, qApp, [&] {
        action();
        QCoreApplication::exit(0); // exit, unlike quit, closes no window
    });
    QCoreApplication::exec();
}

const QString kUnit = QStringLiteral("CORAK.FBI");
const QString kTableUnit = QStringLiteral("mod/units/armtank.fbi");

QByteArray replaced(QByteArray text, const char* before, const char* after) {
    EXPECT_TRUE(text.contains(before));
    return text.replace(before, after);
}

struct Edits {
    const char* name;
    bool unit;
    bool table;
};

TEST(ExitQuestions, EveryWayOutAsksOnceAndWritesWhatTheAnswersSay) {
    const Edits kEdits[] = {
        {"unit edited", true, false}, {"table edited", false, true}, {"both", true, true}};
    const forms::Answer kAnswers[] = {forms::Answer::Yes, forms::Answer::No, forms::Answer::Cancel};
    const char* const kAnswerNames[] = {"Yes", "No", "Cancel"};
    const QString unitQuestion = QStringLiteral("Save changes to ") + kUnit + QStringLiteral("?");
    const QString tableQuestion = QStringLiteral("Save the changes made in the field table?");

    for (const ExitPath& path : kExitPaths) {
        for (const Edits& edits : kEdits) {
            const int questionCount = int(edits.unit) + int(edits.table);
            for (int first = 0; first < 3; ++first) {
                for (int second = 0; second < (questionCount == 2 && first != 2 ? 3 : 1); ++second) {
                    SCOPED_TRACE(::testing::Message()
                                 << path.name << ", " << edits.name << ", " << kAnswerNames[first]
                                 << (questionCount == 2 && first != 2
                                         ? std::string(", ") + kAnswerNames[second]
                                         : std::string()));
                    test::ShellHarness shell;
                    shell.seedShippedData();
                    ASSERT_TRUE(test::copyTree(test::testData(QStringLiteral("table-mod")),
                                               shell.work.file(QStringLiteral("mod"))));
                    shell.work.copyFrom(test::testData(QStringLiteral("tank-crlf.fbi")), kUnit);
                    const QByteArray unitBefore = shell.work.read(kUnit);
                    const QByteArray tableUnitBefore = shell.work.read(kTableUnit);
                    shell::MainWindow& window = shell.openActive();
                    window.editor().openFile(shell.work.file(kUnit));
                    const int rowsBefore = window.editor().rows().rowCount();
                    if (edits.unit) {
                        test::ShellHarness::typeInto(
                            window.editor().rows().valueBox(shell.rowOf(QStringLiteral("MaxDamage"))),
                            QStringLiteral("9"));
                        ASSERT_TRUE(window.editor().document().isChanged());
                    }
                    if (edits.table) {
                        window.mod().openFolder(shell.work.file(QStringLiteral("mod")));
                        ASSERT_TRUE(QTest::qWaitFor(
                            [&] {
                                return !window.mod().panel()->isReading() && window.mod().panel()->units();
                            },
                            10000));
                        shell.choose("mnuViewFieldTable");
                        mod::FieldTable* table = window.mod().fieldTable();
                        ASSERT_NE(table, nullptr);
                        ASSERT_TRUE(table->addColumn(QStringLiteral("BuildTime")));
                        table->view()->selectColumn(table->model()->columnCount() - 1);
                        table->setSelectedCells(QStringLiteral("777"));
                        ASSERT_TRUE(table->hasUnsavedChanges());
                        test::activate(window);
                    }
                    const forms::Answer answers[] = {kAnswers[first], kAnswers[second]};
                    shell.fakes.messages.answers.assign(answers, answers + questionCount);

                    runInEventLoop([&] { path.run(shell); });

                    // The questions asked: the unit's, then the table's unless the first was cancelled.
                    std::vector<QString> expectedQuestions;
                    if (edits.unit)
                        expectedQuestions.push_back(unitQuestion);
                    if (edits.table && !(edits.unit && answers[0] == forms::Answer::Cancel))
                        expectedQuestions.push_back(tableQuestion);
                    EXPECT_EQ(shell.fakes.messages.questions, expectedQuestions);
                    EXPECT_EQ(shell.fakes.messages.questions.size(), shell.fakes.messages.shown.size())
                        << "no other message";

                    const forms::Answer unitAnswer = edits.unit ? answers[0] : forms::Answer::No;
                    const forms::Answer tableAnswer =
                        !edits.table ? forms::Answer::No
                        : edits.unit
                            ? (answers[0] == forms::Answer::Cancel ? forms::Answer::Cancel : answers[1])
                            : answers[0];
                    const bool cancelled =
                        unitAnswer == forms::Answer::Cancel || tableAnswer == forms::Answer::Cancel;
                    EXPECT_EQ(shell.work.read(kUnit),
                              unitAnswer == forms::Answer::Yes
                                  ? replaced(unitBefore, "MaxDamage=2650;", "MaxDamage=26509;")
                                  : unitBefore);
                    EXPECT_EQ(shell.work.read(kTableUnit),
                              tableAnswer == forms::Answer::Yes
                                  ? replaced(tableUnitBefore, "BuildTime=100;", "BuildTime=777;")
                                  : tableUnitBefore);
                    EXPECT_EQ(window.isLoaded(), cancelled);
                    EXPECT_EQ(window.isVisible(), cancelled) << "a running program keeps its window";
                    if (cancelled) {
                        EXPECT_EQ(window.editor().rows().rowCount(), rowsBefore) << "the unit stays whole";
                        EXPECT_EQ(window.editor().document().isChanged(),
                                  unitAnswer != forms::Answer::Yes && edits.unit);
                    }
                }
            }
        }
    }
}

} // namespace
