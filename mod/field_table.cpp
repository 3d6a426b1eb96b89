/*
 * A window that shows one table of mod fields, switching between two FieldTableModel instances
 * (units and weapons) behind a single UnitFilterProxy and QTableView. m_model points to the model
 * on show; showWeapons moves the proxy, the active undo stack and the filter's value lookup to
 * that model together. Edits go from the set box through applyToCells to the model's editCells,
 * and the status line reports the counts. Save All writes the units first, then the weapons. A
 * column change emits columnsChanged, which keeps the columns for the mod folder once
 * keepColumnsIn has run. createContent must run before the chart and createActions, since both use
 * m_view.
 */
#include "mod/field_table.h"

#include "editor/catalog_texts.h"
#include "mod/cell_clipboard.h"
#include "mod/computed_column.h"
#include "mod/field_table_model.h"
#include "mod/filter_box.h"
#include "mod/formula_prompt.h"
#include "mod/kept_columns.h"
#include "mod/table_chart.h"
#include "mod/unit_filter_proxy.h"
#include "mod/weapon_changes_writer.h"

#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

namespace nirb::mod {

namespace {

// The catalog's field names for the name box, each with its tooltip, then the computed columns, marked.
QStandardItemModel* fieldNamesModel(const core::Catalog& catalog, QObject* parent) {
    // The model is parented to the window, not the completer. Empty names are skipped, and a name
    // gets a tooltip only when its index falls inside fieldTips, so a shorter tips list leaves the
    // later names without one.
    auto* names = new QStandardItemModel(parent);
    for (std::size_t i = 0; i < catalog.fieldNames.size(); ++i) {
        if (catalog.fieldNames[i].empty())
            continue;
        auto* item = new QStandardItem(QString::fromStdU16String(catalog.fieldNames[i]));
        if (i < catalog.fieldTips.size())
            item->setToolTip(editor::CatalogTexts::toolTipOf(catalog, i));
        names->appendRow(item);
    }
    for (const QString& title : ComputedColumn::offered()) {
        auto* item = new QStandardItem(title);
        item->setToolTip(ComputedColumn::named(title)->description());
        names->appendRow(item);
    }
    return names;
}

// "1 cell", "2 cells": tr's %n gives "1 cells" where no translation is loaded.
QString countOf(qsizetype count, const QString& one, const QString& many) {
    // countOf(1, "%1 cell", "%1 cells") gives "1 cell"; a count of 0 or 2 takes the plural, as in
    // "0 cells".
    return (count == 1 ? one : many).arg(count);
}

} // namespace

// Both models are built from the same catalog. m_model starts at the unit model, matching the
// Units tab, which is added first. The proxy is told which columns hold the file and the name.
FieldTable::FieldTable(const core::Catalog& catalog, QWidget* parent)
    : QMainWindow(parent), m_unitModel(new FieldTableModel(catalog, this)),
      m_weaponModel(new FieldTableModel(catalog, this)), m_model(m_unitModel),
      m_proxy(new UnitFilterProxy(FieldTableModel::FileColumn, FieldTableModel::NameColumn, this)) {
    setObjectName(QStringLiteral("fieldTable"));
    setWindowTitle(tr("Field Table"));
    // The proxy gets its source before createContent hands it to the view, so the view opens on
    // the units' rows.
    m_proxy->setSourceModel(m_model);
    m_weaponModel->nameRowsBy(tr("Weapon"));
    // createContent must come first: the chart takes *m_view, and createActions adds actions to
    // m_view.
    setCentralWidget(createContent(catalog));
    m_chart = new TableChart(*m_view, FieldTableModel::NameColumn, this);
    addDockWidget(Qt::RightDockWidgetArea, m_chart);
    m_chart->hide();
    // The chart's row is taken as a proxy row, so it is read through m_proxy and follows the
    // view's sorting and filtering.
    connect(m_chart, &TableChart::rowActivated, this, [this](int row) {
        emit unitActivated(m_proxy->index(row, 0).data(FieldTableModel::PathRole).toString());
    });
    createActions();
    createMenus();
    resize(900, 600);
}

FieldTable::~FieldTable() = default;

QWidget* FieldTable::createContent(const core::Catalog& catalog) {
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);

