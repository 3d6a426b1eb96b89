// A mod's weapons in the main window: Find Uses and Rename Weapon from the Weapon menu, Save All from File.
#include "mod/mod_panel.h"
#include "mod/mod_weapons_model.h"
#include "mod/weapon_links.h"
#include "mod/weapon_rename_dialog.h"
#include "mod/weapon_uses_panel.h"
#include "shell_harness.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// Gives each test a fresh working folder with the shipped data, a copy of table-mod, and a main
// window whose mod panel has finished reading. Setup failures are EXPECTs, so a test carries on
// and fails later.
struct WeaponShell {
    test::ShellHarness shell;
    QString mod;
    shell::MainWindow* window = nullptr;
    mod::ModPanel* panel = nullptr;

    WeaponShell() {
        shell.seedShippedData();
        mod = shell.work.file(QStringLiteral("mod"));
        EXPECT_TRUE(test::copyTree(test::testData(QStringLiteral("table-mod")), mod));
        window = &shell.open();
        window->mod().openFolder(mod);
        panel = window->mod().panel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isReading() && panel->units() != nullptr; }, 10000));
    }
    // Absolute paths let comparisons with the editor's document location match whatever spelling
    // the mod folder has.
    QString path(const char* relative) const {
        return QFileInfo(mod + QLatin1Char('/') + QLatin1String(relative)).absoluteFilePath();
    }
    // Reads the file as bytes; a file that cannot be opened gives an empty array.
    QByteArray read(const char* relative) const {
        QFile file(path(relative));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Shows the weapon list and selects the row whose WeaponRole equals the name exactly. The
    // assert checks that the panel's selection agrees, so a name that is not listed fails here.
    void selectWeapon(const QString& name) {
        panel->showWeapons(true);
        QAbstractItemModel* list = panel->weaponList()->model();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->index(row, 0).data(mod::ModWeaponsModel::WeaponRole).toString() == name)
                panel->weaponList()->setCurrentIndex(list->index(row, 0));
        }
        ASSERT_EQ(panel->selectedWeapon(), name);
    }
};

TEST(WeaponLinks, FindUsesListsTheUnitRowsNamingTheSelectedWeaponAndOpensOne) {
    WeaponShell s;
    s.shell.choose("mnuWeaponFindUses"); // nothing selected: the weapons are shown to choose from
    EXPECT_TRUE(s.shell.fakes.messages.shown.empty());
    EXPECT_TRUE(s.panel->showsWeapons());
    EXPECT_EQ(s.window->mod().weaponLinks().usesPanel(), nullptr);

    s.selectWeapon(QStringLiteral("HEAVY_LASER"));
    s.shell.choose("mnuWeaponFindUses");
    mod::WeaponUsesPanel* uses = s.window->mod().weaponLinks().usesPanel();
    ASSERT_NE(uses, nullptr);
    EXPECT_TRUE(uses->isVisible());
    // Exactly one use: armtank.fbi, with 8 in the second column and Weapon1 as the key naming the
    // weapon.
    ASSERT_EQ(uses->list()->topLevelItemCount(), 1);
    EXPECT_EQ(uses->list()->topLevelItem(0)->text(0), QStringLiteral("armtank.fbi"));
    EXPECT_EQ(uses->list()->topLevelItem(0)->text(1), QStringLiteral("8"));
    EXPECT_EQ(uses->list()->topLevelItem(0)->text(2), QStringLiteral("Weapon1"));

    // Return on the list opens the current use in the editor.
    QTest::keyClick(uses->list(), Qt::Key_Return);
    EXPECT_EQ(s.window->editor().document().location().path(), s.path("units/armtank.fbi"));
}

