// A weapon's rename held with the field table's unsaved changes: one step of its history, written by Save
// All.
#include "core/whole_file.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/weapon_rename_dialog.h"
#include "mod/weapon_rename_step.h"
#include "mod_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::FieldTable;
using mod::FieldTableModel;

const QString kLasers = QStringLiteral("weapons/lasers.tdf");
const QString kTank = QStringLiteral("units/armtank.fbi");
const QString kScout = QStringLiteral("units/nested/CORSCOUT.FBI");

// The mod's texts as a rename reads them: its weapon file, and its units in the table's order.
std::shared_ptr<core::ModTexts> textsOf(const TableMod& mod, const FieldTableModel& model) {
    auto texts = std::make_shared<core::ModTexts>();
    const std::string lasers = QFile::encodeName(mod.path(kLasers)).toStdString();
    texts->weaponFiles.push_back({lasers, core::readWholeFile(lasers).bytes});
    for (const core::ModUnit& unit : model.units()->units)
        texts->units.push_back({unit.path, core::readWholeFile(unit.path).bytes});
    return texts;
}

struct RenameTable {
    TableMod mod;
    FieldTable table{tableCatalog()};
    QByteArray lasers = mod.read(kLasers);
    QByteArray tank = mod.read(kTank);
    QByteArray scout = mod.read(kScout);

    RenameTable() { table.setUnits(readMod(mod.root())); }
    FieldTableModel& model() { return *table.model(); }

    // Plans and pushes the rename; the reason when it is refused.
    QString rename(const std::u16string& from, const std::u16string& to) {
        const auto texts = textsOf(mod, model());
        const core::WeaponRenameResult result = core::planWeaponRename(*texts, from, to);
        if (!result.plan)
            return QStringLiteral("no plan");
        return mod::pushWeaponRename(model(), *result.plan, *texts);
    }
    void expectFilesAsRead() {
        EXPECT_EQ(mod.read(kLasers), lasers);
        EXPECT_EQ(mod.read(kTank), tank);
        EXPECT_EQ(mod.read(kScout), scout);
    }
};

TEST(WeaponRenameInTable, IsOneStepOfTheHistoryAndSaveAllWritesOnlyTheLinesNamingIt) {
    RenameTable t;
    ASSERT_EQ(t.rename(u"light_laser", u"PULSE"), QString());
    EXPECT_TRUE(t.model().hasChanges());
    EXPECT_TRUE(t.table.saveAllAction()->isEnabled());
    EXPECT_EQ(t.model().undoStack()->count(), 1);
    EXPECT_EQ(t.model().undoStack()->undoText(), QStringLiteral("Rename Weapon light_laser to PULSE"));
    t.expectFilesAsRead(); // nothing is written before Save All

    // Undo takes back the header and the unit together; redo puts both back.
    t.model().undoStack()->undo();
    EXPECT_FALSE(t.model().hasChanges());
    EXPECT_FALSE(t.table.saveAllAction()->isEnabled());
    t.model().undoStack()->redo();
    EXPECT_TRUE(t.model().hasChanges());

    t.table.saveAll();
    EXPECT_FALSE(t.model().hasChanges());
    EXPECT_EQ(t.mod.read(kLasers), QByteArray(t.lasers).replace("[light_laser]", "[PULSE]"));
    EXPECT_EQ(t.mod.read(kScout), QByteArray(t.scout).replace("  Weapon1=light_laser;", "  Weapon1=PULSE;"));
    EXPECT_EQ(t.mod.read(kTank), t.tank);

    // Undone after Save All, the rename is an unsaved change again, and Save All writes the old name back.
    t.model().undoStack()->undo();
    EXPECT_TRUE(t.model().hasChanges());
    t.table.saveAll();
    t.expectFilesAsRead();
}

