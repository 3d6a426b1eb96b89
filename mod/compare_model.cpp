#include "mod/compare_model.h"

#include "core/field_suggester.h"
#include "core/unit_comparison.h"
#include "mod/field_table_model.h"
#include "mod/mod_units_model.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>

namespace nirb::mod {

namespace {

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

} // namespace

CompareModel::CompareModel(FieldTableModel& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {
    // Edits, undo and a unit read again after a save all come as changes of the table's rows.
    connect(&m_table, &QAbstractItemModel::dataChanged, this, &CompareModel::tableChanged);
    // Another mod: these units are no longer there.
    connect(&m_table, &QAbstractItemModel::modelReset, this, [this] { setUnits({}, {}); });
    // The table may go first when the windows are closed together: nothing is asked of it from then on.
    connect(&m_table, &QObject::destroyed, this, [this] { setUnits({}, {}); });
}

void CompareModel::setUnits(std::vector<std::size_t> units, const QStringList& fields) {
    beginResetModel();
    m_units = std::move(units);
    m_fields = fields;
    m_keys.clear();
    for (const QString& field : fields)
        m_keys.push_back(core::foldedName(field.trimmed().toStdU16String()));
    endResetModel();
}

void CompareModel::setExtraRows(std::vector<ExtraRow> rows) {
    beginResetModel();
    m_extra = std::move(rows);
    endResetModel();
}

void CompareModel::tableChanged() {
    if (m_units.empty() || rowCount() == 0)
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

std::optional<std::u16string_view> CompareModel::valueAt(int row, int column) const {
    return m_table.fieldValue(m_units[std::size_t(column)], m_keys[std::size_t(row)]);
}

bool CompareModel::rowDiffers(int row) const {
    if (row < 0 || row >= fieldRowCount())
        return false;
    std::vector<std::optional<std::u16string_view>> values;
    for (int column = 0; column < columnCount(); ++column)
        values.push_back(valueAt(row, column));
    return core::valuesDiffer(values);
}

int CompareModel::differingRowCount() const {
    int count = 0;
    for (int row = 0; row < fieldRowCount(); ++row)
        count += rowDiffers(row);
    return count;
}

int CompareModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || m_units.empty() ? 0 : int(m_fields.size() + m_extra.size());
}

int CompareModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_units.size());
}

QVariant CompareModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const std::size_t unit = m_units[std::size_t(index.column())];
    if (role == PathRole)
        return unitPath(m_table.units()->units[unit]);
    if (index.row() >= fieldRowCount()) {
        const ExtraRow& extra = m_extra[std::size_t(index.row() - fieldRowCount())];
        if (role == Qt::DisplayRole)
            return extra.value ? extra.value(unit) : QString();
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(236, 240, 248));
        return QVariant();
    }
    const std::optional<std::u16string_view> value = valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value ? toQString(*value) : QString();
    case DiffersRole:
        return rowDiffers(index.row());
    case MissingRole:
        return !value.has_value();
    case ChangedRole:
        return m_table.isEdited(m_units[std::size_t(index.column())], m_keys[std::size_t(index.row())]);
    case Qt::BackgroundRole:
        // As the field table marks its cells: an unsaved edit first, then a field the unit lacks.
        if (m_table.isEdited(m_units[std::size_t(index.column())], m_keys[std::size_t(index.row())]))
            return QBrush(QColor(255, 236, 160));
        if (!value)
            return QBrush(QColor(224, 224, 224));
        if (rowDiffers(index.row()))
            return QBrush(QColor(255, 220, 200));
        return QVariant();
    case Qt::ToolTipRole:
        if (m_table.isEdited(m_units[std::size_t(index.column())], m_keys[std::size_t(index.row())]))
            return tr("Changed; File > Save All writes it");
        return value ? QVariant() : QVariant(tr("Not set in this unit"));
    default:
        return QVariant();
    }
}

QVariant CompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return QVariant();
        const core::ModUnit& unit = m_table.units()->units[m_units[std::size_t(section)]];
        if (role == Qt::DisplayRole)
            return QFile::decodeName(QByteArray::fromStdString(unit.fileName));
        if (role == Qt::ToolTipRole)
            return QDir::toNativeSeparators(unitPath(unit));
        if (role == PathRole)
            return unitPath(unit);
        return QVariant();
    }
    if (section < 0 || section >= rowCount())
        return QVariant();
    if (section >= fieldRowCount()) {
        const ExtraRow& extra = m_extra[std::size_t(section - fieldRowCount())];
        if (role == Qt::DisplayRole)
            return extra.name;
        if (role == Qt::ToolTipRole)
            return extra.toolTip;
        return QVariant();
    }
    const bool differs = rowDiffers(section);
    switch (role) {
    case Qt::DisplayRole:
        // The mark stands in the text too, so that it shows in every style and is read out.
        return differs ? QStringLiteral("\u2260 ") + m_fields[section] : m_fields[section];
    case DiffersRole:
        return differs;
    case Qt::FontRole: {
        QFont font;
        font.setBold(differs);
        return font;
    }
    case Qt::ToolTipRole:
        return differs ? tr("The units' values differ") : tr("Every unit has the same value");
    default:
        return QVariant();
    }
}

Qt::ItemFlags CompareModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.row() < fieldRowCount())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CompareModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= fieldRowCount())
        return false;
    const QString& field = m_fields[index.row()];
    const FieldTableModel::EditResult result = m_table.setFieldTexts(
        {{m_units[std::size_t(index.column())], field, value.toString()}}, tr("Set %1").arg(field.trimmed()));
    return result.error.isEmpty();
}

} // namespace nirb::mod
