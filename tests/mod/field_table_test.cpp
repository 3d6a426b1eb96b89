/*
 * Exercises FieldTable, the editable grid of chosen unit fields, over a fresh copy of the fixture
 * mod in each test. Columns are added by field name. Cells are selected through the view's proxy
 * and edited in one step by a typed value or expression. Save All then writes the changed units
 * back to disk. TableWindow ties these together: it maps fixture-relative paths to source rows and
 * source cells to proxy indexes, because the view sorts and filters. Checks read the model's
 * roles, the status text, the undo stack, file bytes and inode numbers, which show whether a file
 * was replaced at all.
 */
#include "mod/computed_column.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/unit_filter_proxy.h"
#include "mod_fixture.h"

#include <QCompleter>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <map>

namespace nirb::test {
namespace {

using mod::FieldTable;
using mod::FieldTableModel;

// Paths relative to the fixture mod's root; row() turns them into full paths with mod.path to
// compare with PathRole. The mixed case of the last two is the spelling on disk, which files()
// returns as is.
const QString kTank = QStringLiteral("units/armtank.fbi");
const QString kLab = QStringLiteral("units/armlab.fbi");
const QString kScout = QStringLiteral("units/nested/CORSCOUT.FBI");
const QString kNameless = QStringLiteral("units/nested/deeper/nameless.Fbi");

// A table over a copy of the fixture mod.
struct TableWindow {
    // Declared before table, so the copied mod is built first and destroyed last, and the
    // constructor body can read it.
    TableMod mod;
    FieldTable table{tableCatalog()};

    // Loads the units as the copy holds them. A test that rewrites a file must call setUnits
    // again, or the table still holds the old read.
    TableWindow() { table.setUnits(readMod(mod.root())); }

