#include "mod/weapon_rename_step.h"

#include "core/field_name.h"
#include "core/field_suggester.h"
#include "mod/field_table_model.h"

#include <QDir>
#include <QFile>
#include <QUndoCommand>

#include <set>

namespace nirb::mod {

namespace {

QString pathText(const std::string& path) {
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path)));
}

// The weapon's header and the units' cells, set and taken back together.
class WeaponRenameCommand : public QUndoCommand {
public:
    WeaponRenameCommand(FieldTableModel& model, const core::WeaponRenamePlan& plan, std::string weaponFile,
                        core::FileIdentity weaponFileRead, std::vector<CellStep> cells)
        : QUndoCommand(
              FieldTableModel::tr("Rename Weapon %1 to %2")
                  .arg(QString::fromStdU16String(plan.oldName), QString::fromStdU16String(plan.newName))),
          m_model(model), m_oldName(plan.oldName), m_newName(plan.newName),
          m_weaponFile(std::move(weaponFile)), m_line(plan.headerLine), m_weaponFileRead(weaponFileRead),
          m_cells(std::move(cells)) {}

    void redo() override { apply(true); }
    void undo() override { apply(false); }

private:
    void apply(bool forward) {
        m_model.weaponNames().setName(m_weaponFile, m_line, m_oldName, m_weaponFileRead,
                                      forward ? m_newName : m_oldName);
        m_model.applyStep(m_cells, forward);
        m_model.announceChanges();
    }

    FieldTableModel& m_model;
    std::u16string m_oldName;
    std::u16string m_newName;
    std::string m_weaponFile;
    std::size_t m_line;
    core::FileIdentity m_weaponFileRead;
    std::vector<CellStep> m_cells;
};

} // namespace

QString pushWeaponRename(FieldTableModel& model, const core::WeaponRenamePlan& plan,
                         const core::ModTexts& mod) {
    if (model.weaponNames().hasChanges())
        return FieldTableModel::tr("Another weapon's rename is not saved yet: Save All (or undo it) first");
    const auto& units = model.units();
    if (!units || units->units.size() != mod.units.size())
        return FieldTableModel::tr("The mod was read again meanwhile: rename the weapon once more");
    // An unsaved cell that names the weapon (say Weapon2 set to it in the table) would keep the old name.
    const std::u16string oldFolded = core::foldedName(plan.oldName);
    for (const auto& [key, value] : model.editedCells()) {
        if (core::choiceKindOf(key.field) != core::ChoiceKind::None &&
            core::foldedName(core::trimBlanks(value)) == oldFolded)
            return FieldTableModel::tr("%1 has an unsaved edit naming %2: Save All (or undo it) first")
                .arg(pathText(units->units[key.unit].path), QString::fromStdU16String(plan.oldName));
    }
    std::set<CellKey> edited;
    for (const auto& [key, value] : model.editedCells())
        edited.insert(key);
    std::vector<CellStep> cells;
    for (const core::UnitRename& unit : plan.units) {
        const core::ModFileText& text = mod.units.at(unit.unit);
        if (text.path != units->units[unit.unit].path ||
            core::identityOf(text.bytes) != model.readIdentity(unit.unit))
            return FieldTableModel::tr(
                       "%1 changed on disk since the mod was read: open the folder again first")
                .arg(pathText(text.path));
        for (const core::FieldChange& change : unit.changes) {
            CellKey key{unit.unit, core::foldedName(core::trimBlanks(change.name))};
            const std::optional<std::u16string> before = model.currentValue(key);
            if (edited.contains(key))
                return FieldTableModel::tr("%1 has an unsaved edit of %2: Save All (or undo it) first")
                    .arg(pathText(text.path), QString::fromStdU16String(change.name));
            cells.push_back({std::move(key), change.name, before, change.value});
        }
    }
    const core::ModFileText& weaponFile = mod.weaponFiles.at(plan.weaponFile);
    model.undoStack()->push(new WeaponRenameCommand(model, plan, weaponFile.path,
                                                    core::identityOf(weaponFile.bytes), std::move(cells)));
    return QString();
}

} // namespace nirb::mod