TEST(WeaponLinks, RenameShowsEveryLineFirstAndSaveAllWritesThem) {
    WeaponShell s;
    // Contents before the rename, kept to prove that nothing reaches disk before Save All and that
    // armtank.fbi is never touched.
    const QByteArray lasers = s.read("weapons/lasers.tdf");
    const QByteArray scout = s.read("units/nested/CORSCOUT.FBI");
    const QByteArray tank = s.read("units/armtank.fbi");
    s.selectWeapon(QStringLiteral("light_laser"));
    s.shell.choose("mnuWeaponRename");
    mod::WeaponRenameDialog* dialog = s.window->mod().weaponLinks().renameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->renameButton()->isEnabled()); // the name as it is

    dialog->nameBox()->setText(QStringLiteral("plasma")); // another weapon's, in another letter case
    EXPECT_FALSE(dialog->renameButton()->isEnabled());
    // A rejected name lists no changes.
    EXPECT_EQ(dialog->changes()->count(), 0);

    dialog->nameBox()->setText(QStringLiteral("PULSE"));
    ASSERT_TRUE(dialog->renameButton()->isEnabled());
    // Two lines change: the section header in lasers.tdf and the Weapon1 key in CORSCOUT.FBI, each
    // shown before and after.
    ASSERT_EQ(dialog->changes()->count(), 2);
    EXPECT_EQ(dialog->changes()->item(0)->text(),
              QStringLiteral("lasers.tdf:5   [light_laser]   \u2192   [PULSE]"));
    EXPECT_EQ(dialog->changes()->item(1)->text(),
              QStringLiteral("CORSCOUT.FBI:7   Weapon1=light_laser;   \u2192   Weapon1=PULSE;"));
    EXPECT_EQ(s.read("weapons/lasers.tdf"), lasers); // shown, not done

    s.shell.fakes.messages.shown.clear();
    // Rename reports its one weapon file and one unit, yet the disk still holds the old bytes
    // until Save All.
    dialog->renameButton()->click();
    ASSERT_EQ(s.shell.fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(s.shell.fakes.messages.shown[0].text.startsWith(
        QStringLiteral("Renamed in its weapon file and 1 unit.")));
    EXPECT_EQ(s.read("weapons/lasers.tdf"), lasers);

    // Save All writes just the two renamed lines. armtank.fbi, which names HEAVY_LASER, stays byte
    // for byte the same.
    s.shell.choose("mnuFileSaveAll");
    EXPECT_EQ(s.read("weapons/lasers.tdf"), QByteArray(lasers).replace("[light_laser]", "[PULSE]"));
    EXPECT_EQ(s.read("units/nested/CORSCOUT.FBI"), QByteArray(scout).replace("=light_laser;", "=PULSE;"));
    EXPECT_EQ(s.read("units/armtank.fbi"), tank);
    // The panel lists the weapon by its new name.
    QStringList names;
    for (const core::ListedWeapon& weapon : s.panel->weaponsModel()->weapons().weapons)
        names << QString::fromStdU16String(weapon.name);
    // Only light_laser's entry changed; the other two names are listed as before.
    EXPECT_EQ(names, (QStringList{"HEAVY_LASER", "PULSE", "Plasma"}));
}

} // namespace

// The panel's weapons count the problems of the weapon files' check with the window's weapon catalog: a key
// the catalog does not know among them.
TEST(WeaponLinks, ThePanelCountsTheKeysTheWeaponCatalogDoesNotKnow) {
    // Opens the same one-unit mod without and then with weapons.cfg, so any difference in the
    // count comes only from the catalog.
    for (const bool withCatalog : {false, true}) {
        SCOPED_TRACE(withCatalog ? "with weapons.cfg" : "without");
        test::ShellHarness shell;
        shell.seedShippedData();
        if (withCatalog)
            shell.work.copyFrom(test::shippedData(QStringLiteral("weapons.cfg")),
                                QStringLiteral("weapons.cfg"));
        QDir(shell.work.path()).mkpath(QStringLiteral("mod/units"));
        QDir(shell.work.path()).mkpath(QStringLiteral("mod/weapons"));
        shell.work.write(QStringLiteral("mod/units/tank.fbi"), "[UNITINFO]\n{\n\tName=Tank;\n}\n");
        shell.work.write(QStringLiteral("mod/weapons/odd.tdf"),
                         "[ODD]\n{\n\treloadtim=1;\n\t[DAMAGE]\n\t{\n\t\tdefault=5;\n\t}\n}\n");
        shell::MainWindow& window = shell.open();
        window.mod().openFolder(shell.work.file(QStringLiteral("mod")));
        mod::ModPanel* panel = window.mod().panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isReading() && panel->units() != nullptr; }, 10000));
        panel->showWeapons(true);
        const QAbstractItemModel* list = panel->weaponList()->model();
        ASSERT_EQ(list->rowCount(), 1);
        // With the catalog that unknown key counts as one problem. Without the catalog the count
        // is 0.
        EXPECT_EQ(list->index(0, mod::ModWeaponsModel::ProblemsColumn).data().toInt(), withCatalog ? 1 : 0);
    }
}
