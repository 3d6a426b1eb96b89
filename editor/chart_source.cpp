#include "editor/chart_source.h"

#include <QAbstractItemModel>

namespace nirb::editor {

namespace {

QString cellText(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

} // namespace

std::vector<ChartSourceRow> chartRowsOf(const QAbstractItemModel& model, const ChartColumns& columns) {
    std::vector<ChartSourceRow> rows;
    const int count = model.rowCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        rows.push_back(ChartSourceRow{
            row, cellText(model, row, columns.label), chartValueOfCell(cellText(model, row, columns.x)),
            chartValueOfCell(cellText(model, row, columns.y)),
            columns.category < 0 ? QString() : cellText(model, row, columns.category).trimmed()});
    }
    return rows;
}

std::vector<std::optional<double>> chartValuesOf(const QAbstractItemModel& model, int column) {
    std::vector<std::optional<double>> values;
    const int count = model.rowCount();
    values.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        values.push_back(chartValueOfCell(cellText(model, row, column)));
    return values;
}

} // namespace nirb::editor