    FieldTableModel& model() { return *table.model(); }
    // Linear search over source-model rows by full path, so a unit is found whatever the view's
    // sort or filter. On no match it records a non-fatal failure and returns row 0 so the caller
    // can go on.
    int row(const QString& relative) {
        for (int row = 0; row < model().rowCount(); ++row) {
            if (model().index(row, 0).data(FieldTableModel::PathRole).toString() == mod.path(relative))
                return row;
        }
        ADD_FAILURE() << "no row for " << relative.toStdString();
        return 0;
    }
    // An index into the source model, not the view; columnOf gives the column of the field name.
    QModelIndex cell(const QString& relative, const QString& field) {
        return model().index(row(relative), model().columnOf(field));
    }
    QString value(const QString& relative, const QString& field) {
        return cell(relative, field).data().toString();
    }
    // Selects the cells of field in the given units, in the view.
    void select(const QString& field, const QStringList& units) {
        // The selection model works on the view's proxy indexes, so each source cell is mapped
        // through mapFromSource.
        QItemSelectionModel* selection = table.view()->selectionModel();
        // Cleared first, so cells chosen by an earlier select do not linger and the edit reaches
        // only the listed units.
        selection->clearSelection();
        for (const QString& unit : units)
            selection->select(table.proxy()->mapFromSource(cell(unit, field)), QItemSelectionModel::Select);
    }
    // The file names down the view, as sorted and filtered.
    QStringList files() {
        QStringList names;
        // Read through the proxy, so rows come in the view's sort order and units the filter hides
        // are absent.
        for (int row = 0; row < table.proxy()->rowCount(); ++row)
            names << table.proxy()->index(row, FieldTableModel::FileColumn).data().toString();
        return names;
    }
};

// The original bytes with one line replaced (or, with an empty from, a line inserted after `after`).
QByteArray withLine(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    // Fails the test unless from occurs exactly once, so the replacement can neither hit several
    // lines nor quietly change nothing.
    EXPECT_EQ(bytes.count(from), 1) << from.toStdString();
    return bytes.replace(from, to);
}

// The tests compare these numbers before and after Save All to show that a file was not replaced.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

TEST(FieldTable, ColumnsOfChosenFieldsWithMarkedMissingCells) {
    TableWindow t;
    EXPECT_EQ(t.model().rowCount(), 4);
    // The name is trimmed and matched to the catalog regardless of case, then shown in the
    // catalog's spelling, as fields() shows below.
    EXPECT_TRUE(t.table.addColumn(QStringLiteral(" buildtime ")));
    EXPECT_TRUE(t.table.addColumn(QStringLiteral("MAXVELOCITY")));
    EXPECT_TRUE(t.table.addColumn(QStringLiteral("Custom_Field"))); // a name the catalog does not hold
    // A duplicate is found regardless of case, so no second BuildTime column is made.
    EXPECT_FALSE(t.table.addColumn(QStringLiteral("BUILDTIME")));   // shown already
    // A name holding '=' is refused.
    EXPECT_FALSE(t.table.addColumn(QStringLiteral("a=b")));
    EXPECT_EQ(t.model().fields(), (QStringList{"BuildTime", "MaxVelocity", "Custom_Field"}));
    // Column 2 holds BuildTime, the first added field, so field columns follow two fixed columns.
    EXPECT_EQ(t.model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("BuildTime"));

    EXPECT_EQ(t.value(kTank, "BuildTime"), QStringLiteral("100"));
    EXPECT_EQ(t.value(kScout, "BuildTime"), QStringLiteral("9")); // not the sub-section's 5
    EXPECT_EQ(t.value(kLab, "MaxVelocity"), QStringLiteral("0")); // the first of two
    EXPECT_EQ(t.model().index(t.row(kScout), FieldTableModel::NameColumn).data().toString(), "Scout");
    // The nameless unit's Name line is commented out, so its name cell is empty.
    EXPECT_EQ(t.model().index(t.row(kNameless), FieldTableModel::NameColumn).data().toString(), "");

    // The lab has no BuildTime. Its cell shows empty text, but MissingRole, a tooltip and a
    // background set it apart from a present value.
    const QModelIndex missing = t.cell(kLab, "BuildTime");
    EXPECT_EQ(missing.data().toString(), QString());
    EXPECT_TRUE(missing.data(FieldTableModel::MissingRole).toBool());
    EXPECT_EQ(missing.data(Qt::ToolTipRole).toString(), QStringLiteral("Not set in this unit"));
    EXPECT_TRUE(missing.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(t.cell(kTank, "BuildTime").data(FieldTableModel::MissingRole).toBool());
    EXPECT_FALSE(t.cell(kTank, "BuildTime").data(Qt::BackgroundRole).isValid());

    // Removal matches the name regardless of case.
    t.table.removeColumn(QStringLiteral("custom_field"));
    EXPECT_EQ(t.model().fields(), (QStringList{"BuildTime", "MaxVelocity"}));
}

TEST(FieldTable, TheCatalogsFirstFieldIsWrittenInItsOwnSpellingAndOffered) {
    TableWindow t;
    // Guards the premise: unitname must be the catalog's entry 0, the case this test is about.
    ASSERT_EQ(core::findField(tableCatalog(), u"unitname"), 0); // the catalog's entry 0
    EXPECT_TRUE(t.table.addColumn(QStringLiteral("unitname")));
    EXPECT_EQ(t.model().fields(), QStringList{QStringLiteral("UnitName")});
    t.select("UnitName", {kLab});
    // The lab lacks UnitName. As checked below, the new line lands right after MaxVelocity=7, with
    // the file's tab indent and CRLF endings.
    t.table.setSelectedCells(QStringLiteral("armlab"));
    t.table.saveAll();
    EXPECT_TRUE(t.mod.read(kLab).contains("\tMaxVelocity=7;\r\n\tUnitName=armlab;\r\n"))
        << t.mod.read(kLab).toStdString();

    QStringList offered;
    // The field box's completer holds the names that are offered for new columns.
    const QAbstractItemModel* names = t.table.fieldBox()->completer()->model();
    for (int row = 0; row < names->rowCount(); ++row)
        offered << names->index(row, 0).data().toString();
    EXPECT_EQ(offered.first(), QStringLiteral("UnitName"));
    // The catalog's six fields, then the computed columns.
    EXPECT_EQ(offered.size(), 6 + mod::ComputedColumn::offered().size());
}

TEST(FieldTable, StatusTextsCountOneAsOne) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.select("BuildTime", {kTank});
    t.table.setSelectedCells(QStringLiteral("+1"));
    // Singular wording for a count of one.
    EXPECT_EQ(t.table.statusText(), QStringLiteral("1 cell changed"));
    t.table.saveAll();
    // After saveAll the status reports files written rather than cells changed.
    EXPECT_EQ(t.table.statusText(), QStringLiteral("1 file written"));
    t.select("BuildTime", {kTank, kScout});
    t.table.setSelectedCells(QStringLiteral("+1"));
    EXPECT_EQ(t.table.statusText(), QStringLiteral("2 cells changed"));
}

TEST(FieldTable, SortsNumbersAsNumbersAndFiltersAsThePanel) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.table.addColumn(QStringLiteral("MaxVelocity"));
    // Sorting is done through the view, so files() sees the proxy's order.
    t.table.view()->sortByColumn(t.model().columnOf("BuildTime"), Qt::AscendingOrder);
    // 9 < 100 < 1000 (as texts 100 < 1000 < 9), the unit without the field last.
    EXPECT_EQ(t.files(), (QStringList{"CORSCOUT.FBI", "armtank.fbi", "nameless.Fbi", "armlab.fbi"}));
    t.table.view()->sortByColumn(t.model().columnOf("MaxVelocity"), Qt::AscendingOrder);
    // The lab's first MaxVelocity is 0, then tank 1.50, nameless 2 and scout 3.25, in numeric
    // order.
    EXPECT_EQ(t.files(), (QStringList{"armlab.fbi", "armtank.fbi", "nameless.Fbi", "CORSCOUT.FBI"}));
    // The filter keeps the current sort. ARM matches armlab and armtank regardless of case.
    t.table.filterBox()->setText(QStringLiteral("ARM"));
    EXPECT_EQ(t.files(), (QStringList{"armlab.fbi", "armtank.fbi"}));
    t.table.filterBox()->setText(QStringLiteral("scout")); // by unit name too
    EXPECT_EQ(t.files(), (QStringList{"CORSCOUT.FBI"}));
}

TEST(FieldTable, OneCellIsWordedAsOne) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.select("BuildTime", {kTank});
    // A plain number sets the cell outright, and the singular wording holds for it as for an
    // expression.
    t.table.setSelectedCells(QStringLiteral("250"));
    EXPECT_EQ(t.table.statusText(), QStringLiteral("1 cell changed"));
}

