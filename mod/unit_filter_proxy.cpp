#include "mod/unit_filter_proxy.h"

#include "core/cell_order.h"

namespace nirb::mod {

UnitFilterProxy::UnitFilterProxy(int fileColumn, int nameColumn, QObject* parent)
    : QSortFilterProxyModel(parent), m_fileColumn(fileColumn), m_nameColumn(nameColumn) {}

void UnitFilterProxy::setFilterText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    invalidateFilter();
}

bool UnitFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_text.isEmpty())
        return true;
    const auto holds = [&](int column) {
        return sourceModel()
            ->index(sourceRow, column, sourceParent)
            .data(Qt::DisplayRole)
            .toString()
            .contains(m_text, Qt::CaseInsensitive);
    };
    return holds(m_fileColumn) || holds(m_nameColumn);
}

bool UnitFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    return core::compareCells(std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), a.size()),
                              std::u16string_view(reinterpret_cast<const char16_t*>(b.utf16()), b.size())) <
           0;
}

} // namespace nirb::mod
