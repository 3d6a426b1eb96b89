#pragma once

#include <QString>

class QAbstractItemView;

namespace nirb::mod {

class FieldTableModel;

// The selected cells of view as tab-separated text, as a spreadsheet takes it: the rows and columns from
// the first selected to the last, in the order shown, with cells between them that are not selected left
// empty. Empty when nothing is selected.
QString selectedCellsText(const QAbstractItemView& view);

struct PasteResult {
    int changed = 0;
    QString refusal; // why nothing was pasted; empty when the block was
};

// Pastes the tab-separated block text into the table shown by view (over a proxy of model, or model itself)
// from its current cell, rows down and columns right as shown, as one step of the table's history. Refused
// whole when a cell of the block would fall beyond the table or into a column that cannot be edited; the
// cells pasted are selected.
PasteResult pasteCells(QAbstractItemView& view, FieldTableModel& model, const QString& text);

} // namespace nirb::mod
