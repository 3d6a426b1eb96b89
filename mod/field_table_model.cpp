/*
 * Shows a mod's units as rows and chosen fields as columns, with each cell's value resolved in
 * three layers: an unsaved edit in m_edits, else what Save All last wrote in m_saved, else what
 * the shared units read from the file. Edits come in through editCells and setData, which routes
 * into it with a leading "=". Each batch becomes one CellEditStep on m_history, whose redo and
 * undo call applyStep and so setCell. saveAll writes weapon names first, then each unit's edits,
 * grouped by the map's unit order; it moves what was written into m_saved and advances the rows'
 * file identities. unitReread drops a unit's m_saved once its file has been read again, and
 * m_computed is told of every unit whose cells change, so computed columns, which read values
 * through TableUnitValues, follow.
 */
#include "mod/field_table_model.h"

#include "core/firepower.h"

#include "core/field_name.h"
#include "core/field_suggester.h"
#include "core/unit_file.h"
#include "core/value_edit.h"
#include "mod/mod_units_model.h"
#include "mod/unit_changes_writer.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QUndoCommand>

#include <algorithm>
#include <set>

namespace nirb::mod {

namespace {

std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}

// QChar is one UTF-16 unit, like char16_t, so the view's data is read as QChars; the QString
// copies them, so the view need not outlive the result.
QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// One step of the table's history: cells set at once, by an edit in place or by the set box.
class CellEditStep : public QUndoCommand {
public:
    // QUndoStack::push calls redo at once, so pushing a step is what applies its cells; undo puts
    // each cell back to its before value.
    CellEditStep(FieldTableModel& model, const QString& text, std::vector<CellStep> cells)
        : QUndoCommand(text), m_model(model), m_cells(std::move(cells)) {}
    void redo() override { m_model.applyStep(m_cells, true); }
    void undo() override { m_model.applyStep(m_cells, false); }

private:
    // The model owns the QUndoStack that holds this step, so the step cannot outlive the model it
    // refers to.
    FieldTableModel& m_model;
    std::vector<CellStep> m_cells;
};

// Turns a parse error into the text shown to the user; an enum value not listed gives an empty
// text.
QString editErrorText(core::ValueEditError error) {
    switch (error) {
    case core::ValueEditError::NotAnExpression:
        return FieldTableModel::tr("Not an expression: a number must follow the operator, and nothing after "
                                   "it (start with \"=\" to set the text as it stands)");
    case core::ValueEditError::DivisionByZero:
        return FieldTableModel::tr("Division by zero");
    case core::ValueEditError::TooManyDigits:
        return FieldTableModel::tr("The number has too many digits");
    }
    return QString();
}

} // namespace

// CellKey orders by unit, then by field, so lower_bound on {unit, {}} lands on the unit's first
// key, and each walk stops at the next unit's keys. The views point into the model's maps, which
// must not change while this object lives.
TableUnitValues::TableUnitValues(const FieldTableModel& model, std::size_t unit)
    : m_fields(model.m_units->units[unit].fields) {
    for (auto edit = model.m_edits.lower_bound(CellKey{unit, {}});
         edit != model.m_edits.end() && edit->first.unit == unit; ++edit)
        m_edited.emplace_back(edit->first.field, edit->second.value);
    for (auto saved = model.m_saved.lower_bound(CellKey{unit, {}});
         saved != model.m_saved.end() && saved->first.unit == unit; ++saved)
        m_saved.emplace_back(saved->first.field, saved->second);
}

// The unit's edits are searched before its saved values, and both before the file's fields. For
// example, with hp edited to 120 over a saved 100, "hp" gives 120.
std::optional<std::u16string_view> TableUnitValues::findFolded(std::u16string_view folded) const {
    for (const Values* values : {&m_edited, &m_saved}) {
        for (const auto& [field, value] : *values) {
            if (field == folded)
                return value;
        }
    }
    return m_fields.findFolded(folded);
}

FieldTableModel::FieldTableModel(const core::Catalog& catalog, QObject* parent)
    : QAbstractTableModel(parent), m_catalog(catalog) {}

// Everything kept for the old units is dropped, but the chosen field columns stay. Each row's
// identity is copied so that Save All can tell whether its file changed on disk since it was read.
// The history is cleared because its steps name rows of the old units.
void FieldTableModel::setUnits(std::shared_ptr<const core::ModUnits> units) {
    beginResetModel();
    m_units = std::move(units);
    m_edits.clear();
    m_saved.clear();
    m_weaponNames.clear();
    m_identities.clear();
    if (m_units) {
        m_identities.reserve(m_units->units.size());
        for (const core::ModUnit& unit : m_units->units)
            m_identities.push_back(unit.identity);
    }
    m_computed.reset(m_units ? m_units->units.size() : 0);
    m_history.clear();
    endResetModel();
}

