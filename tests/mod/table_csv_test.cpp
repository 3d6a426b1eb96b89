/*
 * Tests exporting the field table to CSV and importing an edited CSV back into it. Each test
 * builds a CsvWindow, which copies the balance fixture into a temporary folder, reads its units
 * and adds two stored columns and one computed column. CSV files are written to and read from a
 * second temporary folder. The fake services record every message, question, answer and file
 * request, so a test can check what the user would have been asked, and can script the answer
 * before it calls import.
 */
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/unit_filter_proxy.h"
#include "mod_fixture.h"
#include "support/fake_services.h"

#include <QLineEdit>
#include <QTableView>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::FieldTable;
using mod::FieldTableModel;

// The balance fixture in a table showing MaxDamage, Side and the computed Total DPS, sorted by file name.
struct CsvWindow {
    QTemporaryDir dir;
    // Holds the CSV files apart from the copied mod, so no CSV ever lands inside the folder the
    // units are read from.
    QTemporaryDir out;
    FakeMessages messages;
    FakeFilePicker files;
    FakeSettings settings;
    FakeShell shell;
    // The fakes are declared above this member so they are built before it binds to them; members
    // are initialized in declaration order.
    forms::Services services{messages, files, settings, shell};
    FieldTable table{tableCatalog()};

