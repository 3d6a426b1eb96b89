// A configuration file the editor cannot use, or one far larger than it was made for: the editor starts,
// says what it could not read, and units still open, are made and show their help as far as the catalog
// allows.
#include "faults/fault_harness.h"
#include "shell/program.h"
#include "support/non_regular_files.h"

#include <functional>

namespace nirb::test {
namespace {

const QByteArray kUnitNameEntry = "UnitName=;Internal name;Help for UnitName.\r\n";

TEST(CatalogFault, TheEditorStartsAndWorksWithWhatItCouldRead) {
    struct Case {
        const char* what;
        std::function<void(const TempWorkDir&)> make; // puts nirb.cfg in place
        bool reported;                                // the file cannot be read
        std::size_t fields;
        std::size_t weapons;
        QString help; // what F1 on the UnitName row of the land unit shows
    };
    const Case cases[] = {
        {"a folder",
         [](const TempWorkDir& work) { ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("nirb.cfg"))); },
         true, 0, 0, ""},
        {"an empty file", [](const TempWorkDir& work) { work.write(QStringLiteral("nirb.cfg"), ""); }, false,
         1, 1, ""},
        {"a million entry lines",
         [](const TempWorkDir& work) {
             work.write(QStringLiteral("nirb.cfg"),
                        "[UNITINFO]\r\n" + numberedLines(899999, "Filler", "=0;;\r\n") + kUnitNameEntry +
                            "[WEAPONS]\r\n" + numberedLines(100000, "GUN", ";\r\n"));
         },
         false, 900000, 100000, "Help for UnitName."},
        {"a line of 100,000 characters",
         [](const TempWorkDir& work) {
             work.write(QStringLiteral("nirb.cfg"), "[UNITINFO]\r\nLong=" + QByteArray(100000, 'x') +
                                                        ";tip;help\r\n" + kUnitNameEntry + "[WEAPONS]\r\n" +
                                                        QByteArray(100000, 'w') + ";\r\nGUN;\r\n");
         },
         false, 2, 2, "Help for UnitName."},
        // Not a byte of these is read: a pipe would wait for a writer for good, a device never ends.
        {"a named pipe",
         [](const TempWorkDir& work) { ASSERT_TRUE(makeNamedPipe(work.file(QStringLiteral("nirb.cfg")))); },
         true, 0, 0, ""},
        {"a link to /dev/zero",
         [](const TempWorkDir& work) {
             ASSERT_TRUE(makeLink(QStringLiteral("/dev/zero"), work.file(QStringLiteral("nirb.cfg"))));
         },
         true, 0, 0, ""},
        {"a file larger than the largest unit",
         [](const TempWorkDir& work) {
             ASSERT_TRUE(makeSparseFile(work.file(QStringLiteral("nirb.cfg")),
                                        qint64(editor::UnitDocument::kMaxFileBytes) + 1));
         },
         true, 0, 0, ""},
    };
    // Read when the window loads, or read ahead as the program's start does: the same either way.
    for (const bool readAhead : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(readAhead ? "read ahead" : "read on load");
            ShellHarness shell;
            for (const char* name : {"land unit.cfg", "sea unit.cfg", "air unit.cfg"})
                shell.work.copyFrom(shippedData(QLatin1String(name)), QLatin1String(name));
            c.make(shell.work);
            if (readAhead) {
                shell.catalogPreload = shell::startReadingCatalog({});
                ASSERT_NE(shell.catalogPreload, nullptr);
            }
            shell::MainWindow& window = shell.openActive();

            if (c.reported) {
                expectOneReport(shell.fakes.messages,
                                QStringLiteral("Error opening NIRB configuration file: nirb.cfg"));
            } else {
                EXPECT_TRUE(shell.fakes.messages.shown.empty());
            }
            EXPECT_EQ(window.editor().catalog().loaded, !c.reported);
            EXPECT_EQ(window.editor().catalog().fieldNames.size(), c.fields);
            EXPECT_EQ(window.editor().catalog().weaponList.size(), c.weapons);
            shell.fakes.messages.shown.clear();

            // A typical unit: the land template, each of its field names looked up in the catalog.
            shell.choose("mnuNewLand");
            EXPECT_TRUE(shell.fakes.messages.shown.empty());
            EXPECT_EQ(window.caption(), QStringLiteral("NIRB (Unit Field Editor)     land unit.fbi"));
            ASSERT_GT(window.editor().rows().rowCount(), 30);
            const int unitName = shell.rowOf(QStringLiteral("UnitName"));
            ASSERT_GE(unitName, 0);
            // A catalog read without the field says so in the row's tooltip; one that could not be read
            // checks nothing.
            EXPECT_EQ(window.editor().rows().valueBox(unitName).toolTip(),
                      !c.help.isEmpty() ? "Internal name"
                      : c.reported      ? ""
                                        : "'UnitName' is not in the field catalog");
            const int weapon = shell.rowOf(QStringLiteral("Weapon1"));
            ASSERT_GE(weapon, 0);
            const int box = window.editor().rows().record(weapon).choiceBox;
            EXPECT_EQ(box < 0, c.weapons == 0) << "a choice box only over a list with entries";
            if (box >= 0) {
                EXPECT_EQ(window.editor().rows().choiceBox(box).listCount(),
                          std::min<int>(int(c.weapons), 32767));
            }

            // F1 shows the field's help when the catalog has it, and nothing otherwise.
            window.editor().rows().valueBox(unitName).setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            const std::vector<FakeMessages::Shown> shown = reports(shell.fakes.messages);
            if (c.help.isEmpty()) {
                EXPECT_TRUE(shown.empty());
            } else {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown.front().text, c.help);
            }
            shell.fakes.messages.shown.clear();

            // New Advanced makes one row per catalog entry; a catalog larger than any unit is refused.
            ShellHarness::typeInto(window.editor().rows().valueBox(unitName), QStringLiteral("X"));
            const UnitState before = stateOf(window);
            shell.fakes.messages.answers.push_back(forms::Answer::No);
            shell.choose("mnuNewAdvanced");
            if (c.fields > 32766) {
                const QString text = expectOneReport(
                    shell.fakes.messages, QStringLiteral("The field catalog cannot be made into a unit."));
                EXPECT_TRUE(text.contains(QStringLiteral("32766"))) << text.toStdString();
                EXPECT_EQ(stateOf(window), before);
            } else {
                EXPECT_TRUE(reports(shell.fakes.messages).empty());
                // A unit of no field is a problem, when a catalog was read to check it against.
                EXPECT_EQ(window.caption(), QStringLiteral("NIRB (Unit Field Editor)     MyAdvUnit.fbi") +
                                                (c.fields <= 1 && !c.reported ? "  (1 problem)" : ""));
                // A catalog without fields (its arrays hold only their first, empty element) makes an empty
                // unit.
                EXPECT_EQ(std::size_t(window.editor().rows().rowCount()), c.fields <= 1 ? 0 : c.fields);
            }
        }
}

} // namespace
} // namespace nirb::test