// The trimmed name is refused when empty, when it holds ';', '=' or a line break (the names that
// could not be written), or when columnOf already finds it as a field or a computed title in any
// letter case.
bool FieldTableModel::addField(const QString& typed) {
    QString name = typed.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('=')) ||
        name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) || columnOf(name) >= 0)
        return false;
    // The key is folded from the typed name. The shown name takes the catalog's spelling when the
    // catalog knows the field, so " HITPOINTS " could show as the catalog writes it.
    const std::u16string key = core::foldedName(toU16(name));
    const std::int32_t entry = core::findField(m_catalog, toU16(name));
    if (entry >= 0 && !m_catalog.fieldNames[std::size_t(entry)].empty())
        name = QString::fromStdU16String(m_catalog.fieldNames[std::size_t(entry)]);
    // Field columns sit before the computed ones, so the new column takes the first computed
    // position and pushes every computed column right by one.
    const int column = FirstFieldColumn + int(m_fields.size());
    beginInsertColumns(QModelIndex(), column, column);
    m_fields.push_back({name, key});
    endInsertColumns();
    return true;
}

// A computed column is refused when its title is already shown. It always goes last, at the
// current columnCount.
bool FieldTableModel::addComputed(ComputedColumn column) {
    if (m_computed.indexOf(column.title()) >= 0)
        return false;
    const int at = columnCount();
    beginInsertColumns(QModelIndex(), at, at);
    m_computed.add(std::move(column));
    endInsertColumns();
    return true;
}

// Every computed cell can depend on the weapons, so the whole block from the first computed column
// to the last column is marked changed.
void FieldTableModel::setWeapons(std::shared_ptr<const core::WeaponStatsTable> weapons) {
    m_computed.setWeapons(std::move(weapons));
    if (m_computed.count() > 0 && rowCount() > 0)
        emit dataChanged(index(0, firstComputedColumn()), index(rowCount() - 1, columnCount() - 1));
}

// Computed columns are removed by their offset among the computed ones. Field columns are checked
// against m_fields, and an out-of-range column does nothing. m_edits is keyed by unit and folded
// name, not by column, so nothing in it moves.
void FieldTableModel::removeField(int column) {
    if (isComputed(column)) {
        beginRemoveColumns(QModelIndex(), column, column);
        m_computed.remove(column - firstComputedColumn());
        endRemoveColumns();
        return;
    }
    const int field = column - FirstFieldColumn;
    if (field < 0 || field >= int(m_fields.size()))
        return;
    beginRemoveColumns(QModelIndex(), column, column);
    m_fields.erase(m_fields.begin() + field);
    endRemoveColumns();
}

QStringList FieldTableModel::fields() const {
    QStringList names;
    for (const Field& field : m_fields)
        names << field.name;
    return names;
}

// The name is trimmed and folded the way addField keys fields. When no field matches, a computed
// column is found by its title, then by ComputedColumn::named, which maps the name to a column
// whose title must itself be shown; otherwise the result is -1.
int FieldTableModel::columnOf(const QString& name) const {
    const std::u16string key = core::foldedName(core::trimBlanks(toU16(name)));
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].key == key)
            return FirstFieldColumn + int(i);
    }
    const int computed = m_computed.indexOf(name);
    if (computed >= 0)
        return firstComputedColumn() + computed;
    if (const std::optional<ComputedColumn> named = ComputedColumn::named(name)) {
        const int titled = m_computed.indexOf(named->title());
        return titled >= 0 ? firstComputedColumn() + titled : -1;
    }
    return -1;
}

// The set counts each unit once, however many of its cells are edited. Weapon name edits are not
// counted.
int FieldTableModel::changedUnitCount() const {
    std::set<std::size_t> units;
    for (const auto& [key, edit] : m_edits)
        units.insert(key.unit);
    return int(units.size());
}

// Works out the cell afresh from the unit's current values, so it also serves computed columns
// that are not shown.
ComputedCell FieldTableModel::computedCell(std::size_t unit, const ComputedColumn& column) const {
    const TableUnitValues values(*this, unit);
    return column.evaluate(values, core::unitFirepower(values, m_computed.weapons()));
}

