#include "mod/mod_panel.h"
#include "mod/mod_scan.h"
#include "mod/mod_units_model.h"
#include "mod_fixture.h"
#include "support/non_regular_files.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <new>

namespace nirb::test {
namespace {

using mod::ModPanel;
using mod::ModUnitsModel;

// The panel once it has read folder.
std::unique_ptr<ModPanel> readPanel(const QString& folder) {
    auto panel = std::make_unique<ModPanel>();
    QSignalSpy read(panel.get(), &ModPanel::unitsRead);
    panel->openFolder(folder, tableCatalog());
    EXPECT_TRUE(read.wait(10000));
    EXPECT_FALSE(panel->isReading());
    return panel;
}

// The listed rows: file name, Name, Description, problem count, each row one text.
QStringList listed(const ModPanel& panel) {
    QStringList rows;
    const QAbstractItemModel* model = panel.list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ModUnitsModel::ColumnCount; ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

TEST(ModPanel, ListsEveryUnitOfTheModAndNarrowsAsTheUserTypes) {
    TableMod mod;
    const auto panel = readPanel(mod.root());
    // In the listing's order: by path.
    EXPECT_EQ(listed(*panel),
              (QStringList{"armlab.fbi|Lab|Builds tanks|1", "armtank.fbi|Tank|Main battle tank|0",
                           "CORSCOUT.FBI|Scout|Fast raider|0", "nameless.Fbi|||1"}));
    EXPECT_TRUE(panel->unreadableLabel()->isHidden());

    struct Case {
        const char* typed;
        QStringList files;
    };
    const Case cases[] = {
        {"arm", {"armlab.fbi", "armtank.fbi"}},
        {"SCOUT", {"CORSCOUT.FBI"}},             // file name, any letter case
        {"tank", {"armlab.fbi", "armtank.fbi"}}, // unit name, or Description ("Builds tanks")
        {"less", {"nameless.Fbi"}},
        {"zzz", {}},
        {"", {"armlab.fbi", "armtank.fbi", "CORSCOUT.FBI", "nameless.Fbi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        panel->filterBox()->setText(QString::fromUtf8(c.typed));
        QStringList files;
        for (const QString& row : listed(*panel))
            files << row.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(files, c.files);
    }
}

TEST(ModPanel, ReturnAndDoubleClickAskForTheUnitAndSelectionFollowsTheOpenUnit) {
    TableMod mod;
    const auto panel = readPanel(mod.root());
    QSignalSpy activated(panel.get(), &ModPanel::unitActivated);

    panel->filterBox()->setText(QStringLiteral("scout"));
    QTest::keyClick(panel->filterBox(), Qt::Key_Return);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toString(), mod.path("units/nested/CORSCOUT.FBI"));

    panel->filterBox()->clear();
    panel->selectUnit(mod.path("units/armtank.fbi"));
    EXPECT_EQ(panel->selectedUnit(), mod.path("units/armtank.fbi"));
    QTest::keyClick(panel->list(), Qt::Key_Return);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toString(), mod.path("units/armtank.fbi"));

    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const QRect cell = panel->list()->visualRect(panel->list()->model()->index(3, 1));
    // A view takes a double click on the item the press before it was on, as a real double click has.
    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(panel->list()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toString(), mod.path("units/nested/deeper/nameless.Fbi"));

    panel->selectUnit(mod.path("units/notes.txt")); // not a unit of the list: nothing selected
    EXPECT_EQ(panel->selectedUnit(), QString());
}

TEST(ModPanel, DownFromTheFilterGoesToTheFirstMatchAndAnotherFolderClearsTheFilter) {
    TableMod mod;
    TableMod other;
    const auto panel = readPanel(mod.root());
    panel->selectUnit(mod.path("units/armtank.fbi")); // the open unit
    panel->filterBox()->setText(QStringLiteral("a")); // armlab, armtank, nameless
    QTest::keyClick(panel->filterBox(), Qt::Key_Down);
    EXPECT_EQ(panel->selectedUnit(), mod.path("units/armlab.fbi"));

    QSignalSpy read(panel.get(), &ModPanel::unitsRead);
    panel->openFolder(mod.root(), tableCatalog()); // the same folder again keeps it
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(panel->filterBox()->text(), QStringLiteral("a"));
    panel->openFolder(other.root(), tableCatalog());
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(panel->filterBox()->text(), QString());
    EXPECT_EQ(panel->list()->model()->rowCount(), 4);
}

TEST(ModPanel, MemoryRunningOutOnTheReadingThreadEndsTheReadingWithAMessage) {
    TableMod mod;
    const auto panel = readPanel(mod.root());
    panel->scan()->setReader([](const std::string&, core::CheckCatalog&,
                                const core::ModReadControl&) -> core::ModUnits { throw std::bad_alloc(); });
    QSignalSpy failed(panel->scan(), &mod::ModScan::failed);
    panel->openFolder(mod.root(), tableCatalog());
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_FALSE(panel->isReading());
    EXPECT_EQ(panel->unreadableLabel()->text(),
              QStringLiteral("The mod could not be read: there is not enough memory."));
    EXPECT_FALSE(panel->unreadableLabel()->isHidden());
    EXPECT_EQ(panel->list()->model()->rowCount(), 4) << "the units read before stay";
}

TEST(ModPanel, AChangeOfTheModsWeaponsChecksItsUnitsAgain) {
    TableMod mod;
    const auto panel = readPanel(mod.root());
    const QString tank = mod.path("units/armtank.fbi");
    const auto problemsOfTank = [&] {
        for (const QString& row : listed(*panel)) {
            if (row.startsWith(QLatin1String("armtank.fbi|")))
                return row.section(QLatin1Char('|'), 3, 3);
        }
        return QString();
    };
    ASSERT_EQ(problemsOfTank(), QStringLiteral("0"));
    panel->selectUnit(tank);
    mod.write("weapons/lasers.tdf", "[light_laser]\n{\n}\n"); // HEAVY_LASER is gone
    EXPECT_TRUE(QTest::qWaitFor([&] { return problemsOfTank() == QStringLiteral("1"); }, 10000));
    EXPECT_FALSE(panel->isReading()) << "checked in place, not read as a whole";
    EXPECT_EQ(panel->selectedUnit(), tank);
}

TEST(ModPanel, NamesWhatCannotBeReadAndListsTheRest) {
    TableMod mod;
    ASSERT_TRUE(makeNamedPipe(mod.path("units/pipe.fbi")));
    ASSERT_TRUE(makeLink(mod.path("units"), mod.path("units/nested/loop")));
    ASSERT_TRUE(makeLink(mod.path("gone.fbi"), mod.path("units/dangling.FBI")));
    const auto panel = readPanel(mod.root());
    EXPECT_EQ(panel->list()->model()->rowCount(), 4);
    EXPECT_FALSE(panel->unreadableLabel()->isHidden());
    EXPECT_EQ(panel->unreadableLabel()->text(), QStringLiteral("2 files could not be read"));
    const QString details = panel->unreadableLabel()->toolTip();
    EXPECT_TRUE(details.contains(QStringLiteral("pipe.fbi: "))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("dangling.FBI: "))) << details.toStdString();
}

TEST(ModPanel, ANewFolderReplacesAReadingUnderWay) {
    TableMod first;
    TableMod second;
    second.write("units/extra.fbi", "[UNITINFO]\n{\nName=Extra;\n}\n");
    ModPanel panel;
    QSignalSpy read(&panel, &ModPanel::unitsRead);
    panel.openFolder(first.root(), tableCatalog());
    panel.openFolder(second.root(), tableCatalog());
    ASSERT_TRUE(read.wait(10000));
    QTest::qWait(50); // a result of the first reading would arrive now
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(panel.list()->model()->rowCount(), 5);
    EXPECT_EQ(panel.folder(), second.root());
}

} // namespace
} // namespace nirb::test
