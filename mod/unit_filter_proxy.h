#pragma once

#include "core/unit_filter.h"

#include <QSortFilterProxyModel>

#include <functional>
#include <optional>
#include <string_view>

namespace nirb::mod {

// The rows of a list or table of units that the filter box lets through, in the order of the sorted column.
// The filter's words must each hold: a plain word stands in the file name, the unit's Name or its
// Description (any letter case); a condition such as `MaxDamage>1000` or `Category~SHIP` tests the unit's
// value of that field. A text that is no filter lets every row through and is named by filterProblem().
// Cells sort as the table's cells do (numbers by their value, empty cells last).
class UnitFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // The value of a unit's field (name without blanks, in small letters) as its row shows it, or nothing.
    using ValueLookup = std::function<std::optional<std::u16string_view>(int sourceRow, std::u16string_view)>;

    // fileColumn and nameColumn: the source model's columns of the file name and the unit name; the unit's
    // other fields come from the lookup (setValueLookup).
    UnitFilterProxy(int fileColumn, int nameColumn, QObject* parent = nullptr);

    void setValueLookup(ValueLookup lookup);
    // The row's name is what its name column shows, not its field "Name" (a weapon's is its header).
    void setNameFromColumn(bool fromColumn);
    void setFilterText(const QString& text);
    // Why the filter text is no filter ("a number must follow >: high"), or empty.
    QString filterProblem() const { return m_problem; }

signals:
    void filterProblemChanged(const QString& problem);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_fileColumn;
    int m_nameColumn;
    QString m_text;
    core::UnitFilter m_filter;
    QString m_problem;
    ValueLookup m_lookup;
    bool m_nameFromColumn = false;
};

// The filter's problem in words, naming the characters it concerns in text.
QString filterProblemText(const core::FilterError& error, const QString& text);

} // namespace nirb::mod