// What Save All wrote here wins over the value first read, since the file holds it now.
std::optional<std::u16string_view> FieldTableModel::savedValue(std::size_t unit,
                                                               const std::u16string& key) const {
    const auto saved = m_saved.find(CellKey{unit, key});
    if (saved != m_saved.end())
        return std::u16string_view(saved->second);
    return m_units->units[unit].fields.findFolded(key);
}

std::optional<std::u16string_view> FieldTableModel::cellValue(std::size_t unit,
                                                              const std::u16string& key) const {
    // Skips the map lookup when there are no edits at all.
    if (!m_edits.empty()) {
        const auto edit = m_edits.find(CellKey{unit, key});
        if (edit != m_edits.end())
            return std::u16string_view(edit->second.value);
    }
    return savedValue(unit, key);
}

// The typed text is parsed once and applied to every cell. Cells are only collected into steps
// until the loop ends, so any error return leaves every cell as it was. All changed cells then go
// onto the history as one step.
FieldTableModel::EditResult FieldTableModel::editCells(const QModelIndexList& cells, const QString& typed,
                                                       core::ValueEditOptions options) {
    EditResult result;
    const auto parsed = core::parseValueEdit(toU16(typed));
    if (const auto* error = std::get_if<core::ValueEditError>(&parsed)) {
        result.error = editErrorText(*error);
        return result;
    }
    const core::ValueEdit& edit = std::get<core::ValueEdit>(parsed);
    // Stays -1 until the first valid cell fixes the column that every later cell must share.
    int column = -1;
    std::set<std::size_t> seen;
    std::vector<CellStep> steps;
    for (const QModelIndex& index : cells) {
        if (!index.isValid() || index.model() != this || index.column() < FirstFieldColumn ||
            (column >= 0 && index.column() != column)) {
            result.error = tr("Select cells of one field column");
            return result;
        }
        if (isComputed(index.column())) {
            result.error = tr("%1 is computed and cannot be set")
                               .arg(headerData(index.column(), Qt::Horizontal).toString());
            return result;
        }
        column = index.column();
        const std::size_t unit = std::size_t(index.row());
        // A row listed twice is handled once, so an arithmetic edit is never applied twice to one
        // cell.
        if (!seen.insert(unit).second)
            continue;
        const Field& field = m_fields[std::size_t(column - FirstFieldColumn)];
        const std::optional<std::u16string_view> current = cellValue(unit, field.key);
        std::optional<std::u16string> after;
        if (edit.operation == core::ValueEdit::Operation::Set) {
            after = edit.value;
        } else {
            // A cell the unit does not set is worked on as an empty text.
            const auto computed =
                core::applyValueEdit(edit, current.value_or(std::u16string_view()), options);
            if (const auto* why = std::get_if<core::ValueNotChanged>(&computed)) {
                // The conditional picks which counter is incremented: notNumbers or tooLong.
                ++(*why == core::ValueNotChanged::NotANumber ? result.notNumbers : result.tooLong);
                continue;
            }
            const core::EditedValue& edited = std::get<core::EditedValue>(computed);
            // Each bool adds 0 or 1 to its counter. wholeRounded stays set once any whole number
            // was rounded away or far.
            const bool roundedAway = edited.rounding == core::Rounding::ToNoChange;
            const bool roundedFar = edited.rounding == core::Rounding::Far;
            result.roundedAway += roundedAway;
            result.roundedFar += roundedFar;
            result.wholeRounded = result.wholeRounded || (edited.wholeNumber && (roundedAway || roundedFar));
            after = edited.text;
        }
        // A cell already holding the result makes no step. A missing value never counts as equal,
        // so setting it adds the field.
        if (current && *current == *after)
            continue;
        const std::u16string name = toU16(field.name);
        if (const auto bad = core::checkValue(0, *after)) {
            result.error = tr("%1 cannot be set to this value: it holds a character a unit file cannot keep")
                               .arg(field.name);
            return result;
        }
        // before is empty when the unit does not set the field; undoing the step then passes
        // nothing to setCell, which removes the edit instead of leaving an empty value.
        steps.push_back({{unit, field.key},
                         name,
                         current ? std::optional<std::u16string>(*current) : std::nullopt,
                         std::move(after)});
    }
    // The count is of distinct rows whose value actually changes.
    result.changed = int(steps.size());
    if (!steps.empty()) {
        const QString& name = m_fields[std::size_t(column - FirstFieldColumn)].name;
        // The step is named "Set hp" for a plain value, or by field and typed text for arithmetic,
        // such as "hp *1.1".
        pushStep(edit.operation == core::ValueEdit::Operation::Set ? tr("Set %1").arg(name)
                                                                   : tr("%1 %2").arg(name, typed.trimmed()),
                 std::move(steps));
    }
    return result;
}

