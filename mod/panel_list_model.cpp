/*
 * Implements the table-model side shared by the panel's lists. The row count comes from
 * listedCount and the column count from the titles. data routes PathRole, tooltips and display
 * text to the subclass hooks, and hands any other role to ownRoleData.
 */
#include "mod/panel_list_model.h"

#include <QDir>

namespace nirb::mod {

PanelListModel::PanelListModel(QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), m_titles(std::move(titles)) {}

int PanelListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a child of a row; the list is flat, so such an index has no rows or
    // columns.
    return parent.isValid() ? 0 : int(listedCount());
}

int PanelListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant PanelListModel::data(const QModelIndex& index, int role) const {
    // Indexes beyond the current counts are turned away here, so the hooks only ever see rows
    // below listedCount.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const auto row = std::size_t(index.row());
    switch (role) {
    case PathRole:
        return pathOf(row);
    case Qt::ToolTipRole:
        return toolTipOf(row);
    case Qt::DisplayRole:
        return shown(row, index.column());
    default:
        return ownRoleData(row, role);
    }
}

QVariant PanelListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_titles.size())
        return QVariant();
    return m_titles.at(section);
}

QString PanelListModel::toolTipOf(std::size_t row) const {
    return QDir::toNativeSeparators(pathOf(row));
}

QVariant PanelListModel::ownRoleData(std::size_t, int) const {
    return QVariant();
}

} // namespace nirb::mod