    CsvWindow() {
        EXPECT_TRUE(copyTree(testData(QStringLiteral("balance-mod")), dir.path()));
        table.useServices(services);
        table.setModFolder(dir.path());
        core::CheckCatalog check(tableCatalog());
        table.setUnits(std::make_shared<const core::ModUnits>(
            core::readModUnits(QFile::encodeName(dir.path()).toStdString(), check)));
        for (const char* column : {"MaxDamage", "Side", "Total DPS"})
            EXPECT_TRUE(table.addColumn(QString::fromLatin1(column)));
        // Ascending file order is why every expected CSV lists scout, then tank, then wall.
        table.view()->sortByColumn(FieldTableModel::FileColumn, Qt::AscendingOrder);
    }
    FieldTableModel& model() { return *table.model(); }
    QByteArray exported() {
        const QString path = out.filePath(QStringLiteral("table.csv"));
        EXPECT_TRUE(table.exportCsvTo(path));
        return readFile(path);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    // Truncate lets one test import twice (a No, then a Yes) without the second text being
    // appended to the first.
    void import(const QByteArray& text) {
        const QString path = out.filePath(QStringLiteral("edited.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        table.importCsvFrom(path);
    }
    // Rows are matched on the file column's shown text, such as "tank.fbi". A missing row gives
    // "(no row)" rather than an empty string, so a check that expects an unset cell (QString())
    // cannot pass by accident.
    QString value(const QString& fileName, const QString& field) {
        for (int row = 0; row < model().rowCount(); ++row) {
            if (model().index(row, FieldTableModel::FileColumn).data().toString() == fileName)
                return model().index(row, model().columnOf(field)).data().toString();
        }
        return QStringLiteral("(no row)");
    }
};

TEST(TableCsv, ExportWritesTheRowsShownWithEveryColumnAsTheTableShowsIt) {
    CsvWindow w;
    // A formula's header does not start with "=", which a spreadsheet would take for a formula of its own.
    ASSERT_TRUE(w.table.addColumn(QStringLiteral("=MaxDamage/BuildCostMetal")));
    // Computed columns get " (computed)" in the header, and a formula's leading "=" is dropped.
    // For the tank, MaxDamage 1200 over BuildCostMetal 300 (as in its file checked below) gives 4.
    EXPECT_EQ(w.exported(),
              QByteArray("File,MaxDamage,Side,Total DPS (computed),MaxDamage/BuildCostMetal (computed)\r\n"
                         "units/scout.fbi,300,CORE,0,\r\n"
                         "units/tank.fbi,1200,ARM,110,4\r\n"
                         "units/wall.fbi,5000,ARM,0,\r\n"));
    // The column is removed by the same "=" text it was added with.
    w.table.removeColumn(QStringLiteral("=MaxDamage/BuildCostMetal"));
    // An unsaved edit is exported as the table shows it; a filter leaves the rows it hides out.
    w.table.filterBox()->setText(QStringLiteral("a"));
    ASSERT_TRUE(
        w.model().setData(w.model().index(1, w.model().columnOf("Side")), QStringLiteral("Say \"hi\", ok")));
    const QByteArray text = w.exported();
    EXPECT_FALSE(text.contains("scout"));
    // The value has a comma and quotes, so it is written quoted, with each inner quote doubled.
    EXPECT_TRUE(text.contains("\"Say \"\"hi\"\", ok\"")) << text.toStdString();
    EXPECT_EQ(w.table.statusText(), QStringLiteral("2 units exported"));

    // The fake picker hands out this path for the next request. exportCsv asks for it once, as a
    // save dialog, and writes the same bytes as exportCsvTo.
    w.files.choices = {w.out.filePath(QStringLiteral("picked.csv"))};
    w.table.exportCsv();
    ASSERT_EQ(w.files.requests.size(), 1u);
    EXPECT_TRUE(w.files.requests[0].save);
    EXPECT_EQ(CsvWindow::readFile(w.out.filePath(QStringLiteral("picked.csv"))), text);
}

TEST(TableCsv, ExportThenImportWithoutAChangeChangesNothing) {
    CsvWindow w;
    w.import(w.exported());
    // An unchanged file raises no message of any kind and pushes nothing onto the undo stack.
    EXPECT_TRUE(w.messages.shown.empty()); // not even a question
    EXPECT_FALSE(w.model().hasChanges());
    EXPECT_EQ(w.model().undoStack()->count(), 0);
    EXPECT_TRUE(w.table.statusText().startsWith(QStringLiteral("Nothing to import")));
}

TEST(TableCsv, AnEditedFileChangesExactlyThoseCellsAfterAYesAsOneStep) {
    CsvWindow w;
    QByteArray text = w.exported();
    // This must run before the tank's line below gains its empty Armor value, or the pattern would
    // no longer match.
    text.replace("units/tank.fbi,1200,ARM,110",
                 "units/tank.fbi,1600,ARM,999"); // the computed 999 is passed over
    // Armor goes in as a new second column. Scout gets 5; the empty values for tank and wall are
    // not counted as changes, so the total is 2.
    text.replace("File,MaxDamage", "File,Armor,MaxDamage");
    text.replace("units/scout.fbi,", "units/scout.fbi,5,");
    text.replace("units/tank.fbi,", "units/tank.fbi,,");
    text.replace("units/wall.fbi,", "units/wall.fbi,,");

    // No: nothing changes.
    w.messages.answers = {forms::Answer::No};
    // The No answer leaves the model untouched, but the question text still shows the full plan:
    // changed values and new fields with their unit counts.
    w.import(text);
    ASSERT_EQ(w.messages.questions.size(), 1u);
    const QString& question = w.messages.questions[0];
    EXPECT_TRUE(question.startsWith(QStringLiteral("2 values in 2 units will change.\r\n"
                                                   "New fields to add: Armor (1 unit).")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("units/tank.fbi: MaxDamage 1200 → 1600")));
    EXPECT_TRUE(question.contains(QStringLiteral("units/scout.fbi: Armor (not set) → 5")));
    EXPECT_FALSE(w.model().hasChanges());

    w.messages.answers = {forms::Answer::Yes};
    // The same text is imported again and asked again. With Yes, the whole import is pushed as a
    // single undo step.
    w.import(text);
    EXPECT_EQ(w.model().undoStack()->count(), 1);
    EXPECT_EQ(w.value("tank.fbi", "MaxDamage"), QStringLiteral("1600"));
    // The 999 in the file's computed column has no effect; the shown Total DPS stays 110.
    EXPECT_EQ(w.value("tank.fbi", "Total DPS"), QStringLiteral("110"));
    EXPECT_EQ(w.value("scout.fbi", "Armor"), QStringLiteral("5")); // its column shown
    EXPECT_EQ(w.value("wall.fbi", "Armor"), QString());
    EXPECT_EQ(w.model().changedUnitCount(), 2);
    EXPECT_EQ(w.table.statusText(), QStringLiteral("2 values in 2 units imported"));

    // One undo takes the whole import back.
    w.model().undoStack()->undo();
    EXPECT_EQ(w.value("tank.fbi", "MaxDamage"), QStringLiteral("1200"));
    EXPECT_EQ(w.value("scout.fbi", "Armor"), QString());
    EXPECT_FALSE(w.model().hasChanges());
    // The import is redone so that Save All has it to write.
    w.model().undoStack()->redo();

    // Save All writes those two lines and nothing else.
    const QByteArray wallBefore = CsvWindow::readFile(w.dir.filePath(QStringLiteral("units/wall.fbi")));
    w.table.saveAll();
    // Only the MaxDamage line of the tank's file differs; every other byte, CRLF endings included,
    // is kept.
    EXPECT_EQ(
        CsvWindow::readFile(w.dir.filePath(QStringLiteral("units/tank.fbi"))),
        QByteArray(
            "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tSide=ARM;\r\n\tMaxDamage=1600;\r\n\tBuildCostMetal=300;\r\n"
            "\tMaxVelocity=2;\r\n\tWeapon1=CANNON;\r\n\tWeapon2=rocket;\r\n\tWeapon3=NONE;\r\n}\r\n"));
    EXPECT_TRUE(
        CsvWindow::readFile(w.dir.filePath(QStringLiteral("units/scout.fbi"))).contains("\tArmor=5;\r\n"));
    // Wall had no changed value, so its file stays byte for byte as it was.
    EXPECT_EQ(CsvWindow::readFile(w.dir.filePath(QStringLiteral("units/wall.fbi"))), wallBefore);
}

TEST(TableCsv, AFileItCannotMatchIsRefusedNamingItsRowsAndColumns) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Column 16 in the last case is where the opening quote sits: "units/tank.fbi," is 15
    // characters long.
    const Case cases[] = {
        {"File,MaxDamage\r\nunits/tank.fbi,1\r\nunits/ghost.fbi,2\r\n",
         "Line 3: no unit of the table is \"units/ghost.fbi\"."},
        {"File,Max;Damage\r\nunits/tank.fbi,1\r\n", "Column 2, \"Max;Damage\", is no field name."},
        {"Unit,MaxDamage\r\nunits/tank.fbi,1\r\n", "Column 1 is \"Unit\", not the file column (File)."},
        {"File,MaxDamage\r\nunits/tank.fbi,1,2\r\n", "Line 2: 3 values where the header has 2."},
        {"File,MaxDamage\r\nunits/tank.fbi,1\r\nunits/tank.fbi,2\r\n",
         "Line 3: \"units/tank.fbi\" again (first on line 2)."},
        {"File,MaxDamage\r\nunits/tank.fbi,\"1\r\n",
         "the quoted value opened on line 2, column 16 is never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CsvWindow w;
        // Yes is queued, yet each case must end in exactly one refusal and no question, so every
        // check runs before anything is asked.
        w.messages.answers = {forms::Answer::Yes};
        w.import(QByteArray(c.text));
        ASSERT_EQ(w.messages.shown.size(), 1u);
        EXPECT_TRUE(w.messages.questions.empty());
        EXPECT_TRUE(w.messages.shown[0].text.contains(QString::fromUtf8(c.says)))
            << w.messages.shown[0].text.toStdString();
        EXPECT_FALSE(w.model().hasChanges());
    }
    // Every row and column not matched is named at once.
    CsvWindow w;
    w.import("File,MaxDamage,,Side\r\nunits/a.fbi,1,,x\r\nunits/b.fbi,1,,x\r\n");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text,
              QStringLiteral("The file was not imported: its rows and columns must name "
                             "the table's units and fields.\r\n"
                             "Column 3 has no field name.\r\n"
                             "Line 2: no unit of the table is \"units/a.fbi\".\r\n"
                             "Line 3: no unit of the table is \"units/b.fbi\"."));
}

} // namespace
} // namespace nirb::test
