// The mod panel's weapons and the list of a weapon's uses.
#include "mod/mod_panel.h"
#include "mod/mod_weapons_model.h"
#include "mod/weapon_uses_panel.h"
#include "mod_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::ModPanel;
using mod::ModWeaponsModel;

// The spy is created before openFolder, so a unitsRead sent during the call is still counted; the
// wait gives reading up to ten seconds.
std::unique_ptr<ModPanel> readWeaponsPanel(const QString& folder) {
    auto panel = std::make_unique<ModPanel>();
    QSignalSpy read(panel.get(), &ModPanel::unitsRead);
    panel->openFolder(folder, tableCatalog());
    EXPECT_TRUE(read.wait(10000));
    panel->showWeapons(true);
    return panel;
}

// The weapons listed: file, name, problem count.
QStringList weaponsListed(const ModPanel& panel) {
    // Each row comes out as its ColumnCount cells joined by "|", so a whole listing can be
    // compared in one check.
    QStringList rows;
    const QAbstractItemModel* model = panel.weaponList()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ModWeaponsModel::ColumnCount; ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

TEST(ModPanelWeapons, ListsTheModsWeaponsNarrowedByTheSameFilter) {
    TableMod mod;
    const auto panel = readWeaponsPanel(mod.root());
    EXPECT_TRUE(panel->showsWeapons());
    // The kind switch offers two choices, the units and the weapons.
    EXPECT_EQ(panel->kindSwitch()->count(), 2);
    // None of the fixture's weapons has a [DAMAGE] default: a note each.
    EXPECT_EQ(weaponsListed(*panel),
              (QStringList{"lasers.tdf|HEAVY_LASER|1", "lasers.tdf|light_laser|1", "lasers.tdf|Plasma|1"}));

    // The filter ignores letter case and also matches file names. One text narrows the weapons and
    // the units lists together.
    panel->filterBox()->setText(QStringLiteral("_LASER")); // any letter case
    EXPECT_EQ(weaponsListed(*panel), (QStringList{"lasers.tdf|HEAVY_LASER|1", "lasers.tdf|light_laser|1"}));
    // The units' list is narrowed by the same text.
    EXPECT_EQ(panel->list()->model()->rowCount(), 0);
    panel->filterBox()->setText(QStringLiteral("lasers.tdf")); // by file name
    EXPECT_EQ(weaponsListed(*panel).size(), 3);
    panel->filterBox()->setText(QStringLiteral("tank"));
    EXPECT_TRUE(weaponsListed(*panel).isEmpty());
    // With "tank", no weapon matches. armlab is kept because another of its fields holds "Builds
    // tanks".
    EXPECT_EQ(panel->list()->model()->rowCount(), 2); // armtank, and armlab which "Builds tanks"
}

TEST(ModPanelWeapons, ReturnAndDoubleClickAskForTheWeaponAtItsHeader) {
    TableMod mod;
    const auto panel = readWeaponsPanel(mod.root());
    QSignalSpy activated(panel.get(), &ModPanel::weaponActivated);
    QSignalSpy units(panel.get(), &ModPanel::unitActivated);

    panel->filterBox()->setText(QStringLiteral("plasma"));
    // With exactly one weapon left after filtering, Return in the filter box activates it. The
    // signal carries the file path and a line number.
    QTest::keyClick(panel->filterBox(), Qt::Key_Return);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), mod.path("weapons/lasers.tdf"));
    EXPECT_EQ(activated.at(0).at(1).toInt(), 8);
    activated.clear();

    panel->filterBox()->clear();
    // Down from the filter box moves into the list and selects its first row.
    QTest::keyClick(panel->filterBox(), Qt::Key_Down); // the first weapon listed
    EXPECT_EQ(panel->selectedWeapon(), QStringLiteral("HEAVY_LASER"));
    QTest::keyClick(panel->weaponList(), Qt::Key_Down);
    EXPECT_EQ(panel->selectedWeapon(), QStringLiteral("light_laser"));
    QTest::keyClick(panel->weaponList(), Qt::Key_Return);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(1).toInt(), 5);
    EXPECT_EQ(units.size(), 0);

    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const QRect cell = panel->weaponList()->visualRect(panel->weaponList()->model()->index(0, 1));
    // A single click first makes the row current; the double click then emits a second activation
    // for row 0.
    QTest::mouseClick(panel->weaponList()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(panel->weaponList()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated.at(1).at(1).toInt(), 1);

    // With the units shown, no weapon is selected and Return asks for a unit.
    panel->showWeapons(false);
    EXPECT_EQ(panel->selectedWeapon(), QString());
    panel->filterBox()->setText(QStringLiteral("tank"));
    QTest::keyClick(panel->filterBox(), Qt::Key_Return);
    EXPECT_EQ(units.size(), 1);
    EXPECT_EQ(activated.size(), 2);
}