    auto* columns = new QHBoxLayout;
    m_fieldBox = new QLineEdit(content);
    m_fieldBox->setPlaceholderText(tr("Field to show"));
    auto* completer = new QCompleter(fieldNamesModel(catalog, this), m_fieldBox);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Any name containing the typed text, in any case, is offered. For example, "damage" offers
    // MaxDamage.
    completer->setFilterMode(Qt::MatchContains);
    m_fieldBox->setCompleter(completer);
    auto* add = new QPushButton(tr("Add Column"), content);
    auto* remove = new QPushButton(tr("Remove Column"), content);
    auto* formula = new QPushButton(tr("New F&ormula Column..."), content);
    formula->setToolTip(
        tr("A column worked out from each unit's fields, such as MaxDamage / BuildCostMetal * "
           "100 (typing \"=\" and the formula in the field box does the same)"));
    m_filterBox = new QLineEdit(content);
    m_filterBox->setPlaceholderText(tr("Filter: name, description, or MaxDamage>1000"));
    m_filterBox->setClearButtonEnabled(true);
    columns->addWidget(m_fieldBox);
    columns->addWidget(add);
    columns->addWidget(remove);
    columns->addWidget(formula);
    columns->addStretch();
    columns->addWidget(m_filterBox);
    layout->addLayout(columns);

    m_kinds = new QTabBar(content);
    m_kinds->addTab(tr("Units"));
    m_kinds->addTab(tr("Weapons"));
    m_kinds->setFocusPolicy(Qt::NoFocus);
    // Tab 1 is Weapons. showWeapons also sets the tab itself, and that call ends because the index
    // then already matches.
    connect(m_kinds, &QTabBar::currentChanged, this, [this](int index) { showWeapons(index == 1); });
    layout->addWidget(m_kinds);

    m_view = new QTableView(content);
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    // Column -1 leaves the rows in the model's own order until a header is clicked.
    m_view->sortByColumn(-1, Qt::AscendingOrder);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing on a selected cell start editing it.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    layout->addWidget(m_view);

    auto* set = new QHBoxLayout;
    m_setBox = new QLineEdit(content);
    m_setBox->setPlaceholderText(tr("a value, or *1.1, +50, -10%"));
    // Alt+S reaches the box from the cells just selected, whose own Tab goes from cell to cell.
    auto* setLabel = new QLabel(tr("&Set selected cells to:"), content);
    setLabel->setBuddy(m_setBox);
    set->addWidget(setLabel);
    auto* apply = new QPushButton(tr("Apply"), content);
    set->addWidget(m_setBox, 1);
    set->addWidget(apply);
    m_gainDecimals = new QPushButton(tr("Let Whole Numbers Gain &Decimals"), content);
    m_gainDecimals->setToolTip(tr("Do the last step again, with whole numbers taking the decimals the "
                                  "exact result needs"));
    // It stays hidden until applyToCells sees whole numbers held back by rounding.
    m_gainDecimals->hide();
    set->addWidget(m_gainDecimals);
    layout->addLayout(set);

    m_status = new QLabel(this);
    statusBar()->addWidget(m_status, 1);

    connect(m_fieldBox, &QLineEdit::returnPressed, this, [this] {
        // A suggestion still open in the list is taken first by the completer; Return then adds it.
        if (addColumn(m_fieldBox->text()))
            m_fieldBox->clear();
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // The box is cleared only on success, so a mistyped name stays there to be corrected.
        if (addColumn(m_fieldBox->text()))
            m_fieldBox->clear();
    });
    connect(remove, &QPushButton::clicked, this, &FieldTable::removeCurrentColumn);
    connect(formula, &QPushButton::clicked, this, [this] { askFormulaColumn(this, *this); });
    // The filter is applied on every keystroke, not on Return.
    connect(m_filterBox, &QLineEdit::textChanged, m_proxy, &UnitFilterProxy::setFilterText);
    // The filter tests the values as the table shows them, edits included.
    m_proxy->setValueLookup(
        [this](int row, std::u16string_view field) { return m_model->fieldValue(std::size_t(row), field); });
    showFilterProblems(m_filterBox, m_proxy);
    // Return and Apply take the same path, so both report the same way in the status line.
    connect(m_setBox, &QLineEdit::returnPressed, this, [this] { setSelectedCells(m_setBox->text()); });
    connect(apply, &QPushButton::clicked, this, [this] { setSelectedCells(m_setBox->text()); });
    connect(m_gainDecimals, &QPushButton::clicked, this, &FieldTable::redoLastStepWithDecimals);
    return content;
}

