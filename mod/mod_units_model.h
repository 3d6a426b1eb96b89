#pragma once

#include "core/mod_units.h"

#include <QAbstractTableModel>

#include <memory>

namespace nirb::mod {

// The units of a mod as the mod panel lists them: file name, Name, Description and problem count.
class ModUnitsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn, NameColumn, DescriptionColumn, ProblemsColumn, ColumnCount };
    // The unit's path, on every column.
    static constexpr int PathRole = Qt::UserRole + 1;

    explicit ModUnitsModel(QObject* parent = nullptr);

    void setUnits(std::shared_ptr<core::ModUnits> units);
    std::shared_ptr<const core::ModUnits> units() const { return m_units; }
    // The unit of row as its file reads now, in its place: the views keep their sorting and selection, and
    // whoever shares the units sees the new one at once. Gives the unit it replaced.
    core::ModUnit replaceUnit(int row, core::ModUnit unit);
    // The row of the unit at path, or -1.
    int rowOf(const QString& path) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<core::ModUnits> m_units;
};

// The path of a unit as the window names files.
QString unitPath(const core::ModUnit& unit);

} // namespace nirb::mod
