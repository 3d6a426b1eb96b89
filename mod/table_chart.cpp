/*
 * A chart dock beside the field table that reads the table view's model, as filtered and sorted,
 * and offers its numeric columns as X and Y axes and any column for colour. It draws either a
 * scatter of X against Y or a histogram of X. Model signals either refill the choices or start a
 * short single-shot timer, so a burst of edits draws once, while a change of choice redraws at
 * once. Selection goes both ways: rows picked on the chart select cells or rows in the view,
 * guarded by m_selecting, and the view's selection is marked on the chart after each draw. Export
 * writes PNG or SVG according to the suffix of the chosen file.
 */
#include "mod/table_chart.h"

#include "editor/chart_data.h"
#include "editor/chart_source.h"
#include "editor/chart_view.h"
#include "editor/program_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace nirb::mod {

namespace {

// A burst of edits (a set box step over thousands of cells) redraws the chart once.
constexpr int kSettleMs = 30;

// Whether a cell of column holds a number: only such columns can be an axis.
bool holdsNumbers(const QAbstractItemModel& model, int column) {
    // Stops at the first cell that reads as a chart value; a column with no such cell, or an empty
    // model, cannot be an axis.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (editor::chartValueOfCell(model.index(row, column).data().toString()))
            return true;
    }
    return false;
}

// Fills box with the columns given, keeping the title chosen before when it is still there.
void fill(QComboBox& box, const QList<std::pair<QString, int>>& columns, const QString& wanted) {
    // Blocked, so that clearing and refilling the box does not fire currentIndexChanged and redraw
    // at every step.
    const QSignalBlocker quiet(&box);
    box.clear();
    for (const auto& [title, column] : columns)
        box.addItem(title, column);
    const int at = box.findText(wanted);
    // When the old title is gone, the first entry is taken; on an empty list the box is left with
    // index -1, which columnOf reads as no column.
    box.setCurrentIndex(at >= 0 ? at : 0);
}

bool choose(QComboBox& box, const QString& title) {
    // MatchFixedString matches without regard to case, so "range" chooses "Range"; an unknown
    // title leaves the box as it was.
    const int at = box.findText(title, Qt::MatchFixedString);
    if (at < 0)
        return false;
    box.setCurrentIndex(at);
    return true;
}

QStringList titlesOf(const QComboBox& box) {
    QStringList titles;
    for (int i = 0; i < box.count(); ++i)
        titles << box.itemText(i);
    return titles;
}

} // namespace

TableChart::TableChart(QTableView& view, int labelColumn, QWidget* parent)
    : QDockWidget(tr("Chart"), parent), m_view(view), m_labelColumn(labelColumn) {
    setObjectName(QStringLiteral("tableChart"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    auto* form = new QFormLayout;
    m_x = new QComboBox(content);
    m_y = new QComboBox(content);
    m_colour = new QComboBox(content);
    m_logX = new QCheckBox(tr("Logarithmic"), content);
    m_logY = new QCheckBox(tr("Logarithmic"), content);
    m_histogram = new QCheckBox(tr("&Histogram of the X column"), content);
    const auto axisRow = [&](QComboBox* box, QCheckBox* log) {
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(log);
        return row;
    };
    form->addRow(tr("&X:"), axisRow(m_x, m_logX));
    form->addRow(tr("&Y:"), axisRow(m_y, m_logY));
    form->addRow(tr("&Colour by:"), m_colour);
    form->addRow(QString(), m_histogram);
    layout->addLayout(form);
    m_chart = new editor::ChartView(content);
    m_chart->setMinimumSize(240, 180);
    layout->addWidget(m_chart, 1);
    auto* exportButton = new QPushButton(tr("Export &Picture..."), content);
    exportButton->setToolTip(tr("Write the chart as a PNG or SVG picture"));
    layout->addWidget(exportButton, 0, Qt::AlignRight);
    setWidget(content);

    // Single-shot, and start() on a running timer restarts it, so each edit within kSettleMs
    // pushes the draw back.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &TableChart::refresh);

    // Changes to the axes, colour, logarithm or histogram redraw at once, without the timer.
    for (QComboBox* box : {m_x, m_y, m_colour})
        connect(box, &QComboBox::currentIndexChanged, this, &TableChart::refresh);
    for (QCheckBox* box : {m_logX, m_logY, m_histogram})
        connect(box, &QCheckBox::toggled, this, &TableChart::refresh);
    // A histogram uses only the X column and draws it without a log scale, so the scatter-only
    // controls are greyed out.
    connect(m_histogram, &QCheckBox::toggled, this, [this](bool histogram) {
        for (QWidget* scatterOnly : std::initializer_list<QWidget*>{m_y, m_logY, m_logX, m_colour})
            scatterOnly->setEnabled(!histogram);
    });
    connect(exportButton, &QPushButton::clicked, this, &TableChart::exportChart);

    // The table's rows, as filtered and sorted: any change of them draws the chart again.
    QAbstractItemModel* model = m_view.model();
    connect(model, &QAbstractItemModel::layoutChanged, this, &TableChart::scheduleRefresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TableChart::scheduleRefresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TableChart::scheduleRefresh);
    connect(model, &QAbstractItemModel::dataChanged, this, &TableChart::scheduleRefresh);
    // A reset can change the columns as well as the rows, so the choices are rebuilt before the
    // redraw.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        refreshChoices();
        scheduleRefresh();
    });
    const auto columnsChanged = [this] {
        refreshChoices();
        scheduleRefresh();
    };
    connect(model, &QAbstractItemModel::columnsInserted, this, columnsChanged);
    connect(model, &QAbstractItemModel::columnsRemoved, this, columnsChanged);

    // A click selects one row and scrolls to it; a group of rows from rowsSelected replaces the
    // selection without scrolling.
    connect(m_chart, &editor::ChartView::rowClicked, this, [this](int row) { selectTableRows({row}, true); });
    connect(m_chart, &editor::ChartView::rowsSelected, this,
            [this](const QList<int>& rows) { selectTableRows(rows, false); });
    connect(m_chart, &editor::ChartView::rowActivated, this, &TableChart::rowActivated);
    connect(m_view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TableChart::followTableSelection);
    // While the dock is hidden this returns at once; showEvent fills the boxes when it first
    // appears.
    refreshChoices();
}