void FieldTable::createActions() {
    m_saveAll = new QAction(tr("Save &All"), this);
    m_saveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // It starts disabled; updateSave below turns it on once a model has changes.
    m_saveAll->setEnabled(false);
    connect(m_saveAll, &QAction::triggered, this, &FieldTable::saveAll);

    // Each model keeps its own history; Undo and Redo follow the one shown.
    m_histories = new QUndoGroup(this);
    m_histories->addStack(m_unitModel->undoStack());
    m_histories->addStack(m_weaponModel->undoStack());
    // The active stack must follow m_model; showWeapons switches it again with each change.
    m_histories->setActiveStack(m_model->undoStack());
    m_undo = m_histories->createUndoAction(this, tr("&Undo"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = m_histories->createRedoAction(this, tr("&Redo"));
    // Ctrl+Y is added alongside the platform's own Redo key.
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    // An edit box (the field, filter and set boxes, a cell being typed in) keeps its own Copy and Paste.
    m_copy = new QAction(tr("&Copy"), this);
    m_copy->setShortcut(QKeySequence::Copy);
    connect(m_copy, &QAction::triggered, this, &FieldTable::copySelection);
    m_paste = new QAction(tr("&Paste"), this);
    m_paste->setShortcut(QKeySequence::Paste);
    connect(m_paste, &QAction::triggered, this, &FieldTable::pasteClipboard);
    m_compare = new QAction(tr("Co&mpare Units"), this);
    m_compare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(m_compare, &QAction::triggered, this, [this] { emit compareRequested(selectedUnits()); });
    // A right-click on the cells offers the same Copy, Paste and Compare actions that the Edit
    // menu has.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view->addActions({m_copy, m_paste, m_compare});
    m_removeColumn = new QAction(tr("&Remove Column"), this);
    connect(m_removeColumn, &QAction::triggered, this, &FieldTable::removeCurrentColumn);

    // Save All is there while a cell differs from its file, and only then.
    const auto updateSave = [this] { m_saveAll->setEnabled(hasUnsavedChanges()); };
    // The hidden model's signals are watched as well, because Save All covers both models.
    for (FieldTableModel* model : {m_unitModel, m_weaponModel}) {
        connect(model, &QAbstractItemModel::dataChanged, this, updateSave);
        connect(model, &QAbstractItemModel::modelReset, this, updateSave);
        connect(model, &FieldTableModel::changesChanged, this, updateSave);
    }
}

void FieldTable::createMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(m_saveAll);
    file->addSeparator();
    // These two commands are defined in field_table_csv.cpp.
    file->addAction(tr("&Export Table as CSV..."), this, &FieldTable::exportCsv);
    file->addAction(tr("&Import CSV..."), this, &FieldTable::importCsv);
    file->addSeparator();
    QAction* close = file->addAction(tr("&Close"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(m_undo);
    edit->addAction(m_redo);
    edit->addSeparator();
    edit->addAction(m_copy);
    edit->addAction(m_paste);
    edit->addSeparator();
    edit->addAction(m_compare);
    edit->addSeparator();
    edit->addAction(m_removeColumn);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The dock is hidden at start, so this checkable action starts unchecked.
    QAction* chart = m_chart->toggleViewAction();
    chart->setText(tr("&Chart"));
    chart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    view->addAction(chart);
}

// The count is shown only while the units are on show; otherwise the weapons' count stays in the
// status line.
void FieldTable::setUnits(std::shared_ptr<const core::ModUnits> units) {
    m_unitModel->setUnits(std::move(units));
    if (!showsWeapons())
        showStatus(countOf(m_unitModel->rowCount(), tr("%1 unit"), tr("%1 units")));
}

void FieldTable::setWeapons(core::WeaponTableRows weapons) {
    // The rows are shared between the model and the writer. Each writer call uses the same row
    // index into rows->units for the path and into indices for the weapon.
    auto rows = std::make_shared<const core::ModUnits>(std::move(weapons.rows));
    m_weaponModel->setRowWriter(
        [rows, indices = std::move(weapons.weapons)](std::size_t row, const core::FileIdentity& read,
                                                     const std::vector<core::FieldChange>& changes) {
            return writeWeaponChanges(rows->units.at(row).path, read, indices.at(row), changes);
        });
    // The writer is installed before the rows arrive.
    m_weaponModel->setUnits(rows);
    if (showsWeapons())
        showStatus(countOf(m_weaponModel->rowCount(), tr("%1 weapon"), tr("%1 weapons")));
}

void FieldTable::showWeapons(bool weapons) {
    FieldTableModel* shown = weapons ? m_weaponModel : m_unitModel;
    // Setting the tab emits currentChanged, which calls showWeapons again with the same value.
    // That inner call does the switch, and this outer call then returns at the check below,
    // because m_model already equals shown.
    if (m_kinds->currentIndex() != (weapons ? 1 : 0))
        m_kinds->setCurrentIndex(weapons ? 1 : 0); // comes back here
    if (shown == m_model)
        return;
    m_model = shown;
    // The lookup goes to the model shown: the proxy's rows must be that model's before it is asked again.
    m_proxy->setSourceModel(m_model);
    m_proxy->setNameFromColumn(weapons);
    m_histories->setActiveStack(m_model->undoStack());
    // The offer and its cells belong to the other model, so they are dropped.
    m_gainDecimals->hide();
    m_lastCells.clear();
    m_filterBox->setPlaceholderText(weapons ? tr("Filter by file or weapon name")
                                            : tr("Filter by file or unit name"));
    showStatus(weapons ? countOf(m_model->rowCount(), tr("%1 weapon"), tr("%1 weapons"))
                       : countOf(m_model->rowCount(), tr("%1 unit"), tr("%1 units")));
}

bool FieldTable::showsWeapons() const {
    return m_model == m_weaponModel;
}

bool FieldTable::addColumn(const QString& name) {
    // Formulas are checked first, so "=MaxDamage" is never looked up as a field name.
    if (name.trimmed().startsWith(QLatin1Char('=')))
        return addFormulaColumn(name);
    const int shown = m_model->columnOf(name);
    // A field already on show is scrolled to at row 0 and returns false, which leaves the field
    // box's text in place.
    if (shown >= 0) {
        m_view->scrollTo(m_proxy->mapFromSource(m_model->index(0, shown)));
        showStatus(tr("%1 is shown already").arg(m_model->headerData(shown, Qt::Horizontal).toString()));
        return false;
    }
    // Computed column titles are matched before catalog field names.
    if (std::optional<ComputedColumn> computed = ComputedColumn::named(name))
        return addComputedColumn(std::move(*computed));
    if (!m_model->addField(name)) {
        showStatus(tr("\"%1\" is no field name").arg(name.trimmed()));
        return false;
    }
    // The column resized is the one just before the first computed column, which is where the new
    // field is taken to land.
    const int column = m_model->firstComputedColumn() - 1;
    m_view->resizeColumnToContents(column);
    // Clearing the status line removes an earlier failure message.
    showStatus(QString());
    emit columnsChanged();
    return true;
}

bool FieldTable::addFormulaColumn(const QString& formula) {
    std::variant<ComputedColumn, QString> column = ComputedColumn::ofFormula(formula);
    // ofFormula yields either a column or the text of a parse error.
    if (const QString* error = std::get_if<QString>(&column)) {
        showStatus(*error);
        return false;
    }
    // A formula whose title is already a column is refused rather than added twice.
    if (m_model->columnOf(std::get<ComputedColumn>(column).title()) >= 0) {
        showStatus(tr("%1 is shown already").arg(std::get<ComputedColumn>(column).title()));
        return false;
    }
    return addComputedColumn(std::move(std::get<ComputedColumn>(column)));
}

bool FieldTable::addComputedColumn(ComputedColumn column) {
    if (!m_model->addComputed(std::move(column)))
        return false;
    // The last column is resized, which is where the new computed column is taken to be.
    m_view->resizeColumnToContents(m_model->columnCount() - 1);
    showStatus(QString());
    emit columnsChanged();
    return true;
}

void FieldTable::setModFolder(const QString& folder) {
    // For the same folder, the weapons are not reread and the kept columns are not restored again.
    if (folder == m_modFolder)
        return;
    m_modFolder = folder;
    reloadWeapons();
    // Kept columns are restored only after keepColumnsIn, and only into the model on show.
    if (m_settings != nullptr)
        restoreKeptColumns(*m_model, *m_settings, m_modFolder);
}

void FieldTable::reloadWeapons() {
    // An empty folder gives the model nullptr, so the computed columns have no weapon stats to
    // read.
    m_model->setWeapons(m_modFolder.isEmpty() ? nullptr : readWeaponStatsOf(m_modFolder));
}

void FieldTable::useServices(forms::Services& services) {
    m_services = &services;
    // Only the unit model gets the merge question.
    m_unitModel->setMergeQuestion(askToMerge(services.messages, this));
    m_chart->useServices(services);
    // keepColumnsIn is reached through the services, so calling useServices alone is enough.
    keepColumnsIn(services.settings);
}

void FieldTable::showChart() {
    m_chart->show();
    m_chart->raise();
}

void FieldTable::keepColumnsIn(forms::SettingsStore& settings) {
    m_settings = &settings;
    connect(this, &FieldTable::columnsChanged, this, [this] {
        // Without a mod folder there is no key, so nothing is kept; the columns saved are those of
        // the model on show.
        if (!m_modFolder.isEmpty())
            keepColumns(*m_model, *m_settings, m_modFolder);
    });
}

void FieldTable::removeColumn(const QString& name) {
    const int column = m_model->columnOf(name);
    // columnOf gives -1 for an unknown name; in that case nothing changes and no signal is sent.
    if (column >= 0) {
        m_model->removeField(column);
        emit columnsChanged();
    }
}

void FieldTable::removeCurrentColumn() {
    // An invalid current index maps to column -1, which falls below FirstFieldColumn and shows the
    // message.
    const int column = m_proxy->mapToSource(m_view->currentIndex()).column();
    if (column < FieldTableModel::FirstFieldColumn) {
        showStatus(tr("Select a cell of the field column to remove"));
        return;
    }
    m_model->removeField(column);
    emit columnsChanged();
}

void FieldTable::setSelectedCells(const QString& typed) {
    QModelIndexList cells;
    // Proxy indexes are mapped to the model, so editCells sees model rows whatever the sort or
    // filter.
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
        cells << m_proxy->mapToSource(index);
    if (cells.isEmpty()) {
        showStatus(tr("Select the cells to set"));
        return;
    }
    // Default options leave whole numbers without decimals; the decimals button can redo the step
    // with them.
    applyToCells(cells, typed, {});
}

void FieldTable::applyToCells(const QModelIndexList& cells, const QString& typed,
                              core::ValueEditOptions options) {
    m_gainDecimals->hide();
    QUndoStack* history = m_model->undoStack();
    // The count taken before the edit shows afterwards whether editCells pushed a step, since it
    // may change nothing.
    const int countBefore = history->count();
    const FieldTableModel::EditResult result = m_model->editCells(cells, typed, options);
    // On error the button stays hidden and the previous offer has already been cleared.
    if (!result.error.isEmpty()) {
        showStatus(result.error);
        return;
    }
    // For example, changed 3 and roundedAway 1 give "3 cells changed; 1 cell left as it was by
    // rounding to its form".
    QString text = countOf(result.changed, tr("%1 cell changed"), tr("%1 cells changed"));
    if (result.roundedAway > 0)
        text += countOf(result.roundedAway, tr("; %1 cell left as it was by rounding to its form"),
                        tr("; %1 cells left as they were by rounding to their form"));
    if (result.roundedFar > 0)
        text += countOf(result.roundedFar, tr("; %1 cell moved by rounding more than a tenth of the change"),
                        tr("; %1 cells moved by rounding more than a tenth of the change"));
    if (result.notNumbers > 0)
        text += countOf(result.notNumbers, tr("; %1 cell left as it is: not a number"),
                        tr("; %1 cells left as they are: not a number"));
    if (result.tooLong > 0)
        text += countOf(result.tooLong, tr("; %1 cell left as it is: too long to work out exactly"),
                        tr("; %1 cells left as they are: too long to work out exactly"));
    showStatus(text);
    // The offer appears only on the first pass; the redo with decimals does not offer again.
    if (result.wholeRounded && !options.wholeNumbersGainDecimals) {
        m_lastCells.clear();
        for (const QModelIndex& cell : cells)
            m_lastCells << QPersistentModelIndex(cell);
        m_lastTyped = typed;
        m_lastPushed = history->count() > countBefore;
        // This records the history index after the step; redoLastStepWithDecimals acts only while
        // it is unchanged.
        m_lastIndex = history->index();
        m_gainDecimals->show();
    }
}

void FieldTable::redoLastStepWithDecimals() {
    QUndoStack* history = m_model->undoStack();
    // Only for the step just made: after another step, or an undo, the cells are not what it worked on.
    if (m_lastIndex != history->index() || m_lastCells.isEmpty()) {
        m_gainDecimals->hide();
        return;
    }
    // The undo happens only if the step pushed one; otherwise it would undo an earlier, unrelated
    // step.
    if (m_lastPushed)
        history->undo();
    QModelIndexList cells;
    for (const QPersistentModelIndex& cell : m_lastCells)
        cells << QModelIndex(cell);
    // The list is cleared first, so a second click finds it empty and only hides the button.
    m_lastCells.clear();
    core::ValueEditOptions options;
    options.wholeNumbersGainDecimals = true;
    applyToCells(cells, m_lastTyped, options);
}

void FieldTable::saveAll() {
    // The units are saved first, so the weapon model learns of the renames before it writes the
    // same files.
    FieldTableModel::SaveResult result = m_unitModel->saveAll();
    // A weapon renamed changed its file's header alone: the weapons' own edits of that file still apply.
    for (const auto& renamed : result.weaponRenames)
        m_weaponModel->fileRewritten(renamed.path, renamed.before, renamed.after);
    // Find in Mod's replacements in weapon files are edits of the weapons' cells too: one holder of a weapon
    // file's edits, so that none of them finds the file changed on disk by the writing of another.
    const FieldTableModel::SaveResult weapons = m_weaponModel->saveAll();
    // The two results are merged so that the status line and the message cover both models.
    result.written << weapons.written;
    result.failures << weapons.failures;
    if (result.failures.isEmpty()) {
        showStatus(countOf(result.written.size(), tr("%1 file written"), tr("%1 files written")));
    } else {
        showStatus(countOf(result.written.size(), tr("%1 file written"), tr("%1 files written")) +
                   tr("; %1 could not be written").arg(result.failures.size()));
        // Not modal to the program: the table stays usable, and nothing waits for the box.
        if (!m_failures) {
            m_failures =
                new QMessageBox(QMessageBox::Warning, tr("Save All"), QString(), QMessageBox::Ok, this);
            m_failures->setWindowModality(Qt::WindowModal);
        }
        m_failures->setText(tr("These files were not written and keep their edits:"));
        m_failures->setInformativeText(result.failures.join(QLatin1Char('\n')));
        m_failures->open();
    }
    // Files that failed keep their edits, so Save All stays enabled after a partial failure.
    m_saveAll->setEnabled(hasUnsavedChanges());
    if (!result.written.isEmpty())
        emit unitsWritten(result.written);
}

void FieldTable::unitSavedElsewhere(std::size_t row, const core::UnitFields& before) {
    // unitReread returns the names of the fields whose saved value differs from the table's
    // unsaved one; with none, nothing is said.
    const QStringList clashes = m_unitModel->unitReread(row, before);
    if (clashes.isEmpty())
        return;
    // row is a row of the unit model itself, so it is read from the model, not through the proxy.
    const QString file = m_unitModel->index(int(row), FieldTableModel::FileColumn).data().toString();
    showStatus(tr("%1 was saved in the unit editor with another value of %2 than the table's unsaved one; "
                  "Save All would write the table's over it")
                   .arg(file, clashes.join(QStringLiteral(", "))));
}

void FieldTable::copySelection() {
    const QString text = selectedCellsText(*m_view);
    // Empty text is taken to mean that no cells were selected.
    if (text.isEmpty()) {
        showStatus(tr("Select the cells to copy"));
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

void FieldTable::pasteClipboard() {
    // The paste goes into the model on show; the status line gets either the refusal or the count
    // changed.
    const PasteResult result = pasteCells(*m_view, *m_model, QGuiApplication::clipboard()->text());
    showStatus(result.refusal.isEmpty()
                   ? countOf(result.changed, tr("%1 cell changed"), tr("%1 cells changed"))
                   : result.refusal);
}

QStringList FieldTable::selectedUnits() const {
    QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    // Sorting by row puts the cells of one row next to each other. A path is then added only when
    // it differs from the last one: rows 2, 2, 5 give two paths.
    std::sort(cells.begin(), cells.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& cell : cells) {
        const QString path = cell.data(FieldTableModel::PathRole).toString();
        if (paths.isEmpty() || paths.back() != path)
            paths << path;
    }
    return paths;
}

bool FieldTable::hasUnsavedChanges() const {
    // Edits on the hidden tab count too, which keeps Save All enabled while the units are on show.
    return m_unitModel->hasChanges() || m_weaponModel->hasChanges();
}

QString FieldTable::statusText() const {
    return m_status->text();
}

void FieldTable::showStatus(const QString& text) {
    m_status->setText(text);
}

} // namespace nirb::mod