TEST(FieldTable, SetsSelectedCellsByValueOrExpressionKeepingEachForm) {
    // One typed edit, applied to one field in all four units.
    struct Case {
        const char* typed;
        const char* field;
        std::map<QString, QString> values; // of every unit after the edit
        // How many cells have ChangedRole set afterwards.
        int changed;
        const char* status;
    };
    // *1.1 on BuildTime: tank 100 becomes 110 and nameless 1000 becomes 1100. Scout 9 gives 9.9,
    // kept whole as 10, so it moved 0.1 against a change of 0.9, more than a tenth. The lab's
    // missing cell is not a number. -10% likewise takes scout 8.1 to 8. *2 keeps each form: 1.50
    // becomes 3.00 and 3.25 becomes 6.50, while the lab's 0 stays 0 and is not counted. A plain
    // number, or one after '=', sets even the missing cell, so =-5 means minus five.
    const Case cases[] = {
        {"*1.1",
         "BuildTime",
         {{kTank, "110"}, {kScout, "10"}, {kNameless, "1100"}, {kLab, ""}},
         3,
         "3 cells changed; 1 cell moved by rounding more than a tenth of the change; 1 cell left as it is: "
         "not a number"},
        {"*2",
         "MaxVelocity",
         {{kTank, "3.00"}, {kScout, "6.50"}, {kNameless, "4"}, {kLab, "0"}},
         3,
         "3 cells changed"},
        {"+50",
         "BuildTime",
         {{kTank, "150"}, {kScout, "59"}, {kNameless, "1050"}, {kLab, ""}},
         3,
         "3 cells changed; 1 cell left as it is: not a number"},
        {"-10%",
         "BuildTime",
         {{kTank, "90"}, {kScout, "8"}, {kNameless, "900"}, {kLab, ""}},
         3,
         "3 cells changed; 1 cell moved by rounding more than a tenth of the change; 1 cell left as it is: "
         "not a number"},
        {"250",
         "BuildTime",
         {{kTank, "250"}, {kScout, "250"}, {kNameless, "250"}, {kLab, "250"}},
         4,
         "4 cells changed"},
        {"=-5",
         "BuildTime",
         {{kTank, "-5"}, {kScout, "-5"}, {kNameless, "-5"}, {kLab, "-5"}},
         4,
         "4 cells changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh window per case, so each case starts from the fixture's values with an empty
        // undo stack.
        TableWindow t;
        t.table.addColumn(QString::fromUtf8(c.field));
        t.select(c.field, {kTank, kScout, kNameless, kLab});
        t.table.setSelectedCells(QString::fromUtf8(c.typed));
        EXPECT_EQ(t.table.statusText(), QString::fromUtf8(c.status));
        int changed = 0;
        for (const auto& [unit, value] : c.values) {
            EXPECT_EQ(t.value(unit, c.field), value) << unit.toStdString();
            // A cell left at its saved value, like the lab's 0 under *2, does not count as
            // changed.
            changed += t.cell(unit, c.field).data(FieldTableModel::ChangedRole).toBool();
        }
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(t.model().undoStack()->count(), 1); // one step for all
    }
}

TEST(FieldTable, SaysWhatRoundingDidAndOffersWholeNumbersDecimalsForTheStep) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    const std::map<QString, QString> before = {
        {kTank, "2"}, {kScout, "7"}, {kNameless, "0.001"}, {kLab, "1"}};
    for (const auto& [unit, value] : before)
        ASSERT_TRUE(t.model().setData(t.cell(unit, "BuildTime"), value));
    t.select("BuildTime", {kTank, kScout, kNameless, kLab});
    t.table.setSelectedCells(QStringLiteral("*1.1"));
    // Times 1.1: tank 2.2 and lab 1.1 round back to their whole form, 2 and 1, so they stay as
    // they were. Scout 7.7 becomes 8, moved 0.3 against a change of 0.7. Only the scout and
    // nameless change.
    EXPECT_EQ(t.table.statusText(),
              QStringLiteral("2 cells changed; 2 cells left as they were by rounding to "
                             "their form; 1 cell moved by rounding more than a tenth of "
                             "the change"));
    EXPECT_EQ(t.value(kScout, "BuildTime"), QStringLiteral("8"));
    EXPECT_EQ(t.value(kNameless, "BuildTime"), QStringLiteral("0.0011"));
    // Offered because rounding kept or moved cells in the last step.
    ASSERT_FALSE(t.table.gainDecimalsButton()->isHidden());

    // Redoes that step with decimals enough for each exact result, replacing it on the undo stack
    // rather than adding one.
    t.table.gainDecimalsButton()->click();
    const std::map<QString, QString> after = {
        {kTank, "2.2"}, {kScout, "7.7"}, {kNameless, "0.0011"}, {kLab, "1.1"}};
    for (const auto& [unit, value] : after)
        EXPECT_EQ(t.value(unit, "BuildTime"), value) << unit.toStdString();
    EXPECT_EQ(t.table.statusText(), QStringLiteral("4 cells changed"));
    EXPECT_TRUE(t.table.gainDecimalsButton()->isHidden());
    EXPECT_EQ(t.model().undoStack()->count(), 5); // the step replaced, not added to
    // A single undo takes back the whole replaced step and returns to the values setData gave.
    t.table.undoAction()->trigger();
    for (const auto& [unit, value] : before)
        EXPECT_EQ(t.value(unit, "BuildTime"), value) << unit.toStdString();

    t.select("BuildTime", {kLab});
    // Half of the lab's 1 is 0.5, which rounds back to the whole 1, so nothing changes.
    t.table.setSelectedCells(QStringLiteral("/2"));
    EXPECT_EQ(t.table.statusText(),
              QStringLiteral("0 cells changed; 1 cell left as it was by rounding to its form"));
    EXPECT_FALSE(t.table.gainDecimalsButton()->isHidden());
    t.table.setSelectedCells(QStringLiteral("+1")); // another step: the offer was for the one before
    EXPECT_TRUE(t.table.gainDecimalsButton()->isHidden());
}

