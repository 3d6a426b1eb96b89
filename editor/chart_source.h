#pragma once

#include "editor/chart_data.h"

#include <optional>
#include <vector>

class QAbstractItemModel;

namespace nirb::editor {

// Which columns of a table the chart reads: the point's name, its two values and the text it is coloured by
// (-1: none).
struct ChartColumns {
    int label = 0;
    int x = 0;
    int y = 0;
    int category = -1;
};

// The rows of a table model as the chart takes them, from the texts its cells show (computed columns
// included): each row's id is its row number in model.
std::vector<ChartSourceRow> chartRowsOf(const QAbstractItemModel& model, const ChartColumns& columns);

// One column's values for a histogram, in row order.
std::vector<std::optional<double>> chartValuesOf(const QAbstractItemModel& model, int column);

} // namespace nirb::editor
