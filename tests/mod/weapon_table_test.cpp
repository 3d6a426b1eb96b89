// The field table's switch to the mod's weapons: one row per weapon, its keys as columns, Save All.
#include "core/mod_weapon_list.h"
#include "core/whole_file.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/unit_filter_proxy.h"
#include "mod/weapon_rename_step.h"
#include "mod_fixture.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::FieldTable;
using mod::FieldTableModel;

// The file name's upper-case extension, the blanks around "=", the trailing comment, the comment
// line between sections and the nested [DAMAGE] blocks all check that a save changes only the
// values.
const QString kGuns = QStringLiteral("weapons/guns.TDF");
const QByteArray kGunsBytes =
    "[GUN]\r\n{\r\n\trange=300;\r\n\treloadtime = 1.5 ; // slow\r\n\t[DAMAGE]\r\n\t{\r\n"
    "\t\tdefault=20;\r\n\t}\r\n}\r\n// flak below\r\n[Flak]\r\n{\r\n\trange=700;\r\n"
    "\t[DAMAGE]\r\n\t{\r\n\t\tdefault=8;\r\n\t}\r\n}\r\n";

struct WeaponTable {
    TableMod mod;
    FieldTable table{tableCatalog()};

    // The guns file is written before the mod is read, so it is listed together with the fixture's
    // lasers.tdf.
    WeaponTable() {
        mod.write(kGuns, kGunsBytes);
        table.setUnits(readMod(mod.root()));
        table.setWeapons(core::readWeaponTableRows(
            core::listModWeapons(QFile::encodeName(mod.root()).toStdString(), nullptr).files));
        table.showWeapons(true);
    }
    FieldTableModel& weapons() { return *table.weaponModel(); }
    // The shown rows: file, weapon, then each column's text.
    QStringList shown() {
        QStringList rows;
        const QAbstractItemModel& view = *table.proxy();
        for (int row = 0; row < view.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < view.columnCount(); ++column)
                cells << view.index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    void select(int column, const QList<int>& rows) {
        QItemSelectionModel* selection = table.view()->selectionModel();
        // The selection is cleared first, so each call selects exactly the given rows in one
        // column.
        selection->clearSelection();
        for (int row : rows)
            selection->select(table.proxy()->index(row, column), QItemSelectionModel::Select);
    }
};

TEST(WeaponTable, OneRowPerWeaponWithAColumnPerKeyAndSortedAsNumbers) {
    WeaponTable t;
    EXPECT_TRUE(t.table.showsWeapons());
    // Index 1 of the kind switch is the weapons; the name column's header then reads "Weapon".
    EXPECT_EQ(t.table.kindSwitch()->currentIndex(), 1);
    EXPECT_EQ(t.table.proxy()->headerData(FieldTableModel::NameColumn, Qt::Horizontal).toString(),
              QStringLiteral("Weapon"));
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("range")));
    // "DAMAGE.default" names the default key inside a weapon's [DAMAGE] section.
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("DAMAGE.default")));
    EXPECT_EQ(t.shown(),
              (QStringList{"guns.TDF|GUN|300|20", "guns.TDF|Flak|700|8", "lasers.tdf|HEAVY_LASER||",
                           "lasers.tdf|light_laser||", "lasers.tdf|Plasma||"}));
    // The sort compares numbers, so 8 comes before 20, where text order would put "20" first.
    t.table.view()->sortByColumn(FieldTableModel::FirstFieldColumn + 1, Qt::AscendingOrder); // 8 before 20
    EXPECT_EQ(t.shown().mid(0, 2), (QStringList{"guns.TDF|Flak|700|8", "guns.TDF|GUN|300|20"}));
    t.table.filterBox()->setText(QStringLiteral("flak"));
    EXPECT_EQ(t.shown(), QStringList{"guns.TDF|Flak|700|8"});

    // The units keep their own columns and rows behind the switch.
    t.table.showWeapons(false);
    // Back on the units, only the fixed columns show: the columns added here belong to the
    // weapons.
    EXPECT_EQ(t.table.proxy()->columnCount(), FieldTableModel::FirstFieldColumn);
    EXPECT_EQ(t.table.proxy()->headerData(FieldTableModel::NameColumn, Qt::Horizontal).toString(),
              QStringLiteral("Unit name"));
}

