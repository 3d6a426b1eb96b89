#include "editor_window.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace nirb::test {
namespace {

const QString kCaption = QStringLiteral("NIRB (Unit Field Editor)     ");

TEST(UnitDocument, RowLinesGiveFieldNamesAndValues) {
    struct Case {
        QByteArray line;
        QString name, value;
        QString label; // the name without the blanks around it
    };
    const Case cases[] = {
        {"\tName=Tank;", "Name", "Tank", "Name"},
        {"\t\tSide=1;", "\tSide", "1", "Side"},
        {"Armor=500; tough one", "Armor", "500", "Armor"},
        {"Name=A=B;", "Name", "A", "Name"},
        {"Name =Tank;", "Name ", "Tank", "Name"},
        {"Note;", "Note;", "", "Note;"},
        {"Name=;", "Name", "", "Name"},
        {"  Name = Tank ;", "  Name ", " Tank ", "Name"},
        {"\tName=Tank;", "Name", "Tank", "Name"},
    };
    EditorWindow w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ASSERT_TRUE(w.open("unit.fbi", "[UNITINFO]\r\n{\r\n" + c.line + "\r\n// no row\r\n}\r\n"));
        const std::vector<core::UnitRow> rows = w->editor().document().currentRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(QString::fromStdU16String(rows[0].name), c.name);
        EXPECT_EQ(QString::fromStdU16String(rows[0].value), c.value);
        EXPECT_EQ(w->editor().rows().label(0).caption(), c.label);
        EXPECT_EQ(w->editor().rows().name(0), c.name);
        EXPECT_EQ(w->editor().rows().valueBox(0).text(), c.value);
    }
}

TEST(UnitDocument, ReadingAndSavingGiveTheSameLinesBack) {
    EditorWindow w;
    EditorHost& window = *w;
    const QByteArray unit = "[UNITINFO]\r\n\t{\r\n\tName=Tank;\r\n\tArmor=500;\r\n\t}\r\n";
    ASSERT_TRUE(w.open("tank.fbi", unit));
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Armor=500"}));
    EXPECT_EQ(window.caption(), kCaption + "tank.fbi");
    // Something else wrote the file since: the save asks before it writes over that.
    w.work.write("tank.fbi", "replaced");
    w.fakes.messages.answers.push_back(forms::Answer::Yes);

    window.editor().save();
    EXPECT_EQ(w.work.read("tank.fbi"), unit);
    EXPECT_EQ(window.editor().document().location().path(), w.work.file("tank.fbi"));
    EXPECT_EQ(window.editor().document().location().title(), "tank.fbi");
    EXPECT_EQ(window.caption(), kCaption + "tank.fbi");
    ASSERT_EQ(w.messages().size(), 1u);
    EXPECT_EQ(w.messages().front().text,
              "tank.fbi has changed on disk since it was read. Replace it with this unit?");

    // Row lines under several headers all become rows, in file order.
    ASSERT_TRUE(w.open("two.fbi", "A=0;\r\n[UNITINFO]\r\n{\r\nB=1;\r\n[SUB]\r\n{\r\nB=3;\r\n}\r\n}\r\n"));
    EXPECT_EQ(w.rowTexts(), QStringList({"A=0", "B=1", "B=3"}));
}

