#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstddef>

namespace nirb::mod {

// A list of the mod panel (its units, its weapons): one row per thing listed, one column per thing shown,
// and on every column the path of the thing's file (PathRole) and a tooltip naming it. The lists differ in
// what their rows hold; how a view is given a row is said once, here.
class PanelListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The path of the row's file, on every column.
    static constexpr int PathRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = QModelIndex()) const final;
    int columnCount(const QModelIndex& parent = QModelIndex()) const final;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const final;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const final;

protected:
    // titles: the columns' headers, in order.
    PanelListModel(QStringList titles, QObject* parent);

    virtual std::size_t listedCount() const = 0;
    // The path of the file of the row'th thing listed, as the window names files.
    virtual QString pathOf(std::size_t row) const = 0;
    // What the row shows in column.
    virtual QVariant shown(std::size_t row, int column) const = 0;
    // The row's tooltip: its file, as the system writes paths.
    virtual QString toolTipOf(std::size_t row) const;
    // The row's data for a role of the list's own (beyond PathRole); nothing unless the list has some.
    virtual QVariant ownRoleData(std::size_t row, int role) const;

private:
    QStringList m_titles;
};

} // namespace nirb::mod