TEST(WeaponTable, BatchExpressionsUndoAndSaveAllWriteEachWeaponIntoItsOwnText) {
    WeaponTable t;
    // Written in lower case, "damage.default" still finds the [DAMAGE] section.
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("damage.default")));
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("reloadtime")));
    const int damage = FieldTableModel::FirstFieldColumn;
    t.select(damage, {0, 1}); // both weapons of one file
    // "*1.5" scales each selected value: 20 becomes 30 and 8 becomes 12. Flak has no reloadtime,
    // so that cell stays empty.
    t.table.setSelectedCells(QStringLiteral("*1.5"));
    EXPECT_EQ(t.shown().mid(0, 2), (QStringList{"guns.TDF|GUN|30|1.5", "guns.TDF|Flak|12|"}));
    t.select(damage + 1, {0});
    t.table.setSelectedCells(QStringLiteral("2"));
    // The batch and the single edit are one undo step each.
    EXPECT_EQ(t.weapons().undoStack()->count(), 2);
    t.table.undoAction()->trigger();
    EXPECT_EQ(t.shown().at(0), QStringLiteral("guns.TDF|GUN|30|1.5"));
    t.table.redoAction()->trigger();
    EXPECT_TRUE(t.table.saveAllAction()->isEnabled());

    t.table.saveAll();
    EXPECT_FALSE(t.table.hasUnsavedChanges());
    QByteArray expected = kGunsBytes;
    // The rewrite keeps "reloadtime = 1.5 ;" in its own layout, with its blanks and its "// slow",
    // and changes only the number.
    expected.replace("default=20;", "default=30;")
        .replace("default=8;", "default=12;")
        .replace("reloadtime = 1.5 ;", "reloadtime = 2 ;");
    EXPECT_EQ(t.mod.read(kGuns), expected);
    EXPECT_EQ(t.shown().at(0), QStringLiteral("guns.TDF|GUN|30|2"));

    // Undone after Save All: changed again, and written back to what it was.
    t.table.undoAction()->trigger();
    // Both steps are undone, so this Save All writes the original values back.
    t.table.undoAction()->trigger();
    t.table.saveAll();
    EXPECT_EQ(t.mod.read(kGuns), kGunsBytes);
}

TEST(WeaponTable, AKeyAWeaponLacksIsAddedInItsSectionAndAFileChangedOnDiskIsNotWritten) {
    WeaponTable t;
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("burst")));
    t.select(FieldTableModel::FirstFieldColumn, {1});
    t.table.setSelectedCells(QStringLiteral("3"));
    t.table.saveAll();
    // Flak had no burst, so it is added with its section's tab indent, right after range and
    // before its [DAMAGE] block.
    EXPECT_EQ(t.mod.read(kGuns),
              QByteArray(kGunsBytes).replace("\trange=700;\r\n", "\trange=700;\r\n\tburst=3;\r\n"));

    t.select(FieldTableModel::FirstFieldColumn, {0});
    t.table.setSelectedCells(QStringLiteral("2"));
    const QByteArray changed = t.mod.read(kGuns) + "// edited elsewhere\r\n";
    // The file is changed on disk after the edit. Save All then leaves it alone, and the edit
    // stays unsaved.
    t.mod.write(kGuns, changed);
    t.table.saveAll();
    EXPECT_TRUE(t.table.hasUnsavedChanges());
    EXPECT_EQ(t.mod.read(kGuns), changed);
}

TEST(WeaponTable, AWeaponRenamedAndItsKeysEditedAreBothWrittenBySaveAll) {
    WeaponTable t;
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("range")));
    t.select(FieldTableModel::FirstFieldColumn, {1});
    // "+50" adds to the value: Flak's range goes from 700 to 750.
    t.table.setSelectedCells(QStringLiteral("+50"));

    core::ModTexts texts;
    for (const QString& file : {kGuns, QStringLiteral("weapons/lasers.tdf")}) {
        const std::string path = QFile::encodeName(t.mod.path(file)).toStdString();
        texts.weaponFiles.push_back({path, core::readWholeFile(path).bytes});
    }
    for (const core::ModUnit& unit : t.table.model()->units()->units)
        texts.units.push_back({unit.path, core::readWholeFile(unit.path).bytes});
    const core::WeaponRenameResult rename = core::planWeaponRename(texts, u"flak", u"AA_GUN");
    ASSERT_TRUE(rename.plan);
    // The rename goes onto the units model, while the range edit sits in the weapons model. One
    // Save All writes both into the same file.
    ASSERT_EQ(mod::pushWeaponRename(*t.table.model(), *rename.plan, texts), QString());

    t.table.saveAll();
    EXPECT_FALSE(t.table.hasUnsavedChanges());
    EXPECT_EQ(t.mod.read(kGuns),
              QByteArray(kGunsBytes).replace("[Flak]", "[AA_GUN]").replace("range=700;", "range=750;"));
}

} // namespace
} // namespace nirb::test