TEST(FieldTable, EveryFormOfANumberTheCheckerReadsIsANumberHere) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    const std::map<QString, QString> cells = {
        {kTank, ".5"}, {kScout, "+3"}, {kNameless, "1e3"}, {kLab, "5."}};
    for (const auto& [unit, value] : cells)
        ASSERT_TRUE(t.model().setData(t.cell(unit, "BuildTime"), value));
    // The values are 0.5, 3, 1000 and 5, so numeric order puts tank, scout, lab, nameless.
    t.table.view()->sortByColumn(t.model().columnOf("BuildTime"), Qt::AscendingOrder);
    EXPECT_EQ(t.files(), (QStringList{"armtank.fbi", "CORSCOUT.FBI", "armlab.fbi", "nameless.Fbi"}));

    t.select("BuildTime", {kTank, kScout, kNameless, kLab});
    // Doubling keeps each written form: the leading point, the plus sign, the exponent and the
    // trailing point.
    t.table.setSelectedCells(QStringLiteral("*2"));
    const std::map<QString, QString> doubled = {
        {kTank, "1.0"}, {kScout, "+6"}, {kNameless, "2e3"}, {kLab, "10."}};
    for (const auto& [unit, value] : doubled)
        EXPECT_EQ(t.value(unit, "BuildTime"), value) << unit.toStdString();
    EXPECT_EQ(t.table.statusText(), QStringLiteral("4 cells changed"));

    ASSERT_TRUE(t.model().setData(t.cell(kTank, "BuildTime"), QStringLiteral(".64")));
    // Nineteen digits, past what the edit works out exactly, so the cell is reported and left
    // rather than rounded.
    ASSERT_TRUE(t.model().setData(t.cell(kScout, "BuildTime"), QStringLiteral("1234567890123456789")));
    t.select("BuildTime", {kTank, kScout});
    t.table.setSelectedCells(QStringLiteral("*1.1"));
    EXPECT_EQ(t.value(kTank, "BuildTime"), QStringLiteral(".704"));
    EXPECT_EQ(t.value(kScout, "BuildTime"), QStringLiteral("1234567890123456789")); // never rounded
    EXPECT_EQ(t.table.statusText(),
              QStringLiteral("1 cell changed; 1 cell left as it is: too long to work out exactly"));
}

