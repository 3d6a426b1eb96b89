// The unit's file changed on disk while it is open: read again when nothing is unsaved, asked about when
// something is, and never written over unasked.
#include "editor_window.h"

#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

const QString kChanged =
    "unit.fbi has changed on disk while it has unsaved edits.\r\nKeep your edits, read the "
    "file again and lose them, or merge your edits into the file as it is now?";
const QString kReplace = "unit.fbi has changed on disk since it was read. Replace it with this unit?";

struct DiskFixture : ::testing::Test {
    EditorWindow w;
    editor::UnitEditor& editor = w->editor();
    const QByteArray file = unitFile(plainRows(300));
    QByteArray outside = unitFile(plainRows(300).replaceInStrings("=", "=9"));

    void SetUp() override { ASSERT_TRUE(w.open("unit.fbi", file)); }
    // Another program writes the file as editors do: a new file renamed over the old one.
    void writeOutside(const QByteArray& bytes) {
        QSaveFile save(w.work.file("unit.fbi"));
        ASSERT_TRUE(save.open(QIODevice::WriteOnly));
        save.write(bytes);
        ASSERT_TRUE(save.commit());
    }
    void edit(int k) {
        const QString before = editor.rows().value(k);
        editor.rows().setValue(k, before + "x");
        editor.history().record({k, before, forms::EditKind::Typed});
    }
};

TEST_F(DiskFixture, WithoutEditsTheFileIsReadAgainByItselfKeepingTheFocusedRowAndTheScroll) {
    editor.navigator().goToRow(250, false);
    const int scroll = editor.layout().scrollValue();
    ASSERT_GT(scroll, 0);
    writeOutside(outside);
    // The watch reports the rename over the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.rows().value(0) == "90"; }, 5000));
    EXPECT_EQ(editor.rows().value(250), "9250");
    EXPECT_EQ(editor.navigator().currentRow(), 250);
    EXPECT_EQ(editor.layout().scrollValue(), scroll);
    EXPECT_TRUE(w.messages().empty());
    EXPECT_FALSE(editor.document().isChanged());

    // The watch goes on after the rename: a second change is read too.
    writeOutside(file);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.rows().value(0) == "0"; }, 5000));
}

// Lines added or taken away above the focused field move it to another row: the focus goes with the field
// (by its name and which row of that name it is), and the rows around it stay where they were on screen.
TEST_F(DiskFixture, ReadAgainTheFocusStaysOnItsFieldWhereverItMoved) {
    QStringList twoAbove = plainRows(300);
    twoAbove.insert(10, "Added1=1");
    twoAbove.insert(11, "Added2=2");
    QStringList twoGone = plainRows(300);
    twoGone.removeAt(20);
    twoGone.removeAt(20);
    QStringList twice = plainRows(300); // the focused field's name on another row, after it
    twice.append("Field250=again");
    const struct {
        const char* what;
        QStringList rows;
        int row; // where Field250 stands then
    } cases[] = {
        {"two lines above", twoAbove, 252}, {"two lines gone", twoGone, 248}, {"its name again", twice, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(w.open("unit.fbi", file));
        editor.navigator().goToRow(250, false);
        ASSERT_GT(editor.layout().scrollValue(), 0);
        const float onScreen = editor.rows().valueBox(250).top() + editor.layout().canvasTop();
        writeOutside(unitFile(c.rows));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.rows().rowCount() == int(c.rows.size()); }, 5000));
        EXPECT_EQ(editor.navigator().currentRow(), c.row);
        EXPECT_EQ(editor.rows().label(c.row).caption(), "Field250");
        EXPECT_NEAR(editor.rows().valueBox(c.row).top() + editor.layout().canvasTop(), onScreen,
                    editor.layout().scrollScale())
            << "as far from the top of the view as it was";
        EXPECT_TRUE(w.messages().empty());
    }
}

