/*
 * Builds a window that shows chosen units of the open mod side by side and keeps its status line
 * current. compare() turns unit paths into the table's unit indices and reads each unit's file to
 * gather the fields they set. It then builds read-only extra rows from the standard computed
 * figures and the table's formula columns, and hands all of it to the CompareModel. The menus
 * reuse the field table's Save All, Undo and Redo actions, so both windows share one history. The
 * status line is redrawn after any data change or reset of the model.
 */
#include "mod/compare_window.h"

#include "core/unit_comparison.h"
#include "core/whole_file.h"
#include "mod/compare_model.h"
#include "mod/computed_column.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_units_model.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>

#include <optional>
#include <string>
#include <vector>

namespace nirb::mod {

CompareWindow::CompareWindow(FieldTable& table, QWidget* parent)
    : QMainWindow(parent), m_table(table), m_model(new CompareModel(*table.model(), this)) {
    setObjectName(QStringLiteral("compareWindow"));
    setWindowTitle(tr("Compare Units"));
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    // Editing starts on a double click, on the platform's edit key or on any typed key.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Each unit column gets an equal share of the view's width.
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setCentralWidget(m_view);
    m_status = new QLabel(this);
    statusBar()->addWidget(m_status, 1);

    // The table's own commands: one history and one Save All for both windows.
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(table.saveAllAction());
    file->addSeparator();
    QAction* close = file->addAction(tr("&Close"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(table.undoAction());
    edit->addAction(table.redoAction());

    // Either signal can change the counts the status line shows, so both redraw it.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CompareWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CompareWindow::updateStatus);
    resize(720, 560);
}

CompareWindow::~CompareWindow() = default;

QString CompareWindow::compare(const QStringList& paths) {
    // Duplicate paths are dropped, keeping the first-seen order, before the count is checked: the
    // same unit picked twice plus one other counts 2, not 3.
    QStringList wanted;
    for (const QString& path : paths) {
        if (!wanted.contains(path))
            wanted << path;
    }
    // Every rejection returns before the model is touched, so the window keeps what it showed
    // before.
    if (wanted.size() < kFewestUnits || wanted.size() > kMostUnits)
        return tr("Select 2 to 8 units to compare (%1 selected)").arg(wanted.size());
    const auto& units = m_table.model()->units();
    if (!units)
        return tr("The mod's units are not read yet");
    std::vector<std::size_t> rows;
    std::vector<std::string> files;
    for (const QString& path : wanted) {
        std::size_t row = 0;
        // Linear search by path; the index found is the unit's position in the table, which the
        // model and the extra rows use as the unit's index.
        while (row < units->units.size() && unitPath(units->units[row]) != path)
            ++row;
        if (row == units->units.size())
            return tr("%1 is no unit of the open mod").arg(path);
        rows.push_back(row);
        // A file that cannot be read now still shows the fields the others set.
        files.push_back(core::readWholeFile(units->units[row].path).bytes);
    }
    // All files' bytes are passed at once and give the names of the fields any of them sets, which
    // become the model's field rows in that order.
    const std::vector<std::u16string> names = core::fieldsOfUnits({files.begin(), files.end()});
    QStringList fields;
    for (const std::u16string& name : names)
        fields << QString::fromStdU16String(name);
    // Below the fields, the unit's figures as the table's computed columns work them out: the standard ones,
    // then the formulas the table shows.
    std::vector<ComputedColumn> computed;
    // A title that named() does not know gives nothing, and that figure is then left out.
    for (const char* title : {"Total DPS", "Longest Range", "HP per 100 Metal", "DPS per 100 Metal"}) {
        if (std::optional<ComputedColumn> column = ComputedColumn::named(QString::fromLatin1(title)))
            computed.push_back(std::move(*column));
    }
    const ComputedColumns& shown = m_table.model()->computed();
    // Only formula columns are taken from the table, since the standard figures were added just
    // above; slot columns the table shows are not repeated.
    for (int k = 0; k < shown.count(); ++k) {
        if (shown.at(k).kind() == ComputedColumn::Kind::Formula)
            computed.push_back(shown.at(k));
    }
    std::vector<CompareModel::ExtraRow> extra;
    for (ComputedColumn& column : computed) {
        const FieldTableModel* table = m_table.model();
        // The lambda holds a copy of the column and a pointer to the table's model, so each value
        // comes from the table with its unsaved edits; the pointer relies on the table outliving
        // the window.
        extra.push_back({column.title(), column.description(), [table, column](std::size_t unit) {
                             return table->computedCell(unit, column).text;
                         }});
    }
    m_model->setExtraRows(std::move(extra));
    m_model->setUnits(std::move(rows), fields);
    // Row heights are fitted once the new rows are in place.
    m_view->resizeRowsToContents();
    return QString();
}

void CompareWindow::updateStatus() {
    // The second figure counts field rows only, and the third counts those of them that differ;
    // the extra rows are counted by neither.
    const int fields = m_model->fieldRowCount();
    const int differ = m_model->differingRowCount();
    m_status->setText(tr("%1 units, %2 fields, %3 of them differ (marked \u2260)")
                          .arg(m_model->columnCount())
                          .arg(fields)
                          .arg(differ));
}

QString CompareWindow::statusText() const {
    return m_status->text();
}

} // namespace nirb::mod
