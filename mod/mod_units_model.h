#pragma once

#include "core/mod_units.h"
#include "mod/panel_list_model.h"

#include <memory>

namespace nirb::mod {

// The units of a mod as the mod panel lists them: file name, Name, Description and problem count.
class ModUnitsModel : public PanelListModel {
    Q_OBJECT
public:
    enum Column { FileColumn, NameColumn, DescriptionColumn, ProblemsColumn, ColumnCount };

    explicit ModUnitsModel(QObject* parent = nullptr);

    void setUnits(std::shared_ptr<core::ModUnits> units);
    std::shared_ptr<const core::ModUnits> units() const { return m_units; }
    // The unit of row as its file reads now, in its place: the views keep their sorting and selection, and
    // whoever shares the units sees the new one at once. Gives the unit it replaced.
    core::ModUnit replaceUnit(int row, core::ModUnit unit);
    // The row of the unit at path, or -1.
    int rowOf(const QString& path) const;

private:
    std::size_t listedCount() const override;
    QString pathOf(std::size_t row) const override;
    QVariant shown(std::size_t row, int column) const override;

    std::shared_ptr<core::ModUnits> m_units;
};

// The path of a unit as the window names files.
QString unitPath(const core::ModUnit& unit);

} // namespace nirb::mod