TableChart::~TableChart() = default;

void TableChart::refreshChoices() {
    // A hidden chart looks at the columns when it is shown: the numeric ones are found by reading cells.
    if (!isVisible())
        return;
    const QAbstractItemModel& model = *m_view.model();
    QList<std::pair<QString, int>> numeric;
    QList<std::pair<QString, int>> texts{{tr("(none)"), -1}};
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString title = model.headerData(column, Qt::Horizontal).toString();
        texts.append({title, column});
        // The label column is never offered as an axis, even when it holds numbers.
        if (column != m_labelColumn && holdsNumbers(model, column))
            numeric.append({title, column});
    }
    // The Y axis takes the second numeric column at first, so that a new chart is not one column against
    // itself.
    const QString wantedY = m_y->count() > 0     ? m_y->currentText()
                            : numeric.size() > 1 ? numeric[1].first
                                                 : QString();
    // With numeric columns Cost, Range and Speed on the first fill, X falls to entry 0, Cost, and
    // Y to Range; later refills keep whatever titles are chosen.
    fill(*m_x, numeric, m_x->currentText());
    fill(*m_y, numeric, wantedY);
    // Colour starts with (none), whose data is -1, so colouring is off until a column is picked.
    fill(*m_colour, texts, m_colour->currentText());
}

void TableChart::scheduleRefresh() {
    // A hidden chart ignores model changes; showEvent rebuilds the choices and redraws.
    if (isVisible())
        m_settle->start();
}

void TableChart::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    refreshChoices();
    refresh();
}

int TableChart::columnOf(const QComboBox& box) const {
    // An empty box has index -1; otherwise the item's data is the model column it stands for.
    return box.currentIndex() < 0 ? -1 : box.currentData().toInt();
}

void TableChart::refresh() {
    // Stopped first, so that a pending timeout does not draw the same state a second time.
    m_settle->stop();
    const QAbstractItemModel& model = *m_view.model();
    const int x = columnOf(*m_x);
    if (m_histogram->isChecked()) {
        m_chart->setHistogram(
            x < 0 ? editor::Histogram{}
                  : editor::makeHistogram(editor::chartValuesOf(model, x), m_x->currentText()));
    } else {
        const int y = columnOf(*m_y);
        const auto scale = [](const QCheckBox* log) {
            return log->isChecked() ? editor::AxisScale::Logarithmic : editor::AxisScale::Linear;
        };
        std::vector<editor::ChartSourceRow> rows;
        // The rows are read only when both axes are chosen; otherwise an empty scatter is drawn,
        // still titled from the boxes.
        if (x >= 0 && y >= 0)
            rows = editor::chartRowsOf(model, {m_labelColumn, x, y, columnOf(*m_colour)});
        m_chart->setScatter(editor::makeChartData(rows, m_x->currentText(), m_y->currentText(), scale(m_logX),
                                                  scale(m_logY)));
    }
    // Each new drawing is marked with the table's current selection.
    followTableSelection();
}

