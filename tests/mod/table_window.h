#pragma once

#include "core/mod_weapon_list.h"
#include "core/weapon_table_rows.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/unit_filter_proxy.h"
#include "mod_fixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

namespace nirb::test {

inline const QString kTankFile = QStringLiteral("units/armtank.fbi");
inline const QString kLabFile = QStringLiteral("units/armlab.fbi");
inline const QString kScoutFile = QStringLiteral("units/nested/CORSCOUT.FBI");
inline const QString kNamelessFile = QStringLiteral("units/nested/deeper/nameless.Fbi");

// A field table over a copy of the fixture mod, in the listing's order (armlab, armtank, CORSCOUT,
// nameless), with its weapons (HEAVY_LASER, light_laser, Plasma of weapons/lasers.tdf).
struct FixtureTable {
    TableMod mod;
    mod::FieldTable table{tableCatalog()};

    // The units and the weapons, as the mod's session gives them to the table.
    FixtureTable() {
        table.setUnits(readMod(mod.root()));
        table.setWeapons(core::readWeaponTableRows(
            core::listModWeapons(QFile::encodeName(mod.root()).toStdString(), nullptr).files));
    }

    mod::FieldTableModel& model() { return *table.model(); }
    int row(const QString& relative) {
        for (int row = 0; row < model().rowCount(); ++row) {
            if (model().index(row, 0).data(mod::FieldTableModel::PathRole).toString() == mod.path(relative))
                return row;
        }
        ADD_FAILURE() << "no row for " << relative.toStdString();
        return 0;
    }
    QModelIndex cell(const QString& relative, const QString& field) {
        return model().index(row(relative), model().columnOf(field));
    }
    QString value(const QString& relative, const QString& field) {
        return cell(relative, field).data().toString();
    }
    // Shows the table as the active window with the focus in its cells, where keys go.
    void focusCells() {
        table.show();
        table.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &table; }));
        table.view()->setFocus();
    }
    // The view's index of a cell of the model.
    QModelIndex shown(const QModelIndex& cell) { return table.proxy()->mapFromSource(cell); }
};

} // namespace nirb::test
