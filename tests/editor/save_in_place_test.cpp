#include "editor_window.h"
#include "file_size_limit.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace nirb::test {
namespace {

// A unit with a header comment, a commented-out row, notes after values and a sub-section, as modders
// keep them; its lines end in CR LF but one, which ends in LF alone.
const QByteArray kCommented = "// made by hand, 2004\r\n"
                              "[UNITINFO] // v2\r\n"
                              "\t{\r\n"
                              "\tName=Tank;\r\n"
                              "\t//ImmuneToParalyzer=1;\r\n"
                              "\tMaxDamage=2650; //was 2400\n"
                              "\tmass=1=100;\r\n"
                              "\t[customParams]\r\n"
                              "\t\t{\r\n"
                              "\t\tfireproof=0;\r\n"
                              "\t\t}\r\n"
                              "\t}\r\n";

// kCommented with one line replaced.
QByteArray commentedWith(const QByteArray& oldLine, const QByteArray& newLine) {
    QByteArray bytes = kCommented;
    const int at = bytes.indexOf(oldLine);
    EXPECT_GE(at, 0) << oldLine.toStdString();
    return bytes.replace(at, oldLine.size(), newLine);
}

TEST(SaveInPlace, OnlyTheEditedValuesChange) {
    EditorWindow w;
    EditorHost& window = *w;
    ASSERT_TRUE(w.open("tank.fbi", kCommented));
    ASSERT_EQ(w.rowTexts(), QStringList({"Name=Tank", "//ImmuneToParalyzer=1", "MaxDamage=2650", "mass=1",
                                         "\tfireproof=0"}));
    window.editor().save();
    EXPECT_EQ(w.work.read("tank.fbi"), kCommented) << "saved unchanged";

    window.editor().rows().valueBox(2).setText("26500");
    window.editor().rows().valueBox(3).setText("2");
    window.editor().rows().valueBox(4).setText("1");
    window.editor().save();
    QByteArray expected = commentedWith("2650; //was 2400\n", "26500; //was 2400\n");
    expected.replace("mass=1=100;", "mass=2=100;").replace("fireproof=0;", "fireproof=1;");
    EXPECT_EQ(w.work.read("tank.fbi"), expected);
    EXPECT_FALSE(window.editor().document().isChanged());

    // The next save starts from what was saved.
    window.editor().rows().valueBox(0).setText("Truck");
    window.editor().save();
    EXPECT_EQ(w.work.read("tank.fbi"), expected.replace("Name=Tank;", "Name=Truck;"));
    EXPECT_TRUE(w.messages().empty());
    EXPECT_EQ(filesIn(w.work.path()).filter(".bak"), QStringList());
}

TEST(SaveInPlace, EveryWayOfSavingWritesTheUnitsOwnText) {
    struct Case {
        const char* what;
        std::function<void(EditorWindow&)> save; // builds the unit, edits Name and saves it
        QString saved;                           // the file written
    };
    const auto editName = [](EditorWindow& w) { w->editor().rows().valueBox(0).setText("Truck"); };
    const Case cases[] = {
        {"a template with comments, saved as its .fbi name",
         [&](EditorWindow& w) {
             w.work.write("land unit.cfg", kCommented);
             w->editor().newLand();
             editName(w);
             w->editor().save();
         },
         "land unit.fbi"},
        {"Save As another name",
         [&](EditorWindow& w) {
             ASSERT_TRUE(w.open("tank.fbi", kCommented));
             editName(w);
             w.fakes.filePicker.choices.push_back(w.work.file("copy"));
             w->editor().saveAs();
         },
         "copy.fbi"},
        {"Yes to saving the edits before New Land",
         [&](EditorWindow& w) {
             ASSERT_TRUE(w.open("tank.fbi", kCommented));
             editName(w);
             w->editor().document().markChanged();
             w.fakes.messages.answers.push_back(forms::Answer::Yes);
             w->editor().newLand();
             EXPECT_EQ(w->editor().document().location().title(), "land unit.fbi");
         },
         "tank.fbi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        c.save(w);
        EXPECT_EQ(w.work.read(c.saved), commentedWith("Name=Tank;", "Name=Truck;"));
        for (const auto& shown : w.messages())
            EXPECT_FALSE(shown.text.contains(".bak")) << shown.text.toStdString();
    }
}

TEST(SaveInPlace, FilesOfRowsAloneKeepTheirOwnTextAndNewAdvancedTakesTheFixedLayout) {
    {
        SCOPED_TRACE("LF line ends, spaces around \"=\", no comment");
        EditorWindow w;
        ASSERT_TRUE(w.open("plain.fbi", "[UNITINFO]\n{\n  Name = Tank;\n\tSide=ARM;\n}\n"));
        w->editor().rows().valueBox(1).setText("CORE");
        w->editor().save();
        EXPECT_EQ(w.work.read("plain.fbi"), "[UNITINFO]\n{\n  Name = Tank;\n\tSide=CORE;\n}\n");
    }
    {
        SCOPED_TRACE("New Advanced over a file with comments");
        EditorWindow w;
        w.work.write("MyAdvUnit.fbi", kCommented);
        w->editor().newAdvanced();
        w.fakes.messages.answers.push_back(forms::Answer::Yes); // to replacing the file of that name
        w->editor().save();
        EXPECT_EQ(w.work.read("MyAdvUnit.fbi"), unitFile(w.rowTexts()));
        EXPECT_EQ(w.messages().size(), 1u) << "the question alone";
    }
}

TEST(SaveInPlace, ARowOfASubSectionNamesItsSectionInItsTooltip) {
    EditorWindow w;
    ASSERT_TRUE(w.open("forge.fbi", "[UNITINFO]\n{\n\tMaxDamage=5;\n\t[customParams]\n\t{\n\tMaxDamage=1;\n"
                                    "\t\tnotes=x;\n\t}\n\tName=Forge;\n}\n"));
    const QString tip = w->editor().rows().valueBox(0).toolTip();
    ASSERT_FALSE(tip.isEmpty()) << "MaxDamage is in the shipped catalog";
    EXPECT_EQ(w->editor().rows().valueBox(1).toolTip(), "[customParams] " + tip);
    EXPECT_EQ(w->editor().rows().valueBox(2).toolTip(), "[customParams]");
    EXPECT_FALSE(w->editor().rows().valueBox(3).toolTip().startsWith("[")) << "back in the unit";
    EXPECT_EQ(w->editor().rows().record(1).catalogIndex, w->editor().rows().record(0).catalogIndex)
        << "the same field for F1 help";
    EXPECT_GE(w->editor().rows().record(0).catalogIndex, 0);
    EXPECT_EQ(w->editor().rows().record(0).section, -1);
    EXPECT_EQ(w->editor().rows().record(1).section, 0) << "the first sub-section";
    EXPECT_EQ(w->editor().rows().record(3).section, -1);
}

// A value holding ";" or "=" would be cut there when the file is read again.
TEST(SaveInPlace, AValueThatWouldNotReadBackRefusesTheSaveInEitherLayout) {
    struct Case {
        const char* what;
        QByteArray file;
        QString value;
        QString shown; // how the message names the character
    };
    const Case cases[] = {
        {"in its own text, \";\"", kCommented, "2;3", "\";\""},
        {"in its own text, \"=\"", kCommented, "a=b", "\"=\""},
        {"in the fixed layout, \";\"", unitFile({"Name=Tank", "MaxDamage=5"}), "1;", "\";\""},
        {"in the fixed layout, a line break", unitFile({"Name=Tank", "MaxDamage=5"}), "1\n2", "a line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        ASSERT_TRUE(w.open("tank.fbi", c.file));
        w->editor().rows().valueBox(c.file == kCommented ? 2 : 1).setText(c.value);
        w->editor().document().markChanged();
        const QStringList before = filesIn(w.work.path());
        EXPECT_FALSE(w->editor().document().saveUnitFile());
        expectFailureMessage(w, "Error saving unit file: ", w.work.file("tank.fbi"));
        const QString message = w.messages().empty() ? QString() : w.messages().front().text;
        EXPECT_TRUE(message.contains("\"MaxDamage\"")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.shown)) << message.toStdString();
        EXPECT_EQ(w.work.read("tank.fbi"), c.file) << "nothing written";
        EXPECT_EQ(filesIn(w.work.path()), before);
        EXPECT_TRUE(w->editor().document().isChanged());
    }
}

// Rows that no longer stand for the lines of their text (a name changed under them) are not written over
// it: the file stays as it is, and no copy of it is made beside it.
TEST(SaveInPlace, RowsThatNoLongerMatchTheirTextLeaveTheFileAsItIs) {
    EditorWindow w;
    ASSERT_TRUE(w.open("tank.fbi", kCommented));
    std::vector<editor::RowContent> rows = w->editor().rows().contents();
    rows[0].name = "Title";
    w->editor().rows().fill(rows);
    w->editor().layout().layoutFields();
    w->editor().document().markChanged();
    const QStringList before = filesIn(w.work.path());
    EXPECT_FALSE(w->editor().document().saveUnitFile());
    expectFailureMessage(w, "Error saving unit file: ", w.work.file("tank.fbi"));
    EXPECT_EQ(w.work.read("tank.fbi"), kCommented);
    EXPECT_EQ(filesIn(w.work.path()), before) << "no backup, nothing left behind";
    EXPECT_TRUE(w->editor().document().isChanged());
}

} // namespace
} // namespace nirb::test