TEST(WeaponRenameInTable, RefusedWhileACellOfItOrAnotherRenameIsUnsaved) {
    RenameTable t;
    ASSERT_TRUE(t.model().addField(QStringLiteral("Weapon1")));
    const int column = t.model().columnOf(QStringLiteral("Weapon1"));
    // The tank's Weapon1 set in the table to the weapon being renamed: it would keep the old name.
    int tankRow = 0;
    while (t.model().index(tankRow, 0).data(FieldTableModel::PathRole).toString() != t.mod.path(kTank))
        ++tankRow;
    ASSERT_TRUE(t.model().setData(t.model().index(tankRow, column), QStringLiteral("Plasma")));
    EXPECT_NE(t.rename(u"plasma", u"ION"), QString());
    t.model().undoStack()->undo();

    ASSERT_EQ(t.rename(u"Plasma", u"ION"), QString());
    EXPECT_NE(t.rename(u"HEAVY_LASER", u"CANNON"), QString()); // the first is not saved yet
    EXPECT_EQ(t.model().undoStack()->count(), 1);
}

TEST(WeaponRenameInTable, AWeaponFileChangedOnDiskKeepsEverythingUnwritten) {
    RenameTable t;
    ASSERT_EQ(t.rename(u"light_laser", u"PULSE"), QString());
    const QByteArray changed = QByteArray(t.lasers).append("// a note added elsewhere\n");
    t.mod.write(kLasers, changed);
    t.table.saveAll();
    EXPECT_TRUE(t.model().hasChanges());
    EXPECT_EQ(t.mod.read(kLasers), changed);
    EXPECT_EQ(t.mod.read(kScout), t.scout); // a unit naming a name no weapon has would name nothing
}

TEST(WeaponRenameDialog, SaysWhyARenameCannotBeDoneAndOffersRenameOnlyWhenItCan) {
    auto mod = std::make_shared<core::ModTexts>();
    mod->weaponFiles = {{"w/a.tdf", "[GUN]\n{\n}\n[Flak]\n{\n}\n"}, {"w/b.tdf", "[gun]\n{\n}\n"}};
    mod->units = {{"u/tank.fbi", "[UNITINFO]\n{\nWeapon1=Flak;\nWeapon1=FLAK;\n}\n"}};
    const struct {
        const char* weapon;
        const char* typed;
        const char* said;
    } cases[] = {
        {"ROCKET", "MISSILE", "No weapon file of the mod defines ROCKET"},
        {"GUN", "CANNON", "GUN is defined more than once (again at w/b.tdf, line 1): remove one first"},
        {"Flak", "", "Type the weapon's new name"},
        {"Flak", "Flak", "That is the weapon's name already"},
        {"Flak", "gun", "Another weapon is called gun (w/a.tdf, line 1)"},
        {"Flak", "A{B",
         "A{B cannot be written there (w/a.tdf, line 4): a weapon's name has no blanks around it and "
         "no [ ] { } ; = // or line end"},
        {"Flak", "AA",
         "A unit sets the field naming Flak more than once (u/tank.fbi, line 4): remove the extra row "
         "first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        mod::WeaponRenameDialog dialog(QString::fromUtf8(c.weapon), mod);
        dialog.nameBox()->setText(QString::fromUtf8(c.typed));
        EXPECT_FALSE(dialog.plan());
        EXPECT_FALSE(dialog.renameButton()->isEnabled());
        EXPECT_EQ(dialog.changes()->count(), 0);
        EXPECT_EQ(dialog.summary()->text(), QString::fromUtf8(c.said));
    }
    mod->units[0].bytes = "[UNITINFO]\n{\nWeapon1=Flak;\n}\n";
    mod::WeaponRenameDialog dialog(QStringLiteral("Flak"), mod);
    dialog.nameBox()->setText(QStringLiteral("AA"));
    ASSERT_TRUE(dialog.plan());
    EXPECT_TRUE(dialog.renameButton()->isEnabled());
    EXPECT_EQ(dialog.changes()->count(), 2);
    EXPECT_EQ(dialog.summary()->text(), QStringLiteral("These 2 lines will change (one per place):"));
}

} // namespace
} // namespace nirb::test