// Out-of-range units and a model without units give nothing rather than failing.
std::optional<std::u16string> FieldTableModel::currentValue(const CellKey& key) const {
    if (!m_units || key.unit >= m_units->units.size())
        return std::nullopt;
    const std::optional<std::u16string_view> value = cellValue(key.unit, key.field);
    return value ? std::optional<std::u16string>(*value) : std::nullopt;
}

std::vector<std::pair<CellKey, std::u16string>> FieldTableModel::editedCells() const {
    std::vector<std::pair<CellKey, std::u16string>> cells;
    for (const auto& [key, edit] : m_edits)
        cells.emplace_back(key, edit.value);
    return cells;
}

// The QUndoStack takes ownership of the step, and push runs its redo at once.
void FieldTableModel::pushStep(const QString& text, std::vector<CellStep> cells) {
    m_history.push(new CellEditStep(*this, text, std::move(cells)));
}

// Cells are set in the stored order whichever way the history runs.
void FieldTableModel::applyStep(const std::vector<CellStep>& cells, bool forward) {
    for (const CellStep& cell : cells)
        setCell(cell.key, cell.name, forward ? cell.after : cell.before);
}

void FieldTableModel::setCell(const CellKey& key, const std::u16string& name,
                              const std::optional<std::u16string>& value) {
    // Comparing against the saved value keeps ChangedRole false for a cell typed back to what the
    // file holds.
    const std::optional<std::u16string_view> saved = savedValue(key.unit, key.field);
    // Back to what the file holds: unchanged. A field the file has gained since (by Save All) cannot be
    // taken out again by the table, which only sets fields; the file's value stays.
    if (!value || (saved && *saved == *value))
        m_edits.erase(key);
    else
        m_edits[key] = Edit{name, *value};
    // The unit's computed cells may read this field, so their cached values for the row are
    // dropped, and the whole row is repainted.
    m_computed.unitChanged(key.unit);
    const int row = int(key.unit);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QStringList FieldTableModel::unitReread(std::size_t unit, const core::UnitFields& before) {
    QStringList clashes;
    if (!m_units || unit >= m_units->units.size())
        return clashes;
    const core::ModUnit& modUnit = m_units->units[unit];
    // These bounds cover the unit's saved values. They stay valid through the loop, which erases
    // only from m_edits, and the range is erased at the end because the file now read holds those
    // values itself.
    const auto first = m_saved.lower_bound(CellKey{unit, {}});
    auto last = first;
    while (last != m_saved.end() && last->first.unit == unit)
        ++last;
    auto edit = m_edits.lower_bound(CellKey{unit, {}});
    while (edit != m_edits.end() && edit->first.unit == unit) {
        // For example, with hp read as 100, edited to 120 and the file now holding 110: the known
        // 100 differs from 110, so hp is a clash. With the file now holding 120, the edit is
        // dropped.
        const std::optional<std::u16string_view> now = modUnit.fields.findFolded(edit->first.field);
        if (now && *now == edit->second.value) {
            edit = m_edits.erase(edit);
            continue;
        }
        // What the table knew the file to hold before; a change there since is someone else's.
        const auto saved = m_saved.find(edit->first);
        const std::optional<std::u16string_view> known = saved != m_saved.end()
                                                             ? std::u16string_view(saved->second)
                                                             : before.findFolded(edit->first.field);
        if (known != now)
            clashes << toQString(edit->second.name);
        ++edit;
    }
    m_saved.erase(first, last);
    // The new identity lets the next save tell the file as read now from a later change on disk.
    m_identities[unit] = modUnit.identity;
    m_computed.unitChanged(unit);
    emit dataChanged(index(int(unit), 0), index(int(unit), columnCount() - 1));
    return clashes;
}

FieldTableModel::SaveResult FieldTableModel::saveAll() {
    SaveResult result;
    if (!m_units)
        return result;
    // The weapons' new names first, and the units only once they are written: units naming a new name
    // that their weapon file does not hold would name no weapon at all.
    const WeaponNameEdits::SaveResult weapons = m_weaponNames.saveAll();
    result.written << weapons.written;
    result.failures << weapons.failures;
    result.weaponRenames = weapons.rewrites;
    if (!weapons.failures.isEmpty()) {
        if (!m_edits.empty())
            result.failures << tr("The units keep their edits until the weapon files above are written");
        return result;
    }
    // The edits by unit: the map's order already keeps each unit's cells together.
    auto it = m_edits.begin();
    while (it != m_edits.end()) {
        const std::size_t unit = it->first.unit;
        std::vector<core::FieldChange> changes;
        auto end = it;
        for (; end != m_edits.end() && end->first.unit == unit; ++end)
            changes.push_back({end->second.name, end->second.value});
        const core::ModUnit& modUnit = m_units->units[unit];
        // A row writer set by the owner replaces writeUnitChanges for every row.
        UnitWriteResult written = m_writer ? m_writer(unit, m_identities[unit], changes)
                                           : writeUnitChanges(modUnit.path, m_identities[unit], changes);
        // A unit changed on disk takes the edits that meet no change there, after a yes; the others stay.
        std::optional<std::vector<std::size_t>> applied;
        // Merging runs only for the default writer, and only when a question is set. fromRead
        // pairs each edit with the value the table believed the file held, so the merge can tell
        // which fields were changed on disk.
        if (written.changedOnDisk && !m_writer && m_mergeQuestion) {
            std::vector<core::TableChange> fromRead;
            for (auto cell = it; cell != end; ++cell) {
                const std::optional<std::u16string_view> read = savedValue(unit, cell->first.field);
                fromRead.push_back({cell->second.name,
                                    read ? std::optional<std::u16string>(*read) : std::nullopt,
                                    cell->second.value});
            }
            UnitMergeWrite merged = mergeUnitChanges(modUnit.path, fromRead, m_mergeQuestion);
            written = std::move(merged.written);
            applied = std::move(merged.applied);
        }
        // A failed unit keeps all its edits and is named in the failures; the loop goes on with
        // the next unit.
        if (!written.error.isEmpty()) {
            result.failures << tr("%1: %2").arg(QDir::toNativeSeparators(unitPath(modUnit)), written.error);
            it = end;
            continue;
        }
        // Rows that share the file (weapons of one weapon file) know its new bytes too.
        const core::FileIdentity before = m_identities[unit];
        // The written row always takes the new identity, and so does every other row that read the
        // same bytes of the same path.
        for (std::size_t other = 0; other < m_identities.size(); ++other) {
            if (other == unit ||
                (m_identities[other] == before && m_units->units[other].path == modUnit.path))
                m_identities[other] = written.identity;
        }
        // applied holds positions within this unit's run of edits. For example, with three edits
        // and applied {0, 2}, the first and third move to m_saved and the second stays an edit.
        if (applied) {
            // Only the edits merged are saved; those the file on disk took another way stay edits.
            std::size_t position = 0;
            // position counts every cell visited, whether it is erased or kept, so it stays in
            // step with the positions in applied.
            for (auto cell = it; cell != end; ++position) {
                if (std::find(applied->begin(), applied->end(), position) == applied->end()) {
                    ++cell;
                    continue;
                }
                m_saved[cell->first] = cell->second.value;
                cell = m_edits.erase(cell);
            }
            it = end;
        } else {
            for (auto cell = it; cell != end; ++cell)
                m_saved[cell->first] = cell->second.value;
            it = m_edits.erase(it, end);
        }
        // Rows sharing one file would otherwise list its path once each.
        if (!result.written.contains(unitPath(modUnit)))
            result.written << unitPath(modUnit);
        emit dataChanged(index(int(unit), 0), index(int(unit), columnCount() - 1));
    }
    return result;
}

void FieldTableModel::fileRewritten(const std::string& path, const core::FileIdentity& before,
                                    const core::FileIdentity& after) {
    if (!m_units)
        return;
    // Only rows that read exactly the before bytes of that path move on to after. A row that read
    // other bytes keeps its identity, so writing it still finds the change on disk.
    for (std::size_t row = 0; row < m_identities.size(); ++row) {
        if (m_identities[row] == before && m_units->units[row].path == path)
            m_identities[row] = after;
    }
}

int FieldTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_units ? 0 : int(m_units->units.size());
}

int FieldTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FirstFieldColumn + int(m_fields.size()) + m_computed.count();
}

// PathRole is answered for any column. The file and name columns answer only the roles they
// handle.
QVariant FieldTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_units || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const std::size_t unit = std::size_t(index.row());
    const core::ModUnit& modUnit = m_units->units[unit];
    if (role == PathRole)
        return unitPath(modUnit);
    if (index.column() == FileColumn) {
        if (role == Qt::DisplayRole)
            return QFile::decodeName(QByteArray::fromStdString(modUnit.fileName));
        if (role == Qt::ToolTipRole)
            return QDir::toNativeSeparators(unitPath(modUnit));
        return QVariant();
    }
    if (index.column() == NameColumn) {
        if (role != Qt::DisplayRole)
            return QVariant();
        // With a row name title set, the name is the row's own name as read, not an edited Name
        // field.
        if (!m_rowNameTitle.isEmpty())
            return QString::fromStdU16String(modUnit.name);
        // The name as it would be after Save All, so that a renamed unit is found by its new name.
        return toQString(core::trimBlanks(cellValue(unit, u"name").value_or(std::u16string_view())));
    }
    if (isComputed(index.column())) {
        const int column = index.column() - firstComputedColumn();
        // A cached cell is used when m_computed has one; otherwise the cell is worked out from the
        // unit's current values.
        const ComputedCell* known = m_computed.known(unit, column);
        const ComputedCell& cell =
            known != nullptr ? *known : m_computed.cell(unit, column, TableUnitValues(*this, unit));
        if (role == Qt::DisplayRole)
            return cell.text;
        if (role == Qt::ToolTipRole && !cell.why.isEmpty())
            return cell.why;
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role == MissingRole)
            return !cell.value.has_value();
        return QVariant();
    }
    const Field& field = m_fields[std::size_t(index.column() - FirstFieldColumn)];
    const std::optional<std::u16string_view> value = cellValue(unit, field.key);
    // A cell reverted to its saved value has no edit, so it does not count as changed.
    const bool changed = !m_edits.empty() && m_edits.contains(CellKey{unit, field.key});
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value ? toQString(*value) : QString();
    case ChangedRole:
        return changed;
    case MissingRole:
        return !value.has_value();
    case Qt::BackgroundRole:
        // Edited cells take one background shade and cells the unit does not set take another.
        // Edited wins when both hold, as for an edit to a field the file lacks.
        if (changed)
            return QBrush(QColor(255, 236, 160));
        if (!value)
            return QBrush(QColor(224, 224, 224));
        return QVariant();
    case Qt::ToolTipRole: {
        if (!changed)
            return value ? QVariant() : QVariant(tr("Not set in this unit"));
        // The tooltip names the value Save All would write over, or says that the field is new to
        // the file.
        const std::optional<std::u16string_view> saved = savedValue(unit, field.key);
        return saved ? tr("Changed; saved value: %1").arg(toQString(*saved))
                     : tr("Changed; not set in the saved file (Save All adds the field)");
    }
    default:
        return QVariant();
    }
}

