#pragma once

#include <QSortFilterProxyModel>

namespace nirb::mod {

// The rows of a list or table of units that the filter box lets through, in the order of the sorted column:
// a row passes when its file name or its unit name holds the filter text in any letter case; cells sort as
// the table's cells do (numbers by their value, empty cells last).
class UnitFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // fileColumn and nameColumn: the source model's columns of the file name and the unit name.
    UnitFilterProxy(int fileColumn, int nameColumn, QObject* parent = nullptr);

    void setFilterText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_fileColumn;
    int m_nameColumn;
    QString m_text;
};

} // namespace nirb::mod