TEST(UnitDocument, EveryFixtureSavesBackIntoItsOwnText) {
    struct Case {
        QString file;
        QStringList rows;
    };
    const Case cases[] = {
        {"tank-crlf.fbi",
         {"UnitName=ruthless", "Version=1.1", "Side=ARM", "ObjectName=ruthless", "Designation=RT-42",
          "Name=Ruthless", QStringLiteral("Description=Heavy assault tank, r\u00E9sistant"), "FootprintX=3",
          "FootprintZ=3", "BuildCostEnergy=4200", "BuildCostMetal=310", "MaxDamage=2650",
          "//ImmuneToParalyzer=1", "MaxVelocity=1.35", "Weapon1=ARM_LIGHTLASER", "Weapon2=ARMTRUCK_MISSILE",
          "ExplodeAs=BIG_UNITEX", "SelfDestructAs=BIG_UNIT",
          "Category=ARM MOBILE WEAPON NOTAIR NOTSUB NOTSHIP"}},
        {"scout-lf.fbi",
         {"  unitname = scout", "  Side=CORE", "  objectname=scout", QStringLiteral("  Name=Sp\u00E4her"),
          "  footprintx=2", "  FootPrintZ=2", "  mass=1", "  weapon1=CORE_LIGHTLASER",
          "  explodeas=", "  selfdestructas=SMALL_UNIT", "  RadarDistance=300//2600"}},
        {"forge-nested.fbi",
         {"UnitName=forge", "Name=Forge", "MaxDamage=5000", "ExplodeAs=LARGE_BUILDINGEX",
          "SelfDestructAs=LARGE_BUILDING", "\texplosiongenerator0=custom:sparks", "\tnotes=two levels deep"}},
        {"oddities.fbi",
         {"UnitName=odd", "ShootMe=1", "MaxDamage=100", "MaxDamage=200", "pieceTrailCEGTag = \"RANDOM_FALL\"",
          "Note;=", "Category=NOTAIR NOTSUB ", "\tSide=ARM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EditorWindow w;
        EditorHost& window = *w;
        w.work.copyFrom(testData(c.file), c.file);
        const QByteArray original = w.work.read(c.file);
        ASSERT_TRUE(window.editor().document().loadUnitFile(w.work.file(c.file), c.file));
        EXPECT_EQ(w.rowTexts(), c.rows);
        EXPECT_EQ(window.editor().rows().rowCount(), c.rows.size());
        for (int k = 0; k < c.rows.size(); ++k)
            EXPECT_TRUE(window.editor().rows().label(k).visible() &&
                        window.editor().rows().valueBox(k).visible())
                << "row " << k;

        window.editor().save();
        EXPECT_EQ(w.work.read(c.file), original) << "saved unchanged, the file is the same";

        // One edited value changes its own line and nothing else, whatever the file holds around it.
        window.editor().rows().valueBox(1).setText(QStringLiteral("N\u00E9w"));
        window.editor().save();
        const QByteArray saved = w.work.read(c.file);
        const QList<QByteArray> before = original.split('\n'), after = saved.split('\n');
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (int i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        EXPECT_EQ(changed, 1);
        EXPECT_TRUE(saved.contains("=N\xE9w")) << saved.toStdString();
        EXPECT_TRUE(w.messages().empty());
        EXPECT_EQ(filesIn(w.work.path()).filter(".bak"), QStringList()) << "nothing to back up";

        // Read back, the saved file gives the same rows.
        QStringList edited = c.rows;
        edited[1] = edited[1].left(edited[1].indexOf('=') + 1) + QStringLiteral("N\u00E9w");
        ASSERT_TRUE(window.editor().document().loadUnitFile(w.work.file(c.file), c.file));
        EXPECT_EQ(w.rowTexts(), edited);
    }
}

TEST(UnitDocument, NewLandSeaAndAirReadTheTemplatesAndSaveTheFbiName) {
    struct Case {
        void (editor::UnitEditor::*command)();
        QString templateName, title;
    };
    const Case cases[] = {
        {&editor::UnitEditor::newLand, "land unit.cfg", "land unit.fbi"},
        {&editor::UnitEditor::newSea, "sea unit.cfg", "sea unit.fbi"},
        {&editor::UnitEditor::newAir, "air unit.cfg", "air unit.fbi"},
    };
    EditorWindow w;
    EditorHost& window = *w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName.toStdString());
        const QByteArray templateBytes = w.work.read(c.templateName);
        (window.editor().*c.command)();
        EXPECT_EQ(window.editor().document().location().path(), c.templateName);
        EXPECT_EQ(window.editor().document().location().title(), c.title);
        EXPECT_EQ(window.caption(), kCaption + c.title);
        EXPECT_GT(window.editor().rows().rowCount(), 30);
        EXPECT_EQ(w.rowTexts().front().left(9), "UnitName=");

        window.editor().save();
        EXPECT_EQ(window.editor().document().location().path(), c.title);
        EXPECT_EQ(window.editor().document().location().title(), c.title);
        EXPECT_EQ(window.caption(), kCaption + c.title);
        EXPECT_EQ(w.work.read(c.title), templateBytes) << "the templates are in the fixed layout";
        EXPECT_EQ(w.work.read(c.templateName), templateBytes) << "the template itself is never written";
    }
    EXPECT_TRUE(w.messages().empty());
    EXPECT_EQ(filesIn(w.work.path()),
              QStringList({"air unit.cfg", "air unit.fbi", "land unit.cfg", "land unit.fbi", "nirb.cfg",
                           "sea unit.cfg", "sea unit.fbi"}));
}

TEST(UnitDocument, TheCaptionShowsTheFileNameExactly) {
    EditorWindow w;
    EditorHost& window = *w;
    for (const QString name : {"a[*]b.fbi", "[*][*].fbi", "plain.fbi"}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(w.open(name, unitFile({"Name=Tank", "Side=ARM"})));
        EXPECT_EQ(window.caption(), kCaption + name);
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_EQ(window.windowHandle()->title(), kCaption + name) << "the title the desktop shows";
    }
}

TEST(UnitDocument, SaveReplacesOnlyTheExtensionOfTheFilesOwnName) {
    struct Case {
        QString path, saved; // inside the working folder
    };
    const Case cases[] = {
        {"tank.fbi", "tank.fbi"},
        {"land unit.cfg", "land unit.fbi"},
        {"noext", "noext.fbi"},
        {"my.mods/tank.v2.FBI", "my.mods/tank.v2.FBI"},
        {"my.mods/tank.Fbi", "my.mods/tank.Fbi"},
        {"my.mods/tank", "my.mods/tank.fbi"},
        {"my.mods/tank.txt.bak", "my.mods/tank.txt.fbi"},
    };
    for (const bool absolute : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((c.path + (absolute ? " (full path)" : "")).toStdString());
            EditorWindow w;
            QDir(w.work.path()).mkdir("my.mods");
            const QByteArray unit = unitFile({"Name=Tank"});
            w.work.write("my.mods/open.fbi", unit);
            const QString folder = QFileInfo(w.work.file(c.saved)).absolutePath();
            QStringList expectedFiles = filesIn(folder) << QFileInfo(c.saved).fileName();
            expectedFiles.sort();
            // A unit read from one file that goes by the path of the case.
            ASSERT_TRUE(w->editor().document().loadUnitFile(absolute ? w.work.file(c.path) : c.path,
                                                            "open.fbi", w.work.file("my.mods/open.fbi")));

            w->editor().save();
            EXPECT_EQ(w->editor().document().location().path(), absolute ? w.work.file(c.saved) : c.saved);
            EXPECT_EQ(w.work.read(c.saved), unit);
            EXPECT_EQ(filesIn(folder), expectedFiles) << "no other file is written";
            EXPECT_TRUE(w.messages().empty());
        }
    }
}