QVariant FieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Computed headers answer their title, description and an italic font before the common
    // handling below.
    if (orientation == Qt::Horizontal && isComputed(section)) {
        const ComputedColumn& computed = m_computed.at(section - firstComputedColumn());
        if (role == Qt::DisplayRole)
            return computed.title();
        if (role == Qt::ToolTipRole)
            return computed.description();
        if (role == Qt::FontRole) {
            // Italic: these cells are worked out, not typed.
            QFont font;
            font.setItalic(true);
            return font;
        }
    }
    // Vertical headers and roles other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == FileColumn)
        return tr("File");
    if (section == NameColumn)
        return m_rowNameTitle.isEmpty() ? tr("Unit name") : m_rowNameTitle;
    const int field = section - FirstFieldColumn;
    return field >= 0 && field < int(m_fields.size()) ? QVariant(m_fields[std::size_t(field)].name)
                                                      : QVariant();
}

// Field columns alone are editable; the file, name and computed columns never are.
Qt::ItemFlags FieldTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() >= FirstFieldColumn && !isComputed(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// True means the typed text was applied or left as it was, with no error, even when no cell
// changed.
bool FieldTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() < FirstFieldColumn ||
        isComputed(index.column()))
        return false;
    // Leaving a cell of a field the unit does not set without typing anything adds no empty field.
    if (value.toString().isEmpty() && data(index, MissingRole).toBool())
        return true;
    // As it stands: "=" makes the set box take the rest literally.
    return editCells({index}, QLatin1Char('=') + value.toString()).error.isEmpty();
}

} // namespace nirb::mod