bool TableChart::chooseX(const QString& title) {
    return choose(*m_x, title);
}

bool TableChart::chooseY(const QString& title) {
    return choose(*m_y, title);
}

bool TableChart::chooseColour(const QString& title) {
    // An empty title goes to entry 0, the (none) entry once the box is filled, and reports
    // success.
    return title.isEmpty() ? (m_colour->setCurrentIndex(0), true) : choose(*m_colour, title);
}

void TableChart::setLogarithmic(bool x, bool y) {
    m_logX->setChecked(x);
    m_logY->setChecked(y);
}

void TableChart::setHistogram(bool histogram) {
    m_histogram->setChecked(histogram);
}

QStringList TableChart::axisChoices() const {
    return titlesOf(*m_x);
}

QStringList TableChart::colourChoices() const {
    return titlesOf(*m_colour);
}

void TableChart::followTableSelection() {
    // Set while selectTableRows changes the view, whose selectionChanged would otherwise land here
    // in mid-change; that method calls this once at its end.
    if (m_selecting)
        return;
    QList<int> rows;
    // selectedRows(0) lists only rows that are wholly selected.
    for (const QModelIndex& index : m_view.selectionModel()->selectedRows(0))
        rows << index.row();
    // A cell selected alone counts too: the batch set box works on cells.
    if (rows.isEmpty()) {
        for (const QModelIndex& index : m_view.selectionModel()->selectedIndexes()) {
            if (!rows.contains(index.row()))
                rows << index.row();
        }
    }
    m_chart->setSelectedRows(rows);
}

int TableChart::editableColumn() const {
    const QAbstractItemModel& model = *m_view.model();
    if (model.rowCount() == 0)
        return -1;
    // Tries the view's current column, then Y, then X, and takes the first whose cell in row 0 is
    // editable, with row 0 standing for the whole column; with no rows, or none editable, the
    // result is -1.
    for (const int column : {m_view.currentIndex().column(), columnOf(*m_y), columnOf(*m_x)}) {
        if (column >= 0 && (model.index(0, column).flags() & Qt::ItemIsEditable))
            return column;
    }
    return -1;
}

void TableChart::selectTableRows(const QList<int>& rows, bool current) {
    QItemSelectionModel* selection = m_view.selectionModel();
    const QAbstractItemModel& model = *m_view.model();
    // The cells of one field column, where there is one to take, so that the set box goes straight at the
    // units chosen on the chart; else the whole rows.
    const int column = editableColumn();
    QItemSelection chosen;
    for (int row : rows) {
        // Rows the table no longer has are skipped.
        if (row < 0 || row >= model.rowCount())
            continue;
        if (column >= 0)
            chosen.select(model.index(row, column), model.index(row, column));
        else
            chosen.select(model.index(row, 0), model.index(row, model.columnCount() - 1));
    }
    m_selecting = true;
    // ClearAndSelect, so a chart pick replaces the table's selection rather than adding to it.
    selection->select(chosen, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty()) {
        // With no field column, max(column, 0) puts the current index on column 0 of the first
        // row; NoUpdate moves it without touching the selection just made.
        const QModelIndex first = model.index(rows.front(), std::max(column, 0));
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        if (current)
            m_view.scrollTo(first);
    }
    m_selecting = false;
    // Run once after the change, so the chart marks exactly what the table ended up selecting.
    followTableSelection();
}

void TableChart::exportChart() {
    // Without services there is neither a file picker nor a message box, so nothing is exported.
    if (m_services == nullptr)
        return;
    forms::FilePickRequest request;
    request.save = true;
    request.filter = tr("PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg");
    request.flags = forms::CommonDialog::OverwritePrompt | forms::CommonDialog::HideReadOnly;
    // The last path written suggests the next one.
    request.startFile = m_lastExport;
    const QString path = m_services->filePicker.pick(this, request);
    // An empty path ends the export with nothing written.
    if (path.isEmpty())
        return;
    m_lastExport = path;
    if (!exportTo(path))
        m_services->messages.show(
            this, tr("The chart could not be written to %1").arg(QDir::toNativeSeparators(path)),
            editor::kAppTitle);
}

bool TableChart::exportTo(const QString& path) const {
    // The suffix decides the format regardless of case: "chart.SVG" is written as SVG, and any
    // other suffix, or none, as PNG.
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return m_chart->exportSvg(path);
    return m_chart->exportPng(path);
}

} // namespace nirb::mod
