// A unit with unsaved edits whose file changed on disk: the edits merged into the file as it is now, and the
// watch's reports of one burst of writes taken as one.
#include "editor_window.h"

#include <QSaveFile>

#include <gtest/gtest.h>

#include <chrono>

namespace nirb::test {
namespace {

const QString kChanged =
    "unit.fbi has changed on disk while it has unsaved edits.\r\nKeep your edits, read the "
    "file again and lose them, or merge your edits into the file as it is now?";

// CR LF, a note after a value, a comment line and a sub-section.
const QByteArray kRead = "[UNITINFO]\r\n"
                         "{\r\n"
                         "\tName=Tank; // a note\r\n"
                         "\tMaxDamage=500;\r\n"
                         "\tSpeed=2;\r\n"
                         "\t// tuned for the desert maps\r\n"
                         "\t[customParams]\r\n"
                         "\t{\r\n"
                         "\t\tcost=10;\r\n"
                         "\t}\r\n"
                         "}\r\n";

QByteArray replaced(QByteArray text, const QByteArray& from, const QByteArray& to) {
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    return text.replace(from, to);
}

struct MergeFixture : ::testing::Test {
    EditorWindow w;
    editor::UnitEditor& editor = w->editor();

    void SetUp() override { ASSERT_TRUE(w.open("unit.fbi", kRead)); }
    void writeOutside(const QByteArray& bytes) {
        QSaveFile save(w.work.file("unit.fbi"));
        ASSERT_TRUE(save.open(QIODevice::WriteOnly));
        save.write(bytes);
        ASSERT_TRUE(save.commit());
    }
    int rowNamed(const QString& name) {
        for (int k = 0; k < editor.rows().rowCount(); ++k) {
            if (editor.rows().label(k).caption() == name)
                return k;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return 0;
    }
    // Types value into the row named name, as one step.
    void type(const QString& name, const QString& value) {
        const int k = rowNamed(name);
        const QString before = editor.rows().value(k);
        editor.rows().setValue(k, value);
        editor.history().record({k, before, forms::EditKind::Typed});
        editor.history().endTyping();
    }
    void answerMerge() {
        w.fakes.messages.choices.push_back("Merge");
        editor.checkDisk();
    }
    bool saved() { return editor.document().saveUnitFile(); }
};

TEST_F(MergeFixture, TheQuestionOffersToKeepReadAgainOrMergeKeepingFirst) {
    type("MaxDamage", "640");
    writeOutside(replaced(kRead, "Speed=2;", "Speed=3;"));
    editor.checkDisk();
    ASSERT_EQ(w.fakes.messages.questions, std::vector<QString>{kChanged});
    EXPECT_EQ(w.fakes.messages.offers.back(), (QStringList{"Keep My Edits", "Read Again", "Merge"}));
    EXPECT_EQ(editor.rows().value(rowNamed("MaxDamage")), "640") << "kept, as Esc answers";
}

// The edits go into the file as it is now, where each row stands there; everything else of the file stays
// as it is on disk. The merged unit is unsaved until Save writes it, byte for byte.
TEST_F(MergeFixture, MergeAppliesChangedAddedAndRemovedRowsToTheFileOnDisk) {
    type("MaxDamage", "640");
    type("cost", "20");
    editor.navigator().goToRow(rowNamed("MaxDamage"), false);
    ASSERT_TRUE(editor.addFieldNamed("Armor"));
    type("Armor", "5");
    editor.navigator().goToRow(rowNamed("Speed"), false);
    editor.removeField();
    // Meanwhile another program changed the name, and put a line in above the rows.
    const QByteArray there = replaced(replaced(kRead, "Name=Tank;", "Name=Heavy Tank;"), "{\r\n\tName",
                                      "{\r\n\t// renamed by the balance script\r\n\tName");
    writeOutside(there);
    answerMerge();

    EXPECT_EQ(w.fakes.messages.questions.size(), 1u) << "nothing conflicts: nothing more is asked";
    EXPECT_EQ(w.work.read("unit.fbi"), there) << "a merge writes nothing";
    EXPECT_EQ(editor.rows().value(rowNamed("Name")), "Heavy Tank");
    EXPECT_EQ(editor.rows().value(rowNamed("MaxDamage")), "640");
    EXPECT_TRUE(editor.document().isChanged());
    EXPECT_TRUE(w->caption().contains(" *"));
    EXPECT_TRUE(editor.marks().hasMark(rowNamed("MaxDamage"), editor::RowMark::Changed));
    EXPECT_TRUE(editor.marks().hasMark(rowNamed("Armor"), editor::RowMark::Changed));
    EXPECT_FALSE(editor.marks().hasMark(rowNamed("Name"), editor::RowMark::Changed))
        << "the file's own value";

    ASSERT_TRUE(saved());
    const QByteArray expected =
        replaced(replaced(there, "MaxDamage=500;\r\n\tSpeed=2;\r\n", "MaxDamage=640;\r\n\tArmor=5;\r\n"),
                 "cost=10;", "cost=20;");
    EXPECT_EQ(w.work.read("unit.fbi"), expected);
    EXPECT_FALSE(editor.document().isChanged());
    editor.checkDisk();
    EXPECT_EQ(w.fakes.messages.questions.size(), 1u) << "its own save is no change from outside";
}

// What cannot be merged is listed before anything changes; No keeps the edits as they were, Yes merges
// the rest and the file's values stand where the two met.
TEST_F(MergeFixture, ConflictsAreListedFirstAndTheUserConfirmsOrCancels) {
    type("Speed", "4");
    type("MaxDamage", "640");
    const QByteArray there = replaced(kRead, "Speed=2;", "Speed=3;");
    writeOutside(there);
    answerMerge();
    ASSERT_EQ(w.fakes.messages.questions.size(), 2u);
    EXPECT_EQ(w.fakes.messages.questions[1],
              "These edits cannot be merged into unit.fbi as it is on disk, and would be lost:\r\n"
              "Speed: set to 4 here and to 3 on disk (it was 2); 3 stays.\r\n"
              "Merge the other edits?");
    EXPECT_EQ(editor.rows().value(rowNamed("Speed")), "4") << "No, the default, changes nothing";
    EXPECT_EQ(editor.rows().value(rowNamed("MaxDamage")), "640");
    editor.checkDisk();
    EXPECT_EQ(w.fakes.messages.questions.size(), 2u) << "not asked again about the same change";

    // Another change on disk is asked about again; this time the rest is merged.
    const QByteArray later = replaced(there, "Name=Tank;", "Name=Tank II;");
    writeOutside(later);
    w.fakes.messages.answers.push_back(forms::Answer::Yes);
    answerMerge();
    EXPECT_EQ(editor.rows().value(rowNamed("Speed")), "3");
    EXPECT_EQ(editor.rows().value(rowNamed("Name")), "Tank II");
    ASSERT_TRUE(saved());
    EXPECT_EQ(w.work.read("unit.fbi"), replaced(later, "MaxDamage=500;", "MaxDamage=640;"));
}

TEST_F(MergeFixture, ReadAgainLosesTheEdits) {
    type("MaxDamage", "640");
    const QByteArray there = replaced(kRead, "Speed=2;", "Speed=3;");
    writeOutside(there);
    w.fakes.messages.choices.push_back("Read Again");
    editor.checkDisk();
    EXPECT_EQ(editor.rows().value(rowNamed("MaxDamage")), "500");
    EXPECT_EQ(editor.rows().value(rowNamed("Speed")), "3");
    EXPECT_FALSE(editor.document().isChanged());
    EXPECT_FALSE(editor.canUndo());
}

// Undo after a merge never comes back to a state the file on disk held: the merged unit stays unsaved.
TEST_F(MergeFixture, AfterAMergeTheUnitIsUnsavedWhateverIsUndone) {
    type("MaxDamage", "640");
    writeOutside(replaced(kRead, "Speed=2;", "Speed=3;"));
    answerMerge();
    type("Speed", "5");
    editor.undo();
    EXPECT_EQ(editor.rows().value(rowNamed("Speed")), "3");
    EXPECT_TRUE(editor.document().isChanged());
    EXPECT_EQ(editor.rows().value(rowNamed("MaxDamage")), "640");
}

// Several writes in a burst are reported once, after they settle: the file is read once, or the user asked
// once. The settle time is made long here so that the reports wait until the test gives them.
TEST_F(MergeFixture, ABurstOfWritesIsOneReadingAndOneQuestionAtMost) {
    using namespace std::chrono_literals;
    editor.diskWatch().setSettleTime(1h);
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "with edits" : "without edits");
        ASSERT_TRUE(w.open("unit.fbi", kRead));
        w.fakes.messages.questions.clear();
        if (edited)
            type("MaxDamage", "640");
        for (const char* speed : {"Speed=3;", "Speed=4;", "Speed=5;"})
            writeOutside(replaced(kRead, "Speed=2;", speed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.diskWatch().hasPendingReport(); }, 5000));
        EXPECT_EQ(editor.rows().value(rowNamed("Speed")), "2") << "nothing read while the writes go on";
        EXPECT_TRUE(w.fakes.messages.questions.empty());
        editor.diskWatch().flush();
        EXPECT_FALSE(editor.diskWatch().hasPendingReport());
        if (edited) {
            EXPECT_EQ(w.fakes.messages.questions, std::vector<QString>{kChanged});
            EXPECT_EQ(editor.rows().value(rowNamed("Speed")), "2");
        } else {
            EXPECT_TRUE(w.fakes.messages.questions.empty());
            EXPECT_EQ(editor.rows().value(rowNamed("Speed")), "5") << "the last write, read once";
        }
        editor.diskWatch().flush();
        EXPECT_LE(w.fakes.messages.questions.size(), 1u);
    }
}

} // namespace
} // namespace nirb::test
