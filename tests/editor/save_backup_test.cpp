#include "editor_window.h"
#include "file_size_limit.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace nirb::test {
namespace {

// A window with the fixture tank-crlf.fbi (two comments after ";") copied in as tank.fbi and opened.
struct CommentedUnit : EditorWindow {
    QByteArray original;
    QString path = work.file("tank.fbi");
    QString backup = work.file("tank.fbi.bak");

    CommentedUnit() {
        work.copyFrom(testData("tank-crlf.fbi"), "tank.fbi");
        original = work.read("tank.fbi");
        EXPECT_TRUE(window->document.LoadUnitFile(path, "tank.fbi"));
    }
    bool backupExists() const { return QFileInfo::exists(backup); }
    QByteArray fixedLayout() const { return unitFile(rowTexts()); }
};

TEST(SaveBackup, TheFirstSaveOverTheFileKeepsItOnceAndSaysSo) {
    CommentedUnit w;
    shell::frmMain& window = *w;
    w.work.write("tank.fbi.bak", "an older backup");

    window.commands.mnuFileSave_Click();
    EXPECT_EQ(fileBytes(w.backup), w.original) << "the older backup is replaced";
    EXPECT_EQ(w.work.read("tank.fbi"), w.fixedLayout());
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages().front().title, "Nirb");
    EXPECT_TRUE(w.messages().front().text.contains(QDir::toNativeSeparators(w.backup)));

    // The file is in the fixed layout now: later saves neither keep it nor ask again.
    QFile::remove(w.backup);
    window.commands.mnuFileSave_Click();
    typeInto(w, window.rows.txt(0), "x");
    window.commands.mnuFileSave_Click();
    EXPECT_FALSE(w.backupExists());
    EXPECT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.work.read("tank.fbi"), w.fixedLayout());
    EXPECT_EQ(w.rowTexts().front(), "UnitName=xruthless");
}

TEST(SaveBackup, OnlyTheFileTheUnitWasReadFromIsKept) {
    struct Case {
        const char* what;
        std::function<void(EditorWindow&)> make; // builds the unit and saves it
        QString saved;                           // the file written
    };
    const QByteArray commented = "// by hand\r\n[UNITINFO]\r\n{\r\n\tName=Tank; //old\r\n}\r\n";
    const Case cases[] = {
        {"a file in the fixed layout",
         [](EditorWindow& w) {
             ASSERT_TRUE(w.open("fixed.fbi", unitFile({"Name=Tank"})));
             w->commands.mnuFileSave_Click();
         },
         "fixed.fbi"},
        {"New Advanced over a file with comments",
         [&](EditorWindow& w) {
             w.work.write("MyAdvUnit.fbi", commented);
             w->commands.mnuNewAdvanced_Click();
             w->commands.mnuFileSave_Click();
         },
         "MyAdvUnit.fbi"},
        {"a template with comments, saved as its .fbi name over a file with comments",
         [&](EditorWindow& w) {
             w.work.write("land unit.cfg", commented);
             w.work.write("land unit.fbi", commented);
             w->commands.mnuNewLand_Click();
             w->commands.mnuFileSave_Click();
         },
         "land unit.fbi"},
        {"Save As another file with comments",
         [&](EditorWindow& w) {
             w.work.write("other.fbi", commented);
             ASSERT_TRUE(w.open("tank.fbi", commented));
             w.fakes.filePicker.choices.push_back(w.work.file("other.fbi"));
             w->commands.mnuFileSaveAs_Click();
         },
         "other.fbi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        c.make(w);
        EXPECT_EQ(w.work.read(c.saved), unitFile(w.rowTexts()));
        EXPECT_TRUE(w.messages().empty());
        for (const QString& name : filesIn(w.work.path()))
            EXPECT_FALSE(name.endsWith(".bak")) << name.toStdString();
    }
}

TEST(SaveBackup, SavingAsTheSourceAgainOrThroughTheUnsavedEditsQuestionKeepsIt) {
    {
        SCOPED_TRACE("Save As elsewhere, then Save As the file read");
        CommentedUnit w;
        w.fakes.filePicker.choices = {w.work.file("copy.fbi"), w.path};
        w->commands.mnuFileSaveAs_Click();
        EXPECT_FALSE(w.backupExists());
        EXPECT_EQ(w.work.read("tank.fbi"), w.original);
        w->commands.mnuFileSaveAs_Click();
        EXPECT_EQ(fileBytes(w.backup), w.original);
        EXPECT_EQ(w.work.read("tank.fbi"), w.fixedLayout());
        EXPECT_EQ(w.messages().size(), 1u);
    }
    {
        SCOPED_TRACE("Yes to saving the edits before New Land");
        CommentedUnit w;
        typeInto(w, w->rows.txt(1), "2");
        const QByteArray edited = w.fixedLayout();
        w.fakes.messages.answers.push_back(forms::Answer::Yes);
        w->commands.mnuNewLand_Click();
        EXPECT_EQ(fileBytes(w.backup), w.original);
        EXPECT_EQ(w.work.read("tank.fbi"), edited);
        ASSERT_EQ(w.messages().size(), 2u) << "the question, then the backup";
        EXPECT_TRUE(w.messages().back().text.contains(QDir::toNativeSeparators(w.backup)));
        EXPECT_EQ(w->document.CurrentTitle, "land unit.fbi");
    }
}

TEST(SaveBackup, ABackupThatCannotBeWrittenStopsTheSave) {
    enum class Fault { FolderInTheWay, WriteFails };
    for (const Fault fault : {Fault::FolderInTheWay, Fault::WriteFails}) {
        SCOPED_TRACE(fault == Fault::FolderInTheWay ? "a folder of the backup's name" : "a failing write");
        CommentedUnit w;
        shell::frmMain& window = *w;
        typeInto(w, window.rows.txt(0), "x");
        if (fault == Fault::FolderInTheWay)
            QDir(w.work.path()).mkdir("tank.fbi.bak");
        const QStringList before = filesIn(w.work.path());
        {
            std::optional<FileSizeLimit> limit;
            if (fault == Fault::WriteFails)
                limit.emplace(16);
            EXPECT_FALSE(window.document.SaveUnitFile());
        }
        expectFailureMessage(w, "Error saving unit file: ", w.path);
        if (!w.messages().empty()) {
            EXPECT_TRUE(w.messages().front().text.contains(QDir::toNativeSeparators(w.backup)))
                << w.messages().front().text.toStdString();
        }
        EXPECT_EQ(w.work.read("tank.fbi"), w.original) << "nothing saved";
        EXPECT_EQ(filesIn(w.work.path()), before) << "nothing left behind";
        EXPECT_TRUE(window.document.isChanged());

        // Once the way is clear the save goes through, keeping the old file first.
        QDir(w.work.path()).rmdir("tank.fbi.bak");
        EXPECT_TRUE(window.document.SaveUnitFile());
        EXPECT_EQ(fileBytes(w.backup), w.original);
        EXPECT_EQ(w.work.read("tank.fbi"), w.fixedLayout());
    }
}

} // namespace
} // namespace nirb::test