TEST(FieldTable, RefusesCellsOfSeveralColumnsAndTextsThatAreNoEdit) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.table.addColumn(QStringLiteral("MaxVelocity"));
    QItemSelectionModel* selection = t.table.view()->selectionModel();
    // Two cells of one row in different columns; an edit needs cells of one field column, so
    // nothing is set.
    selection->select(t.table.proxy()->mapFromSource(t.cell(kTank, "BuildTime")),
                      QItemSelectionModel::Select);
    selection->select(t.table.proxy()->mapFromSource(t.cell(kTank, "MaxVelocity")),
                      QItemSelectionModel::Select);
    t.table.setSelectedCells(QStringLiteral("5"));
    EXPECT_EQ(t.table.statusText(), QStringLiteral("Select cells of one field column"));
    t.select("BuildTime", {kTank});
    // Division by zero and a malformed expression are refused before any cell is touched. The
    // value, the undo stack and the unsaved state all stay as they were.
    t.table.setSelectedCells(QStringLiteral("/0"));
    EXPECT_EQ(t.table.statusText(), QStringLiteral("Division by zero"));
    t.table.setSelectedCells(QStringLiteral("*x"));
    EXPECT_TRUE(t.table.statusText().startsWith(QStringLiteral("Not an expression")));
    EXPECT_EQ(t.value(kTank, "BuildTime"), QStringLiteral("100"));
    EXPECT_EQ(t.model().undoStack()->count(), 0);
    EXPECT_FALSE(t.table.hasUnsavedChanges());
}

