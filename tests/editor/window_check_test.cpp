// The window's problems of a unit are those the command-line check reports for its file: the same rules,
// lines, levels and messages, with the mod's nirb-check.cfg, the engine's tags, ignore comments, the names
// the mod's other folders define and the names and numbers of its other units.
#include "core/check_problem.h"
#include "editor_window.h"
#include "shell/check_command.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace nirb::test {
namespace {

// One finding as both sides tell it: line, rule, level, message.
using Finding = std::tuple<std::size_t, std::string, std::string, std::string>;

std::ostream& operator<<(std::ostream& os, const Finding& finding) {
    return os << std::get<0>(finding) << ": " << std::get<2>(finding) << ": " << std::get<3>(finding) << " ["
              << std::get<1>(finding) << "]";
}

std::string describe(const std::multiset<Finding>& findings) {
    std::ostringstream text;
    for (const Finding& finding : findings)
        text << finding << "\n";
    return text.str();
}

struct WindowCheck : ::testing::Test {
    EditorWindow w;
    QString mod;

    void SetUp() override {
        mod = w.work.file(QStringLiteral("mod"));
        ASSERT_TRUE(copyTree(testData(QStringLiteral("window-check-mod")), mod));
    }
    editor::UnitEditor& editor() { return w.editor(); }

    bool open(const QString& unit) {
        const QString path = mod + QStringLiteral("/units/") + unit;
        return editor().document().loadUnitFile(path, unit);
    }

    // Every problem and note of the open unit, each row's as the window holds them.
    std::multiset<Finding> windowFindings() {
        std::multiset<Finding> found;
        for (int k = 0; k < editor().rows().rowCount(); ++k) {
            for (const core::CheckProblem& problem : editor().problems().findings(k))
                found.emplace(problem.line, problem.rule, std::string(core::levelName(problem.level)),
                              problem.message);
        }
        return found;
    }

    // What `nirb --check --notes` reports for the unit, checking the mod's units from the mod's folder as a
    // mod's CI does.
    std::multiset<Finding> checkFindings(const QString& unit) {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(mod);
        std::ostringstream out, err;
        const int status = shell::runCheckCommand({"--check", "--notes", "--format=json", "--catalog",
                                                   w.work.file("nirb.cfg").toStdString(), "units"},
                                                  {{}, out, err, {}});
        QDir::setCurrent(previous);
        EXPECT_NE(status, 2) << err.str();
        std::multiset<Finding> found;
        const nlohmann::json report = nlohmann::json::parse(out.str());
        for (const nlohmann::json& problem : report.at("problems")) {
            if (problem.at("file") == "units/" + unit.toStdString())
                found.emplace(problem.at("line").get<std::size_t>(), problem.at("rule").get<std::string>(),
                              problem.at("level").get<std::string>(),
                              problem.at("message").get<std::string>());
        }
        return found;
    }

    void expectSameAsCheck(const QString& unit) {
        const std::multiset<Finding> window = windowFindings();
        const std::multiset<Finding> check = checkFindings(unit);
        EXPECT_EQ(window, check) << "window:\n" << describe(window) << "check:\n" << describe(check);
    }

    bool holds(const std::multiset<Finding>& found, std::size_t line, const std::string& rule) {
        return std::any_of(found.begin(), found.end(), [&](const Finding& finding) {
            return std::get<0>(finding) == line && std::get<1>(finding) == rule;
        });
    }