TEST(UnitDocument, NewAdvancedMakesOneRowPerCatalogField) {
    EditorWindow w;
    EditorHost& window = *w;
    const core::Catalog& catalog = window.editor().catalog();
    ASSERT_TRUE(w.open("long.fbi", unitFile(plainRows(400))));
    const int fields = static_cast<int>(catalog.fieldNames.size());
    ASSERT_GT(fields, 10);
    ASSERT_LT(fields, 400);

    window.editor().newAdvanced();
    EXPECT_EQ(window.editor().document().location().path(), "MyAdvUnit.fbi");
    EXPECT_EQ(window.editor().document().location().title(), "MyAdvUnit.fbi");
    EXPECT_EQ(window.caption(), kCaption + "MyAdvUnit.fbi");
    EXPECT_EQ(window.editor().rows().labels().count(), fields);
    EXPECT_EQ(window.editor().rows().valueBoxes().count(), fields);
    QStringList expected;
    for (int i = 0; i < fields; ++i) {
        const QString name = QString::fromStdU16String(catalog.fieldNames[i]);
        expected << name + '=' + QString::fromStdU16String(catalog.fieldDefaults[i]);
        EXPECT_EQ(window.editor().rows().record(i).catalogIndex, catalogIndex(catalog, name))
            << name.toStdString();
        EXPECT_EQ(window.editor().rows().valueBox(i).toolTip(),
                  QString::fromStdU16String(catalog.fieldTips[i]))
            << name.toStdString();
    }
    EXPECT_EQ(w.rowTexts(), expected);

    window.editor().save();
    EXPECT_EQ(w.work.read("MyAdvUnit.fbi"), unitFile(expected));
    EXPECT_TRUE(w.messages().empty());
}