TEST(FieldTable, UndoAndRedoCoverEveryChange) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    // An edit in place takes the text as it stands: "-5" is minus five, not five less.
    EXPECT_TRUE(t.model().setData(t.cell(kTank, "BuildTime"), QStringLiteral("-5")));
    EXPECT_EQ(t.value(kTank, "BuildTime"), QStringLiteral("-5"));
    // The lab has no BuildTime, so *2 changes only the scout, from 9 to 18.
    t.select("BuildTime", {kScout, kLab});
    t.table.setSelectedCells(QStringLiteral("*2"));
    EXPECT_EQ(t.value(kScout, "BuildTime"), QStringLiteral("18"));
    EXPECT_TRUE(t.table.saveAllAction()->isEnabled());

    // The first undo takes back only the *2 step; the tank's setData is an earlier step of its
    // own.
    t.table.undoAction()->trigger();
    EXPECT_EQ(t.value(kScout, "BuildTime"), QStringLiteral("9"));
    EXPECT_FALSE(t.cell(kScout, "BuildTime").data(FieldTableModel::ChangedRole).toBool());
    EXPECT_EQ(t.value(kTank, "BuildTime"), QStringLiteral("-5"));
    t.table.undoAction()->trigger();
    EXPECT_EQ(t.value(kTank, "BuildTime"), QStringLiteral("100"));
    // With both steps undone the model is at its saved state again, so Save All is disabled.
    EXPECT_FALSE(t.table.hasUnsavedChanges());
    EXPECT_FALSE(t.table.saveAllAction()->isEnabled());

    t.table.redoAction()->trigger();
    t.table.redoAction()->trigger();
    EXPECT_EQ(t.value(kTank, "BuildTime"), QStringLiteral("-5"));
    EXPECT_EQ(t.value(kScout, "BuildTime"), QStringLiteral("18"));
    EXPECT_TRUE(t.cell(kScout, "BuildTime").data(FieldTableModel::ChangedRole).toBool());
    // The tooltip of a changed cell carries the value as saved, here the scout's 9.
    EXPECT_EQ(t.cell(kScout, "BuildTime").data(Qt::ToolTipRole).toString(),
              QStringLiteral("Changed; saved value: 9"));

    // The actions carry the standard undo key, Ctrl+Y among the redo keys, and Ctrl+Shift+S for
    // Save All.
    EXPECT_EQ(t.table.undoAction()->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(t.table.redoAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_EQ(t.table.saveAllAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

// Writes over the size limit fail with the system's reason, for as long as this lives.
class WriteLimit {
public:
    // SIGXFSZ is ignored first. A write past RLIMIT_FSIZE raises that signal, whose default action
    // ends the process; ignored, the write fails with EFBIG instead.
    explicit WriteLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit is kept, so the destructor can raise the
        // soft one back.
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse order: the limit first, then the old signal handler.
    ~WriteLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    // Both hold what the constructor replaced, for the destructor to restore.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(FieldTable, SaveAllWritesEachChangedUnitIntoItsOwnTextAndNamesTheOneThatFails) {
    // Runs twice: once making the scout's write fail by file permissions, once by a file size
    // limit.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "a read-only file" : "a file that cannot be written");
        // A read-only mode does not stop a process with effective uid 0, so that pass is skipped.
        if (readOnly && geteuid() == 0) {
            std::cout << "a read-only file does not stop root; skipped\n";
            continue;
        }
        TableWindow t;
        // The failing unit: large enough that a write limit stops it and no other.
        QByteArray scout = t.mod.read(kScout);
        // 40000 spaces push the scout past the 20000-byte limit set below, while the other units
        // stay under it.
        scout.append(QByteArray(40000, ' ')).append('\n');
        t.mod.write(kScout, scout);
        // Reloaded so the table's read copy matches the padded file; otherwise Save All would
        // refuse it as changed on disk.
        t.table.setUnits(readMod(t.mod.root()));
        std::map<QString, QByteArray> before;
        // Inodes before any save, to show later which files were replaced.
        std::map<QString, ino_t> inodes;
        for (const QString& unit : {kTank, kLab, kScout, kNameless}) {
            before[unit] = t.mod.read(unit);
            inodes[unit] = inodeOf(t.mod.path(unit));
        }

        t.table.addColumn(QStringLiteral("BuildTime"));
        t.select("BuildTime", {kTank, kScout, kLab});
        // Tank 100 becomes 200 and scout 9 becomes 18.
        t.table.setSelectedCells(QStringLiteral("*2")); // the lab has no BuildTime: left
        t.select("BuildTime", {kLab});
        t.table.setSelectedCells(QStringLiteral("250")); // given one
        // Created just before saving, so only this save's signal is counted.
        QSignalSpy written(&t.table, &FieldTable::unitsWritten);
        if (readOnly) {
            QFile(t.mod.path(kScout)).setPermissions(QFile::ReadOwner);
            t.table.saveAll();
        } else {
            // Scoped to this block, so the limit lifts before the checks below read and write
            // files.
            const WriteLimit limit(20000);
            t.table.saveAll();
        }

        EXPECT_EQ(t.mod.read(kTank), withLine(before[kTank], "\tBuildTime=100;\r\n", "\tBuildTime=200;\r\n"));
        EXPECT_EQ(t.mod.read(kLab),
                  withLine(before[kLab], "\tMaxVelocity=7;\r\n", "\tMaxVelocity=7;\r\n\tBuildTime=250;\r\n"));
        // The scout's bytes and inode are unchanged: the failed write left the file in place.
        EXPECT_EQ(t.mod.read(kScout), before[kScout]);
        EXPECT_EQ(t.mod.read(kNameless), before[kNameless]);
        EXPECT_EQ(inodeOf(t.mod.path(kNameless)), inodes[kNameless]); // never written
        EXPECT_EQ(inodeOf(t.mod.path(kScout)), inodes[kScout]);

        ASSERT_EQ(written.size(), 1);
        // The first signal argument lists the written paths. They are sorted because their order
        // is not checked.
        QStringList paths = written.at(0).at(0).toStringList();
        paths.sort();
        EXPECT_EQ(paths, (QStringList{t.mod.path(kLab), t.mod.path(kTank)}));
        // The failed unit keeps its edit; the written ones are unchanged now.
        EXPECT_TRUE(t.cell(kScout, "BuildTime").data(FieldTableModel::ChangedRole).toBool());
        EXPECT_EQ(t.value(kScout, "BuildTime"), QStringLiteral("18"));
        EXPECT_FALSE(t.cell(kTank, "BuildTime").data(FieldTableModel::ChangedRole).toBool());
        EXPECT_FALSE(t.cell(kLab, "BuildTime").data(FieldTableModel::MissingRole).toBool());
        EXPECT_TRUE(t.table.hasUnsavedChanges());
        auto* message = t.table.findChild<QMessageBox*>();
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisible());
        // The message names one failing file per line, so no newline means the scout alone failed.
        EXPECT_EQ(message->informativeText().count(QLatin1Char('\n')), 0); // one file named
        EXPECT_TRUE(
            message->informativeText().startsWith(QDir::toNativeSeparators(t.mod.path(kScout)) + ": "))
            << message->informativeText().toStdString();
        message->close();

        // Once it can be written, the next Save All writes it and only it.
        QFile(t.mod.path(kScout)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Taken after the first save, so equality below shows the second save leaves the already
        // written tank alone.
        const ino_t tank = inodeOf(t.mod.path(kTank));
        t.table.saveAll();
        // The scout's own layout is kept: a two-space indent and LF endings, unlike the tank's tab
        // and CRLF.
        EXPECT_EQ(t.mod.read(kScout), withLine(before[kScout], "  BuildTime=9;\n", "  BuildTime=18;\n"));
        EXPECT_EQ(inodeOf(t.mod.path(kTank)), tank);
        EXPECT_FALSE(t.table.hasUnsavedChanges());
    }
}

TEST(FieldTable, NeverWritesAFileChangedOrRemovedOnDiskSinceItWasRead) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    t.select("BuildTime", {kTank, kScout, kNameless});
    // +1 on tank, scout and nameless.
    t.table.setSelectedCells(QStringLiteral("+1"));
    // The tank is overwritten on disk after the table read it, even though its BuildTime line
    // stays 100.
    const QByteArray outside = "[UNITINFO]\r\n{\r\n\tName=Changed elsewhere;\r\n\tBuildTime=100;\r\n}\r\n";
    t.mod.write(kTank, outside);
    ASSERT_TRUE(QFile::remove(t.mod.path(kNameless)));
    t.table.saveAll();

    EXPECT_EQ(t.mod.read(kTank), outside);
    EXPECT_FALSE(QFile::exists(t.mod.path(kNameless)));
    // The scout is untouched on disk, so it is still written: 9 plus 1.
    EXPECT_TRUE(t.mod.read(kScout).contains("  BuildTime=10;\n"));
    auto* message = t.table.findChild<QMessageBox*>();
    ASSERT_NE(message, nullptr);
    // One line per failing file, in the order tank, then nameless.
    const QStringList failures = message->informativeText().split(QLatin1Char('\n'));
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[0],
              QDir::toNativeSeparators(t.mod.path(kTank)) + ": changed on disk since it was read");
    EXPECT_TRUE(failures[1].startsWith(QDir::toNativeSeparators(t.mod.path(kNameless)) + ": "));
    // Both failed units keep their edits for a later Save All.
    EXPECT_TRUE(t.cell(kTank, "BuildTime").data(FieldTableModel::ChangedRole).toBool());
    EXPECT_TRUE(t.cell(kNameless, "BuildTime").data(FieldTableModel::ChangedRole).toBool());
}

TEST(FieldTable, ASaveAllWithNothingChangedWritesNothing) {
    TableWindow t;
    t.table.addColumn(QStringLiteral("BuildTime"));
    // Leaving a missing cell's editor empty, and setting a value to itself, change nothing.
    EXPECT_TRUE(t.model().setData(t.cell(kLab, "BuildTime"), QString()));
    t.select("BuildTime", {kTank});
    t.table.setSelectedCells(QStringLiteral("100"));
    EXPECT_FALSE(t.table.hasUnsavedChanges());
    // Equal inodes after saveAll show that neither file was replaced.
    const ino_t tank = inodeOf(t.mod.path(kTank));
    const ino_t lab = inodeOf(t.mod.path(kLab));
    QSignalSpy written(&t.table, &FieldTable::unitsWritten);
    t.table.saveAll();
    EXPECT_EQ(written.size(), 0);
    EXPECT_EQ(inodeOf(t.mod.path(kTank)), tank);
    EXPECT_EQ(inodeOf(t.mod.path(kLab)), lab);
}

} // namespace
} // namespace nirb::test