    void setValue(int k, const QString& value) {
        editor().navigator().goToRow(k, true);
        auto* box = qobject_cast<QLineEdit*>(editor().rows().valueBox(k).widget());
        ASSERT_NE(box, nullptr) << "row " << k;
        box->selectAll();
        QTest::keyClicks(box, value);
    }
    int rowNamed(const QString& name) {
        for (int k = 0; k < editor().rows().rowCount(); ++k) {
            if (editor().rows().name(k).compare(name, Qt::CaseInsensitive) == 0)
                return k;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }
};

TEST_F(WindowCheck, EachUnitOfAModShowsWhatTheCheckOfTheModReportsForItsFile) {
    for (const QString unit : {"armtank.fbi", "corgator.fbi"}) {
        SCOPED_TRACE(unit.toStdString());
        ASSERT_TRUE(open(unit));
        expectSameAsCheck(unit);
    }
}

TEST_F(WindowCheck, EveryRuleStandsOnItsLineWithTheModsLevel) {
    ASSERT_TRUE(open(QStringLiteral("corgator.fbi")));
    const std::multiset<Finding> found = windowFindings();
    const struct {
        std::size_t line;
        const char* rule;
        const char* level;
    } cases[] = {
        {3, "duplicate-unit-name", "error"},
        {7, "unknown-corpse", "warning"},
        {8, "unknown-sound-category", "warning"},
        {9, "unknown-movement-class", "warning"},
        {10, "missing-model", "error"}, // raised by the mod's nirb-check.cfg
        {11, "missing-buildpic", "warning"},
        {12, "engine-tag", "note"},
        {12, "wrong-kind", "warning"}, // the engine reads crashDrag as a number
        {14, "unused-ignore", "note"}, // names a rule nothing on its line or the next breaks
        {15, "unknown-field", "warning"},
        {16, "undefined-weapon", "warning"},
        {17, "wrong-kind", "warning"}, // sortbias is declared a number by the mod
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " on line " + std::to_string(c.line));
        const auto at = std::find_if(found.begin(), found.end(), [&](const Finding& finding) {
            return std::get<0>(finding) == c.line && std::get<1>(finding) == c.rule;
        });
        ASSERT_NE(at, found.end()) << describe(found);
        EXPECT_EQ(std::get<2>(*at), c.level);
    }
    // Silenced by their ignore comments: on the line before, and on the line itself.
    EXPECT_FALSE(holds(found, 5, "duplicate-unit-number"));
    EXPECT_FALSE(holds(found, 13, "wrong-kind"));
    EXPECT_EQ(found.size(), std::size(cases)) << describe(found);

    // The duplicate name names the unit that holds it first; its row is marked and counted.
    const int nameRow = rowNamed(QStringLiteral("UnitName"));
    EXPECT_EQ(editor().problems().messages(nameRow),
              QStringList{"UnitName 'armtank' is also the UnitName of units/armtank.fbi (line 3)"});
    EXPECT_TRUE(editor().problems().hasProblem(nameRow));
    // A note is shown on the row after a comment line, but not marked.
    const int afterComment = rowNamed(QStringLiteral("BuildTme"));
    EXPECT_TRUE(
        editor().problems().messages(afterComment).contains("'// nirb: ignore set-twice' silences nothing"));
    EXPECT_EQ(editor().problems().problemCount(), 10u);
}

TEST_F(WindowCheck, TypingFollowsTheModsNamesAndTheIgnoreCommentsAsTheCheckOfTheSavedFileDoes) {
    ASSERT_TRUE(open(QStringLiteral("corgator.fbi")));
    w.activate();
    struct Edit {
        const char* field;
        const char* value;
        std::size_t line;
        const char* rule;
        bool foundAfter;
    };
    const Edit edits[] = {
        {"Corpse", "armtank_dead", 7, "unknown-corpse", false}, // names a feature, in any letter case
        {"UnitName", "GATOR", 3, "duplicate-unit-name", false},
        {"BuildPic", "armtank", 11, "missing-buildpic", false},
        // The comment on the line before silences the number whatever it becomes; set twice names no row.
        {"UnitNumber", "2", 5, "duplicate-unit-number", false},
        // Fixed, the row's ignore comment silences nothing any more.
        {"CanMove", "1", 13, "unused-ignore", true},
        {"ObjectName", "ARMTANK.3do", 10, "missing-model", false},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.field);
        setValue(rowNamed(QString::fromLatin1(edit.field)), QString::fromLatin1(edit.value));
        EXPECT_EQ(holds(windowFindings(), edit.line, edit.rule), edit.foundAfter)
            << describe(windowFindings());
    }
    ASSERT_TRUE(editor().document().saveUnitFile());
    expectSameAsCheck(QStringLiteral("corgator.fbi"));
}

TEST_F(WindowCheck, AFieldAddedAboveTheCommentsKeepsThemOnTheirRows) {
    ASSERT_TRUE(open(QStringLiteral("corgator.fbi")));
    editor().navigator().goToRow(0, false);
    ASSERT_TRUE(editor().addFieldNamed(QStringLiteral("Category")));
    // Every line below moved by one: the findings follow, as a check of the file saved now finds them.
    const std::multiset<Finding> beforeSave = windowFindings();
    EXPECT_TRUE(holds(beforeSave, 15, "unused-ignore")) << describe(beforeSave);
    EXPECT_FALSE(holds(beforeSave, 14, "wrong-kind"));
    ASSERT_TRUE(editor().document().saveUnitFile());
    EXPECT_EQ(beforeSave, windowFindings());
    expectSameAsCheck(QStringLiteral("corgator.fbi"));
}

} // namespace
} // namespace nirb::test