TEST(ModPanelWeapons, ShiftF12AndF2OnAWeaponAskForItsUsesAndItsRename) {
    TableMod mod;
    const auto panel = readWeaponsPanel(mod.root());
    QSignalSpy uses(panel.get(), &ModPanel::findUsesRequested);
    QSignalSpy rename(panel.get(), &ModPanel::renameRequested);
    // Row 2 is Plasma, third in the listing order checked above.
    panel->weaponList()->setCurrentIndex(panel->weaponList()->model()->index(2, 0));
    QTest::keyClick(panel->weaponList(), Qt::Key_F12, Qt::ShiftModifier);
    QTest::keyClick(panel->weaponList(), Qt::Key_F2);
    QTest::keyClick(panel->weaponList(), Qt::Key_F12); // F12 alone is not Find Uses
    ASSERT_EQ(uses.size(), 1);
    EXPECT_EQ(uses.at(0).at(0).toString(), QStringLiteral("Plasma"));
    ASSERT_EQ(rename.size(), 1);
    EXPECT_EQ(rename.at(0).at(0).toString(), QStringLiteral("Plasma"));
}

// Writing a new weapon file is enough for the open panel to list it; the test only waits for the
// next unitsChecked.
TEST(ModPanelWeapons, AChangedWeaponFileIsListedAgain) {
    TableMod mod;
    const auto panel = readWeaponsPanel(mod.root());
    panel->weaponList()->setCurrentIndex(panel->weaponList()->model()->index(2, 0));
    ASSERT_EQ(panel->selectedWeapon(), QStringLiteral("Plasma"));
    mod.write(QStringLiteral("weapons/more.TDF"), "[ROCKET]\n{\n[DAMAGE]\n{\ndefault=9;\n}\n}\n");
    QSignalSpy checked(panel.get(), &ModPanel::unitsChecked);
    ASSERT_TRUE(checked.wait(10000));
    EXPECT_EQ(weaponsListed(*panel).size(), 4);
    // ROCKET has a [DAMAGE] default, so it carries no note and shows a count of 0.
    EXPECT_TRUE(weaponsListed(*panel).contains(QStringLiteral("more.TDF|ROCKET|0")));
    // The selection follows the weapon itself, not its row number, when the list is rebuilt.
    EXPECT_EQ(panel->selectedWeapon(), QStringLiteral("Plasma")); // the selection stays with its weapon
}

TEST(WeaponUsesPanel, ListsEachUseAndReturnOrADoubleClickAsksForItsRow) {
    mod::WeaponUsesPanel panel;
    QSignalSpy activated(&panel, &mod::WeaponUsesPanel::useActivated);
    const std::vector<core::WeaponUse> uses = {
        {"/mod/units/tank.fbi", 7, 2, u"Weapon1", u"LASER", true},
        {"/mod/units/bot.fbi", 4, 1, u"ExplodeAs", u"laser", true},
    };
    // Each use gives a unit path, a line, a number, the field name, the weapon name as written,
    // and a flag.
    panel.showUses(QStringLiteral("LASER"), uses);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Uses of LASER"));
    EXPECT_EQ(panel.summary()->text(), QStringLiteral("2 unit rows name LASER"));
    ASSERT_EQ(panel.list()->topLevelItemCount(), 2);
    const QTreeWidgetItem* second = panel.list()->topLevelItem(1);
    // The first column shows only the file name; the full path is passed only through the
    // activation signal.
    EXPECT_EQ(second->text(0), QStringLiteral("bot.fbi"));
    EXPECT_EQ(second->text(1), QStringLiteral("4"));
    EXPECT_EQ(second->text(2), QStringLiteral("ExplodeAs"));

    // The first use is current before any key is pressed, so Return activates it. Enter is handled
    // the same way as Return.
    QTest::keyClick(panel.list(), Qt::Key_Return); // the first use is current
    panel.list()->setCurrentItem(panel.list()->topLevelItem(1));
    QTest::keyClick(panel.list(), Qt::Key_Enter);
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("/mod/units/tank.fbi"));
    EXPECT_EQ(activated.at(0).at(1).toInt(), 7);
    EXPECT_EQ(activated.at(1).at(1).toInt(), 4);

    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect cell = panel.list()->visualItemRect(panel.list()->topLevelItem(0));
    QTest::mouseClick(panel.list()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(panel.list()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(activated.size(), 3);
    EXPECT_EQ(activated.at(2).at(1).toInt(), 7);

    // The third argument is the count of unreadable unit files, which the summary adds after the
    // count of matching rows.
    panel.showUses(QStringLiteral("GUN"), {}, 2);
    EXPECT_EQ(panel.list()->topLevelItemCount(), 0);
    EXPECT_EQ(panel.summary()->text(),
              QStringLiteral("0 unit rows name GUN; 2 unit files could not be read"));
}

} // namespace
} // namespace nirb::test
