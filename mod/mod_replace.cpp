#include "mod/mod_replace.h"

#include "core/field_suggester.h"
#include "core/unit_file.h"
#include "core/weapon_file.h"
#include "core/weapon_table_rows.h"
#include "core/whole_file.h"
#include "mod/field_table_model.h"
#include "mod/mod_units_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUndoCommand>
#include <QUndoStack>

#include <map>
#include <optional>
#include <utility>

namespace nirb::mod {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ModReplace", text);
}

QString leftOutReason(core::HitPlace place) {
    switch (place) {
    case core::HitPlace::UnitRepeated:
        return tr("a later row of a field the unit sets before");
    case core::HitPlace::UnitSection:
        return tr("in a sub-section of the unit");
    case core::HitPlace::CommentedOut:
        return tr("commented out");
    case core::HitPlace::OutsideUnit:
        return tr("after the brace that closes the unit");
    case core::HitPlace::OutsideWeapon:
        return tr("in no weapon");
    case core::HitPlace::UnitField:
    case core::HitPlace::WeaponRow:
        break;
    }
    return QString();
}

// The weapons' cells of a replace, a step inside the units' step: the table's two models keep two histories,
// and one Undo takes back the whole replace.
class WeaponCellsStep : public QUndoCommand {
public:
    WeaponCellsStep(FieldTableModel& weapons, std::vector<CellStep> cells)
        : m_weapons(weapons), m_cells(std::move(cells)) {}
    void redo() override { m_weapons.applyStep(m_cells, true); }
    void undo() override { m_weapons.applyStep(m_cells, false); }

private:
    FieldTableModel& m_weapons;
    std::vector<CellStep> m_cells;
};

// The rows of each file in a table, in the table's order (a weapon file's weapons in the file's order).
std::map<std::string, std::vector<std::size_t>> rowsByFile(const FieldTableModel& table) {
    std::map<std::string, std::vector<std::size_t>> rows;
    if (table.units()) {
        for (std::size_t i = 0; i < table.units()->units.size(); ++i)
            rows[table.units()->units[i].path].push_back(i);
    }
    return rows;
}

// The weapons table's cells of a weapon file's rows, as they were searched: nothing when the table read
// other bytes than the search did (its rows would be other rows).
class WeaponFileCells {
public:
    WeaponFileCells(const core::FileHits& file, const FieldTableModel& weapons,
                    const std::vector<std::size_t>* tableRows) {
        if (tableRows == nullptr || tableRows->empty() ||
            weapons.readIdentity(tableRows->front()) != file.identity)
            return;
        const core::FileBytes bytes = core::readWholeFile(file.path);
        if (bytes.error || core::identityOf(bytes.bytes) != file.identity)
            return;
        m_file = core::readWeaponFile(bytes.bytes);
        // readWeaponTableRows gives every weapon of the file a row, in the file's order.
        if (m_file->weapons.size() == tableRows->size())
            m_rows = tableRows;
    }
    bool matchesTable() const { return m_rows != nullptr; }
    // The table's row and key of the file's row, or nothing when the table has no cell for it.
    std::optional<std::pair<std::size_t, std::u16string>> cellOf(std::size_t row) const {
        if (m_rows == nullptr)
            return std::nullopt;
        std::optional<core::WeaponTableCell> cell = core::weaponTableCellOf(*m_file, row);
        if (!cell)
            return std::nullopt;
        return std::pair{(*m_rows)[cell->weapon], std::move(cell->key)};
    }

private:
    std::optional<core::WeaponFile> m_file;
    const std::vector<std::size_t>* m_rows = nullptr;
};

} // namespace

