#pragma once

#include "forms/services.h"

#include <QDockWidget>
#include <QList>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QTableView;
class QTimer;

namespace nirb::editor {
class ChartView;
}

namespace nirb::mod {

// The chart beside the field table, over the rows the table shows (filtered and sorted as it is): a scatter
// of two numeric columns, computed ones included, each axis linear or logarithmic, the points coloured by a
// text column with a legend, or a histogram of one column. A click on a point selects its row in the table,
// a double click asks for its unit to be opened, a dragged rectangle selects the rows inside it (the cells of
// one field column, for the set box); the points of the rows selected in the table are ringed. Exported as
// PNG or SVG.
class TableChart : public QDockWidget {
    Q_OBJECT
public:
    // view shows the table's rows; labelColumn: the column that names a point. view must outlive the chart.
    TableChart(QTableView& view, int labelColumn, QWidget* parent = nullptr);
    ~TableChart() override;
    Q_DISABLE_COPY_MOVE(TableChart)

    // Where Export Picture... asks for a file and says it could not be written.
    void useServices(forms::Services& services) { m_services = &services; }

    // Draws the chart from the rows again now (it follows the table by itself, bundling bursts of changes).
    void refresh();

    // Chooses what is drawn by the columns' titles; false when no column offered has the title.
    bool chooseX(const QString& title);
    bool chooseY(const QString& title);
    bool chooseColour(const QString& title); // empty: no colouring
    void setLogarithmic(bool x, bool y);
    void setHistogram(bool histogram);
    // The titles offered for the axes and for the colouring.
    QStringList axisChoices() const;
    QStringList colourChoices() const;

    // Asks for a file (PNG or SVG, by the name's ending) and writes the chart into it.
    void exportChart();
    bool exportTo(const QString& path) const;

    editor::ChartView* chartView() const { return m_chart; }

signals:
    // The unit of the table's row (of the view's model) was double-clicked on the chart.
    void rowActivated(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshChoices();
    void scheduleRefresh();
    void followTableSelection();
    void selectTableRows(const QList<int>& rows, bool current);
    int columnOf(const QComboBox& box) const;
    // The field column whose cells a selection from the chart takes: the table's current one, else the Y
    // or the X axis when it is a field; -1 when none of them is.
    int editableColumn() const;

    QTableView& m_view;
    int m_labelColumn;
    forms::Services* m_services = nullptr;
    editor::ChartView* m_chart = nullptr;
    QComboBox* m_x = nullptr;
    QComboBox* m_y = nullptr;
    QComboBox* m_colour = nullptr;
    QCheckBox* m_logX = nullptr;
    QCheckBox* m_logY = nullptr;
    QCheckBox* m_histogram = nullptr;
    QTimer* m_settle = nullptr;
    // The table's selection is being set from the chart: the chart does not follow it back.
    bool m_selecting = false;
    QString m_lastExport;
};

} // namespace nirb::mod
