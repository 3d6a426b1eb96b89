#include "editor_window.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace nirb::test {
namespace {

const QByteArray kTheirs = unitFile({"Name=Theirs"}); // another unit, already on disk

QString replaceQuestion(const QString& name) {
    return name + " already exists. Do you want to replace it?";
}

// A save may replace, without asking, only the unit's own file; any other existing file only after Yes.
TEST(SaveReplace, AnotherExistingFileIsReplacedOnlyAfterYes) {
    struct Case {
        const char* what;
        std::function<void(EditorWindow&)> make; // builds the unit, in the working folder
        std::function<void(EditorWindow&)> save; // the command that saves it
        QString target;                          // the existing file the save would replace
        QString pathBefore;                      // the path the unit goes by before the save
    };
    const auto openTank = [](EditorWindow& w) { ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank"}))); };
    const auto saveAs = [](const QString& name) {
        return [name](EditorWindow& w) {
            w.fakes.filePicker.choices.push_back(w.work.file(name));
            w->editor().saveAs();
        };
    };
    const auto save = [](EditorWindow& w) { w->editor().save(); };
    const Case cases[] = {
        {"Save As a typed name whose save name exists", openTank, saveAs("other"), "other.fbi", "tank.fbi"},
        {"Save As an existing .txt whose save name exists", openTank, saveAs("other.txt"), "other.fbi",
         "tank.fbi"},
        {"New Land over an existing land unit.fbi", [](EditorWindow& w) { w->editor().newLand(); }, save,
         "land unit.fbi", "land unit.cfg"},
        {"New Advanced over an existing MyAdvUnit.fbi", [](EditorWindow& w) { w->editor().newAdvanced(); },
         save, "MyAdvUnit.fbi", "MyAdvUnit.fbi"},
    };
    for (const forms::Answer answer : {forms::Answer::No, forms::Answer::Yes}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (answer == forms::Answer::Yes ? ", Yes" : ", No"));
            EditorWindow w;
            w.work.write(c.target, kTheirs);
            w.work.write("other.txt", "a text of the user's");
            c.make(w);
            const QString pathBefore = w->editor().document().location().path();
            EXPECT_TRUE(pathBefore == c.pathBefore || pathBefore == w.work.file(c.pathBefore))
                << pathBefore.toStdString();
            w.fakes.messages.answers.push_back(answer);
            c.save(w);
            EXPECT_EQ(w.fakes.messages.questions, std::vector<QString>{replaceQuestion(c.target)});
            EXPECT_EQ(w.work.read("other.txt"), "a text of the user's") << "the file chosen is left alone";
            if (answer == forms::Answer::No) {
                EXPECT_EQ(w.work.read(c.target), kTheirs);
                EXPECT_EQ(w->editor().document().location().path(), pathBefore);
                continue;
            }
            EXPECT_EQ(w.work.read(c.target), unitFile(w.rowTexts()));
            EXPECT_EQ(QFileInfo(w->editor().document().location().path()).fileName(), c.target);

            // The file is the unit's own now: the next save asks nothing.
            w->editor().rows().valueBox(0).setText("Again");
            w->editor().save();
            EXPECT_EQ(w.fakes.messages.questions.size(), 1u);
            EXPECT_EQ(w.work.read(c.target), unitFile(w.rowTexts()));
        }
    }
}

TEST(SaveReplace, TheUnitsOwnFileIsSavedInPlaceWithoutAQuestion) {
    for (const QString name : {"tank.fbi", "ARMTANK.FBI", "tank.Fbi"}) {
        SCOPED_TRACE(name.toStdString());
        EditorWindow w;
        ASSERT_TRUE(w.open(name, unitFile({"Name=Tank"})));
        w->editor().rows().valueBox(0).setText("Truck");
        w->editor().save();
        EXPECT_EQ(w.work.read(name), unitFile({"Name=Truck"}));
        EXPECT_EQ(w->editor().document().location().path(), w.work.file(name));
        EXPECT_EQ(w->caption(), "NIRB (Unit Field Editor)     " + name);

        // Save As the very file it was read from: the file dialog's own question is the only one.
        w.fakes.filePicker.choices.push_back(w.work.file(name));
        w->editor().saveAs();
        EXPECT_TRUE(w.fakes.messages.questions.empty());
        EXPECT_EQ(filesIn(w.work.path()).filter(".fbi", Qt::CaseInsensitive), QStringList{name})
            << "no second file beside it";
    }
}

TEST(SaveReplace, ASaveAsThatWritesNothingLeavesThePathTheUnitGoesBy) {
    struct Case {
        const char* what;
        QString chosen; // "" for Cancel
        std::optional<forms::Answer> answer;
        int messages; // the failure's message or the question
    };
    const Case cases[] = {
        {"Cancel", "", std::nullopt, 0},
        {"No to replacing another unit", "other", forms::Answer::No, 1},
        {"a folder that is not there", "missing/tank.fbi", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank"})));
        w->editor().rows().valueBox(0).setText("Truck");
        w->editor().document().markChanged();
        w.work.write("other.fbi", kTheirs);
        w.fakes.filePicker.choices.push_back(c.chosen.isEmpty() ? QString() : w.work.file(c.chosen));
        if (c.answer)
            w.fakes.messages.answers.push_back(*c.answer);
        w->editor().saveAs();
        EXPECT_EQ(w->editor().document().location().path(), w.work.file("tank.fbi"));
        EXPECT_EQ(int(w.messages().size()), c.messages);
        EXPECT_TRUE(w->editor().document().isChanged());
        EXPECT_EQ(w.work.read("other.fbi"), kTheirs);
        EXPECT_EQ(w.work.read("tank.fbi"), unitFile({"Name=Tank"}));
    }
}

TEST(SaveReplace, SaveAsBeforeAnyUnitDoesNothing) {
    EditorWindow w;
    w.fakes.filePicker.choices.push_back(w.work.file("typed"));
    const QStringList before = filesIn(w.work.path());
    w->editor().saveAs();
    EXPECT_TRUE(w.fakes.filePicker.requests.empty()) << "no dialog";
    EXPECT_EQ(filesIn(w.work.path()), before);
    EXPECT_TRUE(w.messages().empty());
    EXPECT_EQ(w->editor().document().location().path(), "");
}

TEST(SaveReplace, TheUnsavedEditsQuestionNamesTheFileYesWouldWrite) {
    EditorWindow w;
    ASSERT_TRUE(w.open("armjool.fbi", unitFile({"Name=Jool"})));
    w.fakes.filePicker.choices.push_back(w.work.file("core_jools"));
    w->editor().saveAs();
    ASSERT_EQ(w.work.read("core_jools.fbi"), unitFile({"Name=Jool"}));
    w->editor().rows().valueBox(0).setText("Jools");
    w->editor().document().markChanged();
    w.fakes.messages.answers.push_back(forms::Answer::Cancel);
    w->editor().newLand();
    EXPECT_EQ(w.fakes.messages.questions, std::vector<QString>{"Save changes to core_jools.fbi?"});
    EXPECT_EQ(w->caption(), "NIRB (Unit Field Editor)     core_jools.fbi *")
        << "the caption names the file Save writes, and stays as it was";

    // After New Land, the question names the file Save would write.
    w.fakes.messages.answers.push_back(forms::Answer::No);
    w->editor().newLand();
    w->editor().document().markChanged();
    w.fakes.messages.answers.push_back(forms::Answer::Cancel);
    w->editor().newSea();
    EXPECT_EQ(w.fakes.messages.questions.back(), "Save changes to land unit.fbi?");
}

} // namespace
} // namespace nirb::test
