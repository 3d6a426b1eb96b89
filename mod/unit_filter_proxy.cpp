/*
 * Filters and sorts the units of a table model from a typed filter. setFilterText parses the text
 * once, keeping either the parsed filter or a message about the part that failed, and announces
 * the message only when it changes. filterAcceptsRow then evaluates the filter for each source row
 * against the file column's text and a RowValues, which answers field names through the value
 * lookup or, for "name", from the name column; lessThan orders cells by their display text with
 * core::compareCells. Each setter that changes what rows match calls invalidateFilter, so every
 * row is evaluated again.
 */
#include "mod/unit_filter_proxy.h"

#include "core/cell_order.h"

namespace nirb::mod {

namespace {

// The view points into the QString's own UTF-16 buffer, so it is valid only while that string
// lives unchanged.
std::u16string_view viewOf(const QString& text) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

// A row's values as the filter asks for them: through the lookup, or, for a model that has none, the unit
// name of its name column alone.
class RowValues final : public core::UnitValues {
public:
    RowValues(const UnitFilterProxy::ValueLookup& lookup, int row, const QString& shownName, bool nameShown)
        : m_lookup(lookup), m_row(row), m_shownName(shownName), m_nameShown(nameShown) {}
    std::optional<std::u16string_view> findFolded(std::u16string_view folded) const override {
        // "name" comes from the shown name when the name column is to be used or no lookup exists;
        // otherwise it goes to the lookup like any field.
        if ((m_nameShown || !m_lookup) && folded == u"name")
            return viewOf(m_shownName);
        if (m_lookup)
            return m_lookup(m_row, folded);
        return std::nullopt;
    }

private:
    // Held by reference: a RowValues lives only inside one filterAcceptsRow call, while the
    // proxy's lookup and the local name are alive.
    const UnitFilterProxy::ValueLookup& m_lookup;
    int m_row;
    const QString& m_shownName;
    bool m_nameShown;
};

} // namespace

QString filterProblemText(const core::FilterError& error, const QString& text) {
    // Quotes the part of the text the parser pointed at, by its position and length in the same
    // UTF-16 units viewOf gave it.
    const QString part = text.mid(qsizetype(error.position), qsizetype(error.length));
    using Reason = core::FilterError::Reason;
    switch (error.reason) {
    case Reason::NoField:
        return UnitFilterProxy::tr("A field name must come before the operator: %1").arg(part);
    case Reason::NoValue:
        return UnitFilterProxy::tr("A value must follow the operator: %1").arg(part);
    case Reason::NotANumber:
        return UnitFilterProxy::tr("<, <=, > and >= compare with a number, not %1").arg(part);
    case Reason::UnclosedQuote:
        return UnitFilterProxy::tr("The quote is not closed: %1").arg(part);
    }
    return QString();
}

UnitFilterProxy::UnitFilterProxy(int fileColumn, int nameColumn, QObject* parent)
    : QSortFilterProxyModel(parent), m_fileColumn(fileColumn), m_nameColumn(nameColumn) {}

void UnitFilterProxy::setValueLookup(ValueLookup lookup) {
    m_lookup = std::move(lookup);
    invalidateFilter();
}

void UnitFilterProxy::setNameFromColumn(bool fromColumn) {
    // An unchanged setting returns early, sparing a refiltering of every row.
    if (fromColumn == m_nameFromColumn)
        return;
    m_nameFromColumn = fromColumn;
    invalidateFilter();
}

void UnitFilterProxy::setFilterText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // The old message is kept so filterProblemChanged fires only when the message really changes,
    // e.g. not on every keystroke of a valid filter.
    const QString before = m_problem;
    auto parsed = core::parseUnitFilter(viewOf(text));
    if (const auto* error = std::get_if<core::FilterError>(&parsed)) {
        // A filter half typed narrows nothing rather than hiding every unit as the user types `MaxDamage>`.
        m_filter = {};
        m_problem = filterProblemText(*error, text);
    } else {
        m_filter = std::move(std::get<core::UnitFilter>(parsed));
        m_problem.clear();
    }
    invalidateFilter();
    if (m_problem != before)
        emit filterProblemChanged(m_problem);
}

bool UnitFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // An empty filter accepts every row without reading any cell.
    if (m_filter.empty())
        return true;
    const QAbstractItemModel* source = sourceModel();
    const QString file =
        source->index(sourceRow, m_fileColumn, sourceParent).data(Qt::DisplayRole).toString();
    // The name column is read only when it will be used: when there is no lookup, or when the name
    // is to be taken from the column.
    const QString name =
        m_lookup && !m_nameFromColumn
            ? QString()
            : source->index(sourceRow, m_nameColumn, sourceParent).data(Qt::DisplayRole).toString();
    const RowValues values(m_lookup, sourceRow, name, m_nameFromColumn);
    return core::filterAccepts(m_filter, viewOf(file), values);
}

bool UnitFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    // A negative comparison means the left cell sorts before the right one.
    return core::compareCells(std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), a.size()),
                              std::u16string_view(reinterpret_cast<const char16_t*>(b.utf16()), b.size())) <
           0;
}

} // namespace nirb::mod
