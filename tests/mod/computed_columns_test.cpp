#include "core/unit_checker.h"
#include "mod/computed_column.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/unit_filter_proxy.h"
#include "mod_fixture.h"
#include "support/fake_services.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QFont>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::ComputedColumn;
using mod::FieldTable;
using mod::FieldTableModel;

const QString kTank = QStringLiteral("units/tank.fbi");
const QString kScout = QStringLiteral("units/scout.fbi");
const QString kWall = QStringLiteral("units/wall.fbi");

// The balance fixture: three units firing the weapons of one weapon file, in a temporary folder.
class BalanceMod {
public:
    BalanceMod() { EXPECT_TRUE(copyTree(testData(QStringLiteral("balance-mod")), m_dir.path())); }
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

std::shared_ptr<core::ModUnits> readUnits(const QString& folder) {
    core::CheckCatalog check(tableCatalog());
    return std::make_shared<core::ModUnits>(
        core::readModUnits(QFile::encodeName(folder).toStdString(), check));
}

struct BalanceTable {
    BalanceMod mod;
    FakeSettings settings;
    std::shared_ptr<core::ModUnits> units = readUnits(mod.root());
    FieldTable table{tableCatalog()};

    BalanceTable() {
        table.keepColumnsIn(settings);
        table.setModFolder(mod.root());
        table.setUnits(units);
    }
    FieldTableModel& model() { return *table.model(); }
    int row(const QString& relative) {
        for (int row = 0; row < model().rowCount(); ++row) {
            if (model().index(row, 0).data(FieldTableModel::PathRole).toString() == mod.path(relative))
                return row;
        }
        ADD_FAILURE() << "no row for " << relative.toStdString();
        return 0;
    }
    QModelIndex cell(const QString& relative, const QString& column) {
        const int at = model().columnOf(column);
        EXPECT_GE(at, 0) << column.toStdString();
        return model().index(row(relative), at);
    }
    QString value(const QString& relative, const QString& column) {
        return cell(relative, column).data().toString();
    }
    QString tip(const QString& relative, const QString& column) {
        return cell(relative, column).data(Qt::ToolTipRole).toString();
    }
    void set(const QString& relative, const QString& field, const QString& typed) {
        QItemSelectionModel* selection = table.view()->selectionModel();
        selection->clearSelection();
        selection->select(table.proxy()->mapFromSource(cell(relative, field)), QItemSelectionModel::Select);
        table.setSelectedCells(typed);
    }
};

TEST(ComputedColumns, ValuesAndTheReasonsOfEmptyCells) {
    BalanceTable t;
    for (const char* column : {"Total DPS (computed)", "weapon1 dps", "Weapon2 DPS", "Weapon3 DPS",
                               "Longest Range", "HP per 100 Metal", "DPS per 100 Metal"})
        ASSERT_TRUE(t.table.addColumn(QString::fromLatin1(column)))
            << column << t.table.statusText().toStdString();

    struct Case {
        QString unit;
        const char* column;
        const char* value;
        const char* tipHolds; // a part of the cell's tooltip ("" for none at all)
    };
    const Case cases[] = {
        // CANNON: 40 * burst 3 / reloadtime 2; ROCKET (named in other letters): 100 * projectiles 2 / 4.
        {kTank, "Weapon1 DPS", "60", "CANNON"},
        {kTank, "Weapon2 DPS", "50", "rocket"},
        {kTank, "Weapon3 DPS", "", "Weapon3 is NONE: no weapon"},
        {kTank, "Total DPS", "110", "Weapon3 counts nothing: Weapon3 is NONE: no weapon"},
        {kTank, "Longest Range", "900", ""},
        {kTank, "HP per 100 Metal", "400", ""},
        {kTank, "DPS per 100 Metal", "36.67", "Weapon3 counts nothing"},
        {kScout, "Weapon1 DPS", "", "No weapon of the mod is called LASER"},
        {kScout, "Weapon2 DPS", "", "DUD has no reloadtime"},
        {kScout, "Weapon3 DPS", "", "Not set in this unit: Weapon3"},
        {kScout, "Total DPS", "0", "Weapon2 counts nothing: DUD has no reloadtime"},
        {kScout, "Longest Range", "300", ""},
        {kScout, "HP per 100 Metal", "", "BuildCostMetal is 0: nothing to divide by"},
        {kWall, "Total DPS", "0", "The unit sets no weapon slot"},
        {kWall, "Longest Range", "", "No weapon of the unit has a range"},
        {kWall, "HP per 100 Metal", "", "Not set in this unit: BuildCostMetal"},
        {kWall, "DPS per 100 Metal", "", "Not set in this unit: BuildCostMetal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit.toStdString() + " " + c.column);
        EXPECT_EQ(t.value(c.unit, c.column), QString::fromLatin1(c.value));
        const QString tip = t.tip(c.unit, c.column);
        if (*c.tipHolds == '\0')
            EXPECT_EQ(tip, QString());
        else
            EXPECT_TRUE(tip.contains(QString::fromUtf8(c.tipHolds))) << tip.toStdString();
        EXPECT_EQ(t.cell(c.unit, c.column).data(FieldTableModel::MissingRole).toBool(), *c.value == '\0');
    }
}

TEST(ComputedColumns, AreMarkedReadOnlyWithTheirFormulaAndOfferedInTheColumnBox) {
    BalanceTable t;
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("MaxDamage")));
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("HP per 100 Metal")));
    EXPECT_FALSE(t.table.addColumn(QStringLiteral("hp PER 100 metal (computed)")));
    EXPECT_EQ(t.table.statusText(), QStringLiteral("HP per 100 Metal is shown already"));
    const int column = t.model().columnOf(QStringLiteral("HP per 100 Metal"));
    EXPECT_EQ(column, FieldTableModel::FirstFieldColumn + 1);
    EXPECT_TRUE(t.model().isComputed(column));
    EXPECT_FALSE(t.model().isComputed(column - 1));

    const QString header = t.model().headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    EXPECT_EQ(header, QStringLiteral("Computed, read-only: MaxDamage / BuildCostMetal × 100"));
    EXPECT_TRUE(t.model().headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(t.cell(kTank, "HP per 100 Metal").flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(t.cell(kTank, "MaxDamage").flags() & Qt::ItemIsEditable);

    // Neither the set box nor an edit in place changes a computed cell.
    t.set(kTank, "HP per 100 Metal", QStringLiteral("5"));
    EXPECT_EQ(t.table.statusText(), QStringLiteral("HP per 100 Metal is computed and cannot be set"));
    EXPECT_FALSE(t.model().setData(t.cell(kTank, "HP per 100 Metal"), QStringLiteral("5")));
    EXPECT_EQ(t.value(kTank, "HP per 100 Metal"), QStringLiteral("400"));
    EXPECT_FALSE(t.model().hasChanges());

    QStringList offered;
    const QAbstractItemModel* names = t.table.fieldBox()->completer()->model();
    for (int row = 0; row < names->rowCount(); ++row)
        offered << names->index(row, 0).data().toString();
    for (const char* title : {"Total DPS (computed)", "Weapon1 DPS (computed)", "Longest Range (computed)",
                              "HP per 100 Metal (computed)", "DPS per 100 Metal (computed)"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(title))) << title;

    t.table.removeColumn(QStringLiteral("hp per 100 metal"));
    EXPECT_EQ(t.model().columnCount(), FieldTableModel::FirstFieldColumn + 1);
}

TEST(ComputedColumns, FollowEveryEditAtOnceAndItsUndo) {
    BalanceTable t;
    for (const char* column : {"MaxDamage", "Weapon2", "Total DPS", "HP per 100 Metal"})
        ASSERT_TRUE(t.table.addColumn(QString::fromLatin1(column)));
    t.table.view()->sortByColumn(t.model().columnOf("Total DPS"), Qt::DescendingOrder);

    t.set(kTank, "MaxDamage", QStringLiteral("*1.25"));
    EXPECT_EQ(t.value(kTank, "HP per 100 Metal"), QStringLiteral("500"));
    EXPECT_TRUE(t.model().setData(t.cell(kTank, "Weapon2"), QStringLiteral("NONE")));
    EXPECT_EQ(t.value(kTank, "Total DPS"), QStringLiteral("60"));
    // A weapon of the mod typed in the scout's slots: they count from then on, and the sorting follows.
    const auto first = [&] {
        return t.table.proxy()->index(0, FieldTableModel::FileColumn).data().toString();
    };
    EXPECT_EQ(first(), QStringLiteral("tank.fbi"));
    EXPECT_TRUE(t.model().setData(t.cell(kScout, "Weapon2"), QStringLiteral("ROCKET")));
    EXPECT_EQ(t.value(kScout, "Total DPS"), QStringLiteral("50"));
    EXPECT_EQ(first(), QStringLiteral("tank.fbi"));
    t.table.addColumn(QStringLiteral("Weapon1"));
    EXPECT_TRUE(t.model().setData(t.cell(kScout, "Weapon1"), QStringLiteral("cannon")));
    EXPECT_EQ(t.value(kScout, "Total DPS"), QStringLiteral("110"));
    EXPECT_EQ(first(), QStringLiteral("scout.fbi"));

    QUndoStack* history = t.model().undoStack();
    history->undo();
    history->undo();
    EXPECT_EQ(t.value(kScout, "Total DPS"), QStringLiteral("0"));
    history->undo();
    history->undo();
    EXPECT_EQ(t.value(kTank, "Total DPS"), QStringLiteral("110"));
    EXPECT_EQ(t.value(kTank, "HP per 100 Metal"), QStringLiteral("400"));
}

TEST(ComputedColumns, FollowAUnitSavedElsewhereAndTheWeaponFiles) {
    BalanceTable t;
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("Total DPS")));
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("Longest Range")));
    EXPECT_EQ(t.value(kTank, "Total DPS"), QStringLiteral("110"));

    // The unit editor saved the tank with its rocket taken out: the panel reads it again in its row.
    t.mod.write(kTank, "[UNITINFO]\r\n{\r\n\tName=Tank;\r\n\tMaxDamage=1200;\r\n\tBuildCostMetal=300;\r\n"
                       "\tWeapon1=CANNON;\r\n}\r\n");
    const std::size_t row = std::size_t(t.row(kTank));
    const core::UnitFields before = t.units->units[row].fields;
    core::CheckCatalog check(tableCatalog());
    ASSERT_FALSE(core::ModUnitReader(check).readFile(t.units->units[row].path, nullptr, t.units->units[row]));
    t.table.unitSavedElsewhere(row, before);
    EXPECT_EQ(t.value(kTank, "Total DPS"), QStringLiteral("60"));
    EXPECT_EQ(t.value(kTank, "Longest Range"), QStringLiteral("600"));

    // The cannon's reload time changed in its file: every unit firing it follows.
    QFile weapons(t.mod.path(QStringLiteral("weapons/guns.tdf")));
    ASSERT_TRUE(weapons.open(QIODevice::ReadOnly));
    QByteArray bytes = weapons.readAll();
    weapons.close();
    t.mod.write(QStringLiteral("weapons/guns.tdf"), bytes.replace("reloadtime=2;", "reloadtime=1;"));
    QSignalSpy changed(t.table.model(), &QAbstractItemModel::dataChanged);
    t.table.reloadWeapons();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(t.value(kTank, "Total DPS"), QStringLiteral("120"));
}

