#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::mod {

class FieldTableModel;

// Units side by side: one column per unit, one row per field any of them sets, then read-only rows of
// figures worked out from each unit (extra rows). The values are the field table's, edits included; an edit
// here is a step of the table's history, saved by its Save All, so the two never hold different edits.
class CompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DiffersRole = Qt::UserRole + 1; // bool: the row's values differ between the units
    static constexpr int MissingRole = Qt::UserRole + 2; // bool: the unit does not set the row's field
    static constexpr int PathRole = Qt::UserRole + 3;    // the unit's path, on every cell and column header
    static constexpr int ChangedRole =
        Qt::UserRole + 4; // bool: the cell has an edit Save All has not written

    // A row below the fields that no edit reaches, such as a figure worked out from the unit's fields.
    struct ExtraRow {
        QString name;
        QString toolTip; // shown on its header, such as how the figure is worked out
        std::function<QString(std::size_t)> value; // of the table's unit of that index; empty for none
    };

    // table must outlive the model.
    explicit CompareModel(FieldTableModel& table, QObject* parent = nullptr);

    // The table's units (by their index) in columns, and the fields of the rows in order.
    void setUnits(std::vector<std::size_t> units, const QStringList& fields);
    void setExtraRows(std::vector<ExtraRow> rows);
    const std::vector<std::size_t>& units() const { return m_units; }
    QStringList fields() const { return m_fields; }
    // How many rows hold fields, and how many of those differ.
    int fieldRowCount() const { return int(m_fields.size()); }
    int differingRowCount() const;
    bool rowDiffers(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sets the text as it stands (no arithmetic), as the table's edit in place does.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::optional<std::u16string_view> valueAt(int row, int column) const;
    void tableChanged();

    FieldTableModel& m_table;
    std::vector<std::size_t> m_units;
    QStringList m_fields;
    std::vector<std::u16string> m_keys; // the fields without blanks, in small letters
    std::vector<ExtraRow> m_extra;
};

} // namespace nirb::mod
