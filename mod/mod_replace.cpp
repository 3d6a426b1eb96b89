#include "mod/mod_replace.h"

#include "core/field_suggester.h"
#include "core/unit_file.h"
#include "mod/field_table_model.h"
#include "mod/mod_units_model.h"
#include "mod/weapon_file_edits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUndoCommand>
#include <QUndoStack>

#include <map>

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

// Weapon files' values set at once: the weapon part of a replace's step.
class WeaponEditStep : public QUndoCommand {
public:
    struct Row {
        QString path;
        core::FileIdentity read;
        std::size_t row = 0;
        std::u16string readValue;
        std::u16string before;
        std::u16string after;
    };
    WeaponEditStep(WeaponFileEdits& edits, std::vector<Row> rows, QUndoCommand* parent)
        : QUndoCommand(parent), m_edits(edits), m_rows(std::move(rows)) {}
    void redo() override {
        for (const Row& row : m_rows)
            m_edits.setValue(row.path, row.read, row.row, row.readValue, row.after);
    }
    void undo() override {
        for (const Row& row : m_rows)
            m_edits.setValue(row.path, row.read, row.row, row.readValue, row.before);
    }

private:
    WeaponFileEdits& m_edits;
    std::vector<Row> m_rows;
};

} // namespace

ReplacePlan planReplace(const core::ModSearch& search, const core::ModSearchResult& found,
                        const FieldTableModel& table, const WeaponFileEdits& weapons,
                        const QString& replacement) {
    ReplacePlan plan;
    const std::u16string with = replacement.toStdU16String();
    std::map<std::string, std::size_t> unitOf;
    if (table.units()) {
        for (std::size_t i = 0; i < table.units()->units.size(); ++i)
            unitOf.emplace(table.units()->units[i].path, i);
    }
    for (const core::FileHits& file : found.files) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(file.path));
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
            if (file.weaponFile) {
                change.row = hit.row;
                change.read = file.identity;
                change.readValue = hit.value;
                change.before = weapons.value(path, hit.row).value_or(hit.value);
            } else {
                const auto unit = unitOf.find(file.path);
                const std::optional<std::u16string_view> current =
                    unit == unitOf.end() ? std::nullopt
                                         : table.fieldValue(unit->second, core::foldedName(hit.name));
                if (!current) {
                    plan.leftOut.push_back({path, hit.line, tr("not a unit of the table as it was read")});
                    continue;
                }
                change.unit = unit->second;
                change.before = std::u16string(*current);
            }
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

QString applyReplace(const ReplacePlan& plan, FieldTableModel& table, WeaponFileEdits& weapons,
                     const QString& stepName) {
    if (plan.changes.empty())
        return tr("Nothing to replace");
    std::vector<FieldTableModel::FieldText> units;
    std::vector<WeaponEditStep::Row> weaponRows;
    for (const ReplaceChange& change : plan.changes) {
        if (change.weaponFile)
            weaponRows.push_back(
                {change.path, change.read, change.row, change.readValue, change.before, change.after});
        else
            units.push_back({change.unit, change.name, QString::fromStdU16String(change.after)});
    }
    QUndoStack& history = *table.undoStack();
    // One step for both kinds of file: the table's cells, and the weapon rows as a step of their own
    // inside it.
    history.beginMacro(stepName);
    QString error;
    if (!units.empty())
        error = table.setFieldTexts(units, stepName).error;
    if (error.isEmpty() && !weaponRows.empty())
        history.push(new WeaponEditStep(weapons, std::move(weaponRows), nullptr));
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