TEST(ComputedColumns, FormulasOfTheUsersOwn) {
    BalanceTable t;
    ASSERT_TRUE(t.table.addFormulaColumn(QStringLiteral("maxdamage / BUILDCOSTMETAL * 100")));
    ASSERT_TRUE(t.table.addColumn(QStringLiteral("=min(MaxVelocity, 1.5)")));
    const QString perMetal = QStringLiteral("=maxdamage / BUILDCOSTMETAL * 100");
    const QString speed = QStringLiteral("=min(MaxVelocity, 1.5)");
    EXPECT_EQ(t.model().headerData(t.model().columnOf(perMetal), Qt::Horizontal).toString(), perMetal);
    EXPECT_EQ(t.model().headerData(t.model().columnOf(perMetal), Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Computed, read-only: maxdamage / BUILDCOSTMETAL * 100"));

    EXPECT_EQ(t.value(kTank, perMetal), QStringLiteral("400"));
    EXPECT_EQ(t.value(kScout, perMetal), QString());
    EXPECT_EQ(t.tip(kScout, perMetal), QStringLiteral("No finite result (a division by 0?)"));
    EXPECT_EQ(t.value(kWall, perMetal), QString());
    EXPECT_EQ(t.tip(kWall, perMetal), QStringLiteral("Not set in this unit: BUILDCOSTMETAL"));
    EXPECT_EQ(t.value(kTank, speed), QStringLiteral("1.5"));
    EXPECT_EQ(t.tip(kScout, speed), QStringLiteral("MaxVelocity is no number"));

    // A formula that does not parse names where, and adds nothing.
    const int columns = t.model().columnCount();
    EXPECT_FALSE(t.table.addFormulaColumn(QStringLiteral("MaxDamage / * 2")));
    EXPECT_TRUE(t.table.statusText().startsWith(
        QStringLiteral("The formula \"MaxDamage / * 2\" does not parse at character 13 (\"* 2\"): ")))
        << t.table.statusText().toStdString();
    EXPECT_FALSE(t.table.addColumn(QStringLiteral("=(MaxDamage")));
    EXPECT_TRUE(t.table.statusText().contains(QStringLiteral("does not parse")))
        << t.table.statusText().toStdString();
    EXPECT_EQ(t.model().columnCount(), columns);
}

TEST(ComputedColumns, ChosenColumnsAreKeptWithTheModForTheNextStart) {
    FakeSettings settings;
    BalanceMod mod;
    BalanceMod other;
    const QStringList chosen{"MaxDamage", "Total DPS", "Weapon12 DPS", "=MaxDamage*2"};
    {
        FieldTable table(tableCatalog());
        table.keepColumnsIn(settings);
        table.setModFolder(mod.root());
        for (const QString& column : chosen)
            ASSERT_TRUE(table.addColumn(column));
        table.addColumn(QStringLiteral("Side"));
        table.removeColumn(QStringLiteral("side"));
    }
    const auto headers = [](const FieldTable& table) {
        QStringList names;
        for (int column = FieldTableModel::FirstFieldColumn; column < table.model()->columnCount(); ++column)
            names << table.model()->headerData(column, Qt::Horizontal).toString();
        return names;
    };
    FieldTable next(tableCatalog());
    next.keepColumnsIn(settings);
    next.setModFolder(mod.root());
    next.setUnits(readUnits(mod.root()));
    EXPECT_EQ(headers(next), chosen);
    EXPECT_TRUE(next.model()->isComputed(next.model()->columnOf(QStringLiteral("=MaxDamage*2"))));
    // Another mod has columns of its own, none yet: those shown stay.
    next.setModFolder(other.root());
    EXPECT_EQ(headers(next), chosen);
    next.removeColumn(QStringLiteral("MaxDamage"));
    next.setModFolder(mod.root());
    EXPECT_EQ(headers(next), chosen);
}

} // namespace
} // namespace nirb::test
