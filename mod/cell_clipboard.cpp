#include "mod/cell_clipboard.h"

#include "core/tab_separated.h"
#include "mod/field_table_model.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QItemSelectionModel>

#include <algorithm>
#include <climits>

namespace nirb::mod {

namespace {

QModelIndex toSource(const QAbstractItemModel& shown, const QModelIndex& index) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(&shown);
    return proxy ? proxy->mapToSource(index) : index;
}

} // namespace

QString selectedCellsText(const QAbstractItemView& view) {
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    core::CellGrid rows(std::size_t(bottom - top + 1),
                        std::vector<std::u16string>(std::size_t(right - left + 1)));
    for (const QModelIndex& index : selected) {
        rows[std::size_t(index.row() - top)][std::size_t(index.column() - left)] =
            index.data(Qt::DisplayRole).toString().toStdU16String();
    }
    return QString::fromStdU16String(core::writeTabSeparated(rows));
}

PasteResult pasteCells(QAbstractItemView& view, FieldTableModel& model, const QString& text) {
    PasteResult result;
    const QAbstractItemModel& shown = *view.model();
    const QModelIndex start = view.currentIndex();
    if (!start.isValid()) {
        result.refusal = FieldTableModel::tr("Select the cell to paste at");
        return result;
    }
    const core::CellGrid block = core::readTabSeparated(text.toStdU16String());
    if (block.empty()) {
        result.refusal = FieldTableModel::tr("The clipboard holds no cells to paste");
        return result;
    }
    std::size_t width = 0;
    for (const auto& row : block)
        width = std::max(width, row.size());
    const int lastRow = start.row() + int(block.size()) - 1;
    const int lastColumn = start.column() + int(width) - 1;
    if (lastRow >= shown.rowCount() || lastColumn >= shown.columnCount()) {
        result.refusal = FieldTableModel::tr("The %1 × %2 cells pasted would reach beyond the table")
                             .arg(block.size())
                             .arg(width);
        return result;
    }
    std::vector<FieldTableModel::CellText> cells;
    for (std::size_t r = 0; r < block.size(); ++r) {
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const QModelIndex at = shown.index(start.row() + int(r), start.column() + int(c));
            if (!(at.flags() & Qt::ItemIsEditable)) {
                result.refusal = FieldTableModel::tr("The column %1 cannot be pasted into")
                                     .arg(shown.headerData(at.column(), Qt::Horizontal).toString());
                return result;
            }
            cells.push_back({toSource(shown, at), QString::fromStdU16String(block[r][c])});
        }
    }
    // The rows as shown now: setting the cells may sort or filter them elsewhere, so the block is
    // remembered by its cells in the model itself.
    QList<QPersistentModelIndex> pasted;
    for (const FieldTableModel::CellText& cell : cells)
        pasted << QPersistentModelIndex(cell.cell);
    const FieldTableModel::EditResult edit =
        model.setCellTexts(cells, FieldTableModel::tr("Paste %1 cells").arg(cells.size()));
    if (!edit.error.isEmpty()) {
        result.refusal = edit.error;
        return result;
    }
    result.changed = edit.changed;
    QItemSelection selection;
    for (const QPersistentModelIndex& cell : pasted) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(&shown);
        const QModelIndex at = proxy ? proxy->mapFromSource(cell) : QModelIndex(cell);
        if (at.isValid())
            selection.select(at, at);
    }
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    return result;
}

} // namespace nirb::mod