ReplacePlan planReplace(const core::ModSearch& search, const core::ModSearchResult& found,
                        const FieldTableModel& units, const FieldTableModel& weapons,
                        const QString& replacement) {
    ReplacePlan plan;
    const std::u16string with = replacement.toStdU16String();
    const std::map<std::string, std::vector<std::size_t>> unitRows = rowsByFile(units);
    const std::map<std::string, std::vector<std::size_t>> weaponRows = rowsByFile(weapons);
    for (const core::FileHits& file : found.files) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(file.path));
        std::optional<WeaponFileCells> cells;
        if (file.weaponFile) {
            const auto rows = weaponRows.find(file.path);
            cells.emplace(file, weapons, rows == weaponRows.end() ? nullptr : &rows->second);
        }
        for (const core::SearchHit& hit : file.hits) {
            const QString reason = leftOutReason(hit.place);
            if (!reason.isEmpty()) {
                plan.leftOut.push_back({path, hit.line, reason});
                continue;
            }
            ReplaceChange change;
            change.path = path;
            change.weaponFile = file.weaponFile;
            change.line = hit.line;
            change.name = QString::fromStdU16String(hit.name);
            std::optional<std::u16string_view> current;
            if (file.weaponFile) {
                if (!cells->matchesTable()) {
                    plan.leftOut.push_back(
                        {path, hit.line, tr("not a weapon file of the table as it was read")});
                    continue;
                }
                std::optional<std::pair<std::size_t, std::u16string>> cell = cells->cellOf(hit.row);
                if (!cell) {
                    plan.leftOut.push_back(
                        {path, hit.line, tr("a later row of a key its weapon sets before")});
                    continue;
                }
                change.row = cell->first;
                change.weaponKey = std::move(cell->second);
                current = weapons.fieldValue(change.row, core::foldedName(change.weaponKey));
            } else {
                const auto rows = unitRows.find(file.path);
                if (rows != unitRows.end()) {
                    change.row = rows->second.front();
                    current = units.fieldValue(change.row, core::foldedName(hit.name));
                }
                if (!current) {
                    plan.leftOut.push_back({path, hit.line, tr("not a unit of the table as it was read")});
                    continue;
                }
            }
            change.before = current ? std::u16string(*current) : hit.value;
            std::optional<std::u16string> after = core::replacedValue(search, change.before, with);
            if (!after)
                continue; // the value holds nothing to replace (the name matched, or an edit changed it)
            if (core::checkValue(0, *after)) {
                plan.leftOut.push_back(
                    {path, hit.line, tr("the new value holds a character the file cannot keep")});
                continue;
            }
            change.after = std::move(*after);
            plan.changes.push_back(std::move(change));
        }
    }
    return plan;
}

QString applyReplace(const ReplacePlan& plan, FieldTableModel& units, FieldTableModel& weapons,
                     const QString& stepName) {
    if (plan.changes.empty())
        return tr("Nothing to replace");
    std::vector<FieldTableModel::FieldText> unitTexts;
    std::vector<CellStep> weaponCells;
    for (const ReplaceChange& change : plan.changes) {
        if (!change.weaponFile) {
            unitTexts.push_back({change.row, change.name, QString::fromStdU16String(change.after)});
            continue;
        }
        CellKey key{change.row, core::foldedName(change.weaponKey)};
        std::optional<std::u16string> before = weapons.currentValue(key);
        weaponCells.push_back({std::move(key), change.weaponKey, std::move(before), change.after});
    }
    QUndoStack& history = *units.undoStack();
    // One step for both kinds of file: the units' cells, and the weapons' cells as a step of their own
    // inside it.
    history.beginMacro(stepName);
    QString error;
    if (!unitTexts.empty())
        error = units.setFieldTexts(unitTexts, stepName).error;
    if (error.isEmpty() && !weaponCells.empty())
        history.push(new WeaponCellsStep(weapons, std::move(weaponCells)));
    history.endMacro();
    return error;
}

QString describePlan(const ReplacePlan& plan, const QString& modFolder) {
    const QDir mod(modFolder);
    QStringList lines;
    for (const ReplaceChange& change : plan.changes) {
        lines << tr("%1:%2  %3: %4 -> %5")
                     .arg(QDir::toNativeSeparators(mod.relativeFilePath(change.path)))
                     .arg(change.line)
                     .arg(change.name, QString::fromStdU16String(change.before).trimmed(),
                          QString::fromStdU16String(change.after).trimmed());
    }
    if (!plan.leftOut.empty()) {
        lines << QString() << tr("Left as they are:");
        for (const ReplaceLeftOut& left : plan.leftOut) {
            lines << tr("%1:%2  %3")
                         .arg(QDir::toNativeSeparators(mod.relativeFilePath(left.path)))
                         .arg(left.line)
                         .arg(left.reason);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace nirb::mod