TEST_F(DiskFixture, WithEditsTheUserIsAskedAndNoKeepsTheEditsAndSaveAsksAgain) {
    edit(3);
    writeOutside(outside);
    editor.checkDisk();
    ASSERT_EQ(w.fakes.messages.questions, std::vector<QString>{kChanged});
    EXPECT_EQ(editor.rows().value(3), "3x") << "keeping them, the default, keeps the edits";
    editor.checkDisk();
    EXPECT_EQ(w.fakes.messages.questions.size(), 1u) << "not asked again about the same change";

    // Save asks before writing over the change; No writes nothing.
    EXPECT_FALSE(editor.document().saveUnitFile());
    EXPECT_EQ(w.fakes.messages.questions.back(), kReplace);
    EXPECT_EQ(w.work.read("unit.fbi"), outside);
    EXPECT_TRUE(editor.document().isChanged());

    w.fakes.messages.answers.push_back(forms::Answer::Yes);
    EXPECT_TRUE(editor.document().saveUnitFile());
    EXPECT_EQ(w.work.read("unit.fbi"), unitFile(w.rowTexts()));
    EXPECT_EQ(w.rowTexts()[3], "Field3=3x");
    const std::size_t asked = w.fakes.messages.questions.size();
    editor.checkDisk();
    EXPECT_TRUE(editor.document().saveUnitFile()) << "its own save is no change from outside";
    EXPECT_EQ(w.fakes.messages.questions.size(), asked);
}

TEST_F(DiskFixture, ReadAgainReadsTheFileAgain) {
    edit(3);
    writeOutside(outside);
    w.fakes.messages.choices.push_back("Read Again");
    editor.checkDisk();
    EXPECT_EQ(editor.rows().value(3), "93");
    EXPECT_FALSE(editor.document().isChanged());
    EXPECT_FALSE(editor.canUndo());
}

// A deleted file is said at once, once; the unit stays open and counts as unsaved, and Save writes the file
// again, with the permissions it had, whether the unit had edits or not.
TEST_F(DiskFixture, ADeletedFileIsSaidAtOnceAndWrittenAgainWithItsPermissions) {
    const QFileDevice::Permissions groupWritable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "unedited");
        w.fakes.messages.shown.clear();
        ASSERT_TRUE(w.open("unit.fbi", file));
        ASSERT_TRUE(QFile::setPermissions(w.work.file("unit.fbi"), groupWritable));
        ASSERT_TRUE(w.open("unit.fbi", file)); // the permissions as read
        if (edited)
            edit(3);
        ASSERT_TRUE(QFile::remove(w.work.file("unit.fbi")));
        // The watch reports the deletion by itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.messages().empty(); }, 5000));
        ASSERT_EQ(w.messages().size(), 1u);
        EXPECT_EQ(w.messages()[0].text,
                  "unit.fbi was deleted on disk. The unit stays open; Save writes the file again.");
        EXPECT_TRUE(w.fakes.messages.questions.empty());
        EXPECT_TRUE(editor.document().isChanged());
        EXPECT_TRUE(w->caption().endsWith(" *"));
        EXPECT_EQ(editor.rows().rowCount(), 300);
        editor.checkDisk();
        EXPECT_EQ(w.messages().size(), 1u) << "said once";

        EXPECT_TRUE(editor.document().saveUnitFile());
        EXPECT_TRUE(w.fakes.messages.questions.empty());
        EXPECT_EQ(w.work.read("unit.fbi"), unitFile(w.rowTexts()));
        EXPECT_EQ(QFile::permissions(w.work.file("unit.fbi")), groupWritable);
        EXPECT_FALSE(editor.document().isChanged());
    }
}

// A file replaced keeps its permissions: those it has, not those of a new file.
TEST_F(DiskFixture, ASavedFileKeepsItsPermissions) {
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(w.work.file("unit.fbi"), ownerOnly));
    edit(3);
    EXPECT_TRUE(editor.document().saveUnitFile());
    EXPECT_EQ(QFile::permissions(w.work.file("unit.fbi")), ownerOnly);
}

TEST_F(DiskFixture, AChangeOfTheSameSizeIsSeenByItsBytes) {
    QByteArray same = file;
    same.replace("Field7=7;", "Field7=8;");
    ASSERT_EQ(same.size(), file.size());
    edit(3);
    w.work.write("unit.fbi", same);
    EXPECT_FALSE(editor.document().saveUnitFile());
    EXPECT_EQ(w.fakes.messages.questions, std::vector<QString>{kReplace});
    EXPECT_EQ(w.work.read("unit.fbi"), same);
}

} // namespace
} // namespace nirb::test
