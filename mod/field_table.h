#pragma once

#include "core/catalog.h"
#include "core/mod_units.h"
#include "core/value_edit.h"
#include "core/weapon_table_rows.h"
#include "forms/services.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTabBar;
class QTableView;
class QUndoGroup;

namespace nirb::mod {

class ComputedColumn;
class FieldTableModel;
class TableChart;
class UnitFilterProxy;

// One field across every unit of a mod: a window with a row per unit and a column per chosen field, sorted
// by any column, filtered as the mod panel filters, edited in place or many cells of a column at once, with
// its own undo and redo, and Save All writing each changed unit into its own text.
class FieldTable : public QMainWindow {
    Q_OBJECT
public:
    // catalog must outlive the window.
    explicit FieldTable(const core::Catalog& catalog, QWidget* parent = nullptr);
    ~FieldTable() override;
    Q_DISABLE_COPY_MOVE(FieldTable)

    // The mod's units, as the mod panel read them; edits of the mod before are dropped.
    void setUnits(std::shared_ptr<const core::ModUnits> units);
    // The mod's weapons, one row each, shown by the switch above the table (Units / Weapons); edits of the
    // weapons before are dropped.
    void setWeapons(core::WeaponTableRows weapons);
    // The switch: the weapons rather than the units. Each keeps its columns, edits and history.
    void showWeapons(bool weapons);
    bool showsWeapons() const;

    // Adds the field's column (see FieldTableModel::addField) and shows it, or the computed column of that
    // title ("Total DPS"), or of the formula after "="; false with the reason in the status line.
    bool addColumn(const QString& name);
    // Adds a column of the user's formula; one that does not parse is said in the status line, with where.
    bool addFormulaColumn(const QString& formula);

    // The folder of the mod shown: its weapons are read for the computed columns, and the columns kept with
    // it (when keepColumnsIn was called) are shown.
    void setModFolder(const QString& folder);
    QString modFolder() const { return m_modFolder; }
    // The mod's weapon files changed: the computed columns read them again.
    void reloadWeapons();
    // The columns chosen are kept in settings for each mod folder, for the next start. settings must outlive
    // the table.
    void keepColumnsIn(forms::SettingsStore& settings);
    // Where file dialogs and messages go (the chart's export, the CSV commands), and the columns' settings
    // (keepColumnsIn). services must outlive the table.
    void useServices(forms::Services& services);
    // File > Export Table as CSV...: asks for a file and writes the rows shown and their columns into it.
    void exportCsv();
    bool exportCsvTo(const QString& path);
    // File > Import CSV...: asks for a file, says what it would change and, after a Yes, changes it as one
    // step of the table's history (nothing is written before Save All). A file whose rows or columns do not
    // match the table is refused, naming them.
    void importCsv();
    void importCsvFrom(const QString& path);
    // View > Chart: the chart beside the table.
    void showChart();
    TableChart* chart() const { return m_chart; }
    // Removes the column of the field called name (any letter case).
    void removeColumn(const QString& name);
    // Applies what was typed to the selected cells (of one field column).
    void setSelectedCells(const QString& typed);
    // The offer shown after a step whose rounding left whole numbers as they were or moved them far: the
    // step done again with whole numbers taking the decimals the exact result needs.
    QPushButton* gainDecimalsButton() const { return m_gainDecimals; }
    void redoLastStepWithDecimals();

    // The unit of row was saved by the unit editor and read again (FieldTableModel::unitReread; before: its
    // fields as read the time before). Its unsaved cells stay; one whose field the save changed otherwise
    // is named in the status line, since Save All would write over that value.
    void unitSavedElsewhere(std::size_t row, const core::UnitFields& before);

    // Edit > Copy (Ctrl+C): the selected cells onto the clipboard as tab-separated text.
    void copySelection();
    // Edit > Paste (Ctrl+V): the clipboard's block of cells from the current cell on, as one step.
    void pasteClipboard();
    // The paths of the units with a selected cell, in the order shown.
    QStringList selectedUnits() const;

    bool hasUnsavedChanges() const;
    QString statusText() const;

    // The units' model (whichever the switch shows), the weapons' model, and the one shown.
    FieldTableModel* model() const { return m_unitModel; }
    FieldTableModel* weaponModel() const { return m_weaponModel; }
    FieldTableModel* shownModel() const { return m_model; }
    QTabBar* kindSwitch() const { return m_kinds; }
    UnitFilterProxy* proxy() const { return m_proxy; }
    QTableView* view() const { return m_view; }
    QLineEdit* fieldBox() const { return m_fieldBox; }
    QLineEdit* filterBox() const { return m_filterBox; }
    QLineEdit* setBox() const { return m_setBox; }
    QAction* saveAllAction() const { return m_saveAll; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

public slots:
    // Writes every changed unit; the files that failed are named in one message and keep their edits.
    void saveAll();

signals:
    // Files Save All wrote: an open unit among them follows its file.
    void unitsWritten(const QStringList& paths);
    // Compare Units (Ctrl+D, or the cells' right-click) on the units of the selected cells.
    void compareRequested(const QStringList& paths);
    // A column was added or removed by the user.
    void columnsChanged();
    // The user asked for the unit at path to be opened (a double click on its point of the chart).
    void unitActivated(const QString& path);

private:
    void createActions();
    void createMenus();
    QWidget* createContent(const core::Catalog& catalog);
    void showStatus(const QString& text);
    void applyToCells(const QModelIndexList& cells, const QString& typed, core::ValueEditOptions options);
    void removeCurrentColumn();
    bool addComputedColumn(ComputedColumn column);

    FieldTableModel* m_unitModel = nullptr;
    FieldTableModel* m_weaponModel = nullptr;
    FieldTableModel* m_model = nullptr; // the one the switch shows
    QTabBar* m_kinds = nullptr;
    QUndoGroup* m_histories = nullptr;
    UnitFilterProxy* m_proxy = nullptr;
    QTableView* m_view = nullptr;
    QLineEdit* m_fieldBox = nullptr;
    QLineEdit* m_filterBox = nullptr;
    QLineEdit* m_setBox = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_saveAll = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_removeColumn = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_compare = nullptr;
    QMessageBox* m_failures = nullptr;
    QPushButton* m_gainDecimals = nullptr;
    QString m_modFolder;
    QString m_lastCsv;
    forms::SettingsStore* m_settings = nullptr;
    forms::Services* m_services = nullptr;
    TableChart* m_chart = nullptr;
    // The last step of the set box, for the offer above: its cells, its text, and the history's index
    // after it (the offer is for that step alone).
    QList<QPersistentModelIndex> m_lastCells;
    QString m_lastTyped;
    int m_lastIndex = -1;
    bool m_lastPushed = false;
};

} // namespace nirb::mod
