// A field taken away and put back with Ctrl+Z comes back as the very line it was, where it stood and in its
// own section, however many saves came in between.
#include "editor_window.h"

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

QByteArray saved(EditorWindow& w) {
    EXPECT_TRUE(w.editor().document().saveUnitFile());
    return w.work.read("unit.fbi");
}

int rowNamed(editor::UnitEditor& editor, const QString& name) {
    for (int k = 0; k < editor.rows().rowCount(); ++k) {
        if (editor.rows().label(k).caption() == name)
            return k;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return -1;
}

struct Case {
    const char* what;
    QByteArray file;
    const char* removed; // the row taken away
};

const Case kCases[] = {
    {"a note after the value, blanks for indentation",
     "[UNITINFO]\r\n{\r\n    Name=Tank;\r\n    buildcostmetal=2653; //was 2292//\r\n    Side=ARM;\r\n}\r\n",
     "buildcostmetal"},
    {"the unit's row after a sub-section",
     "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\t[SFXTypes]\r\n\t{\r\n\t\texplosiongenerator0=custom:a;\r\n\t}\r\n"
     "\tRadarDistance=500; //far\r\n}\r\n",
     "RadarDistance"},
    {"the unit's row after nested sub-sections",
     "[UNITINFO]\n{\n\tName=Tank;\n\t[a]\n\t{\n\t\t[b]\n\t\t{\n\t\t\tz=1;\n\t\t}\n\t}\n\tRadarDistance=500;"
     "\n}\n",
     "RadarDistance"},
    {"a sub-section's row after a deeper one",
     "[UNITINFO]\n{\n\t[a]\n\t{\n\t\t[b]\n\t\t{\n\t\t\tz=1;\n\t\t}\n\t\tw=2; // of a\n\t}\n}\n", "w"},
    {"the first row of a sub-section",
     "[UNITINFO]\n{\n\tName=Tank;\n\t[customParams]\n\t{\n\t\tfireproof=1; // first\n\t\tmass=2;\n\t}\n}\n",
     "fireproof"},
    {"the only row of a sub-section",
     "[UNITINFO]\n{\n\tName=Tank;\n\t[customParams]\n\t{\n\t\tfireproof=1; // only\n\t}\n\tSide=ARM;\n}\n",
     "fireproof"},
};

TEST(UndoAcrossSave, ARemovedRowComesBackAsItsOwnLineInItsOwnSection) {
    for (const Case& c : kCases) {
        for (const int saves : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", saves: " << saves);
            EditorWindow w;
            ASSERT_TRUE(w.open("unit.fbi", c.file));
            editor::UnitEditor& editor = w.editor();
            const QStringList before = w.rowTexts();
            const int k = rowNamed(editor, c.removed);
            ASSERT_GE(k, 0);
            const std::int32_t section = editor.rows().record(k).section;
            editor.navigator().goToRow(k, false);
            editor.removeField();
            const QByteArray without = saved(w);
            ASSERT_FALSE(without.contains(c.removed));
            if (saves == 2) {
                // Another edit saved, and undone, in between.
                editor.rows().setValue(0, editor.rows().value(0) + "x");
                editor.document().markChanged();
                saved(w);
                editor.rows().setValue(0, editor.rows().value(0).chopped(1));
                saved(w);
            }

            editor.undo();
            EXPECT_EQ(w.rowTexts(), before);
            EXPECT_EQ(editor.rows().record(k).section, section) << "in its own section";
            EXPECT_TRUE(editor.document().isChanged());
            EXPECT_EQ(saved(w), c.file) << "the very line, where it stood";
            // Read again, every row is where it was.
            ASSERT_TRUE(w.open("unit.fbi", w.work.read("unit.fbi")));
            EXPECT_EQ(w.rowTexts(), before);
            EXPECT_TRUE(w.messages().empty());
        }
    }
}

// Undo, Save, Redo, Undo: the row is back on the line the save wrote, the unit is as saved (no mark in the
// caption), and saving again writes the very same file.
TEST(UndoAcrossSave, UndoSaveRedoUndoLeavesTheSavedFile) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        ASSERT_TRUE(w.open("unit.fbi", c.file));
        editor::UnitEditor& editor = w.editor();
        editor.navigator().goToRow(rowNamed(editor, c.removed), false);
        editor.removeField();
        editor.undo();
        EXPECT_EQ(saved(w), c.file);
        editor.redo();
        editor.undo();
        EXPECT_FALSE(editor.document().isChanged());
        EXPECT_FALSE(w->caption().endsWith(" *"));
        EXPECT_EQ(saved(w), c.file);
        // And the other way: saved without it, then back and forth.
        editor.redo();
        const QByteArray without = saved(w);
        editor.undo();
        EXPECT_TRUE(editor.document().isChanged());
        editor.redo();
        EXPECT_FALSE(editor.document().isChanged());
        EXPECT_EQ(saved(w), without);
        editor.undo();
        EXPECT_EQ(saved(w), c.file);
    }
}

} // namespace
} // namespace nirb::test