TEST(UnitDocument, NewAdvancedWithoutCatalogFieldsMakesAnEmptyUnit) {
    struct Case {
        const char* what;
        std::optional<QByteArray> catalogText; // none: no catalog at all
    };
    const Case cases[] = {
        {"no catalog", std::nullopt},
        {"an empty catalog", QByteArray()},
        {"a catalog of choice lists only", QByteArray("[WEAPONS]\r\nGUN;\r\n[EXPLODEAS]\r\nBOOM;\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = c.catalogText ? std::make_unique<EditorWindow>(*c.catalogText)
                               : std::make_unique<EditorWindow>(EditorWindow::Catalog::Missing);
        EditorHost& window = **w;
        ASSERT_EQ(w->messages().size(), c.catalogText ? 0u : 1u) << "only a missing catalog is reported";
        w->messages().clear();
        ASSERT_TRUE(w->open("unit.fbi", unitFile({"Name=Tank", "Side=ARM"})));

        window.editor().newAdvanced();
        // A unit of no field is a problem, when there is a catalog to check it against.
        EXPECT_EQ(window.caption(), kCaption + "MyAdvUnit.fbi" + (c.catalogText ? "  (1 problem)" : ""));
        EXPECT_TRUE(w->rowTexts().isEmpty());
        EXPECT_FALSE(window.editor().rows().label(0).visible());
        window.editor().save();
        EXPECT_EQ(w->work.read("MyAdvUnit.fbi"), "[UNITINFO]\r\n\t{\r\n\t}\r\n");
        EXPECT_TRUE(w->messages().empty());
    }
}

TEST(UnitDocument, AOneRowUnitIsShownAndSaved) {
    struct Case {
        QString row;
        bool choiceRow;
    };
    for (const Case& c : {Case{"Name=Tank", false}, Case{"Weapon1=LASER", true}}) {
        SCOPED_TRACE(c.row.toStdString());
        EditorWindow w;
        EditorHost& window = *w;
        ASSERT_TRUE(w.open("many.fbi", unitFile(plainRows(5) << "ExplodeAs=E"
                                                             << "Weapon2=W")));
        ASSERT_TRUE(w.open("one.fbi", unitFile({c.row})));
        EXPECT_EQ(window.editor().rows().labels().count(), 1);
        EXPECT_EQ(window.editor().rows().choiceBoxes().count(), 1);
        EXPECT_TRUE(window.editor().rows().label(0).visible());
        EXPECT_TRUE(window.editor().rows().valueBox(0).visible());
        EXPECT_EQ(window.editor().rows().choiceBox(0).visible(), c.choiceRow);
        EXPECT_EQ(window.editor().rows().label(0).caption(), c.row.section('=', 0, 0));
        EXPECT_EQ(w.rowTexts(), QStringList({c.row}));
        window.editor().save();
        EXPECT_EQ(w.work.read("one.fbi"), unitFile({c.row}));
    }
}

TEST(UnitDocument, AUnitWithoutRowLinesShowsNoRowAndSavesOnlyTheFrame) {
    EditorWindow w;
    EditorHost& window = *w;
    ASSERT_TRUE(w.open("many.fbi", unitFile(plainRows(3) << "Weapon1=W")));
    ASSERT_TRUE(w.open("empty.fbi", "[UNITINFO]\r\n{\r\n}\r\n"));
    EXPECT_EQ(window.caption(), kCaption + "empty.fbi  (1 problem)") << "a unit of no field is a problem";
    EXPECT_TRUE(w.rowTexts().isEmpty());
    EXPECT_EQ(window.editor().rows().choiceBoxes().count(), 1);
    for (const forms::Control* control :
         {static_cast<const forms::Control*>(&window.editor().rows().label(0)),
          static_cast<const forms::Control*>(&window.editor().rows().valueBox(0)),
          static_cast<const forms::Control*>(&window.editor().rows().choiceBox(0)),
          static_cast<const forms::Control*>(&window.editor().scrollBar())})
        EXPECT_FALSE(control->visible());
    EXPECT_TRUE(window.editor().rowsCanvas().visible());
    EXPECT_EQ(window.editor().rowsCanvas().top(), 0);

    // Saved into its own text, like every file read: nothing to change, so nothing changes.
    window.editor().save();
    EXPECT_EQ(w.work.read("empty.fbi"), "[UNITINFO]\r\n{\r\n}\r\n");
}

TEST(UnitDocument, SaveBeforeAnyUnitWritesNothing) {
    EditorWindow w;
    EditorHost& window = *w;
    const QStringList before = filesIn(w.work.path());
    window.editor().save();
    EXPECT_FALSE(window.editor().document().saveUnitFile());
    EXPECT_EQ(filesIn(w.work.path()), before);
    EXPECT_EQ(window.editor().document().location().path(), "");
    EXPECT_EQ(window.caption(), "NIRB (Unit Field Editor)");
    EXPECT_TRUE(w.messages().empty());
}

TEST(UnitDocument, AFailedOpenLeavesTheUnitAsItWas) {
    struct Case {
        const char* what;
        QString name;                 // the file to open, in the working folder
        std::optional<QByteArray> at; // its bytes; none: a folder or nothing, see below
        bool folder;
        const char* reason; // a word the reason must hold, or nullptr
    };
    QByteArray tooMany = "[UNITINFO]\r\n{\r\n";
    for (int k = 0; k < 32767; ++k)
        tooMany += "\tA=1;\r\n";
    const Case cases[] = {
        {"a missing file", "gone.fbi", std::nullopt, false, nullptr},
        {"a folder", "folder.fbi", std::nullopt, true, nullptr},
        {"more than 32,766 row lines", "huge.fbi", tooMany, false, "32766"},
        {"a field name too long to show", "long.fbi", unitFile({"A=1", QString(3000, 'N') + "=1"}), false,
         "too long"},
        {"a missing template", "sea unit.cfg", std::nullopt, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        EditorHost& window = *w;
        ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank", "Weapon1=LASER", "Side=ARM"})));
        typeInto(w, window.editor().rows().valueBox(2), "X");
        ASSERT_TRUE(window.editor().document().isChanged());
        const QStringList rows = w.rowTexts();
        const QString path = window.editor().document().location().path();
        QFile::remove(w.work.file(c.name));
        if (c.at)
            w.work.write(c.name, *c.at);
        if (c.folder)
            QDir(w.work.path()).mkdir(c.name);

        if (c.name.endsWith(".cfg")) {
            w.fakes.messages.answers.push_back(forms::Answer::No); // do not save the edits first
            window.editor().newSea();
            w.messages().erase(w.messages().begin()); // the question
            expectFailureMessage(w, "Error opening unit file: ", c.name);
        } else {
            EXPECT_FALSE(window.editor().document().loadUnitFile(w.work.file(c.name), c.name));
            expectFailureMessage(w, "Error opening unit file: ", w.work.file(c.name));
        }
        if (c.reason != nullptr && !w.messages().empty()) {
            EXPECT_TRUE(w.messages().front().text.contains(c.reason))
                << w.messages().front().text.toStdString();
        }
        EXPECT_EQ(window.editor().document().location().path(), path);
        EXPECT_EQ(window.editor().document().location().title(), "tank.fbi");
        EXPECT_EQ(window.caption(), kCaption + "tank.fbi *") << "still with its unsaved changes";
        EXPECT_EQ(w.rowTexts(), rows);
        EXPECT_EQ(rows[2], "Side=XARM");
        EXPECT_TRUE(window.editor().document().isChanged());
        EXPECT_TRUE(window.editor().rows().valueBox(2).visible());
    }
}

TEST(UnitDocument, AFailedSaveLeavesTheOldFileAndSaysWhy) {
    enum class Fault { MissingFolder, TargetIsAFolder, WriteFails };
    struct Case {
        const char* what;
        Fault fault;
        QString target;
    };
    const Case cases[] = {
        {"the folder is missing", Fault::MissingFolder, "missing/tank.fbi"},
        {"the target is a folder", Fault::TargetIsAFolder, "folder.fbi"},
        {"the bytes cannot all be written", Fault::WriteFails, "tank.fbi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        EditorHost& window = *w;
        const QByteArray old = unitFile({"Name=Tank", "Side=ARM", "Description=an old description"});
        w.work.write("tank.fbi", old);
        // The unit read from tank.fbi goes by the target's path.
        ASSERT_TRUE(window.editor().document().loadUnitFile(w.work.file(c.target), "tank.fbi",
                                                            w.work.file("tank.fbi")));
        typeInto(w, window.editor().rows().valueBox(0), "X");
        if (c.fault == Fault::TargetIsAFolder)
            QDir(w.work.path()).mkdir(c.target);
        const QStringList before = filesIn(w.work.path());
        {
            std::optional<FileSizeLimit> limit;
            if (c.fault == Fault::WriteFails)
                limit.emplace(16);
            EXPECT_FALSE(window.editor().document().saveUnitFile());
        }
        expectFailureMessage(w, "Error saving unit file: ", w.work.file(c.target));
        EXPECT_EQ(filesIn(w.work.path()), before) << "nothing left behind";
        EXPECT_EQ(w.work.read("tank.fbi"), old);
        EXPECT_EQ(QFileInfo(w.work.file(c.target)).isDir(), c.fault == Fault::TargetIsAFolder);
        EXPECT_TRUE(window.editor().document().isChanged());
    }
}

TEST(UnitDocument, ACharacterTheCodePageCannotHoldRefusesTheSave) {
    struct Case {
        const char* what;
        int row;
        bool choiceBox;
    };
    const Case cases[] = {{"an edit box", 1, false}, {"a choice box", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorWindow w;
        EditorHost& window = *w;
        const QByteArray old =
            unitFile({"Name=Tank", QStringLiteral("Description=r\u00E9sistant \u20AC"), "Weapon1=LASER"});
        ASSERT_TRUE(w.open("tank.fbi", old));
        w.activate();
        forms::Control& control = c.choiceBox
                                      ? static_cast<forms::Control&>(window.editor().rows().choiceBox(0))
                                      : static_cast<forms::Control&>(window.editor().rows().valueBox(c.row));
        typeInto(w, control, QStringLiteral("\u4E2D"));
        const QString field = window.editor().rows().label(c.row).caption();
        ASSERT_TRUE(w.rowTexts()[c.row].contains(QChar(0x4E2D))) << w.rowTexts()[c.row].toStdString();

        EXPECT_FALSE(window.editor().document().saveUnitFile());
        expectFailureMessage(w, "Error saving unit file: ", w.work.file("tank.fbi"));
        const QString message = w.messages().empty() ? QString() : w.messages().front().text;
        EXPECT_TRUE(message.contains('"' + field + '"')) << message.toStdString();
        EXPECT_TRUE(message.contains("U+4E2D")) << message.toStdString();
        EXPECT_EQ(w.work.read("tank.fbi"), old);
        EXPECT_FALSE(QFileInfo::exists(w.work.file("tank.fbi.bak")));
        EXPECT_TRUE(window.editor().document().isChanged());
    }
}

// A line longer than the reader takes apart would read back as an empty row: such a value is refused.
TEST(UnitDocument, AValueTooLongToReadBackRefusesTheSave) {
    EditorWindow w;
    EditorHost& window = *w;
    const QByteArray old = unitFile({"Name=Tank", "Notes=short"});
    ASSERT_TRUE(w.open("tank.fbi", old));
    // TAB, "Notes", "=", the value and ";": 32,767 characters still fit, one more does not.
    window.editor().rows().valueBox(1).setText(QString(32767 - 8, QLatin1Char('x')));
    EXPECT_TRUE(window.editor().document().saveUnitFile());
    EXPECT_EQ(w.messages().size(), 0u);
    const QByteArray fits = w.work.read("tank.fbi");

    window.editor().rows().valueBox(1).setText(QString(32767 - 7, QLatin1Char('x')));
    EXPECT_FALSE(window.editor().document().saveUnitFile());
    expectFailureMessage(w, "Error saving unit file: ", w.work.file("tank.fbi"));
    const QString message = w.messages().empty() ? QString() : w.messages().front().text;
    EXPECT_TRUE(message.contains(QStringLiteral("\"Notes\""))) << message.toStdString();
    EXPECT_EQ(w.work.read("tank.fbi"), fits);
}

TEST(UnitDocument, TypingMarksTheUnitAndItsCaptionChangedAndSavingClearsBoth) {
    EditorWindow w;
    EditorHost& window = *w;
    ASSERT_TRUE(w.open("tank.fbi", unitFile({"Name=Tank", "Weapon1=LASER"})));
    w.activate();
    EXPECT_FALSE(window.editor().document().isChanged());
    window.editor().rows().valueBox(0).setText("set by the program");
    EXPECT_FALSE(window.editor().document().isChanged());

    for (forms::Control* control : {static_cast<forms::Control*>(&window.editor().rows().valueBox(0)),
                                    static_cast<forms::Control*>(&window.editor().rows().choiceBox(0))}) {
        typeInto(w, *control, "Z");
        EXPECT_TRUE(window.editor().document().isChanged());
        EXPECT_EQ(window.caption(), kCaption + "tank.fbi *") << "the mark of unsaved changes";
        EXPECT_TRUE(window.editor().document().saveUnitFile());
        EXPECT_FALSE(window.editor().document().isChanged());
        EXPECT_EQ(window.caption(), kCaption + "tank.fbi");
    }
    EXPECT_EQ(w.work.read("tank.fbi"), unitFile({"Name=Zset by the program", "Weapon1=ZLASER"}));

    // Undoing back to the saved point takes the mark away; a new unit starts without it.
    typeInto(w, window.editor().rows().valueBox(0), "Y");
    EXPECT_EQ(window.caption(), kCaption + "tank.fbi *");
    window.editor().undo();
    EXPECT_EQ(window.caption(), kCaption + "tank.fbi");
    typeInto(w, window.editor().rows().valueBox(0), "Y");
    ASSERT_TRUE(w.open("other.fbi", unitFile({"Name=Other"})));
    EXPECT_EQ(window.caption(), kCaption + "other.fbi");
}

} // namespace
} // namespace nirb::test
