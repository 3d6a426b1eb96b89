// The editor with a weapon file open: the catalog its rows are described by, its check, and the weapon
// the cursor stands in.
#include "editor/unit_editor.h"

#include "core/weapon_files_check.h"
#include "core/whole_file.h"
#include "editor/program_texts.h"

#include <QFile>
#include <QFileInfo>

namespace nirb::editor {

const core::Catalog& UnitEditor::rowsCatalog() const {
    return m_document.weaponText() != nullptr ? m_weaponCatalog : m_catalog;
}

void UnitEditor::followFileKind() {
    m_fieldEditing.setSubSectionKeys([this](const QString& typed, std::int32_t section) {
        const WeaponText* open = m_document.weaponText();
        return open != nullptr ? open->subSectionKey(typed, section) : FieldEditing::SubSectionKey();
    });
    const WeaponText* weapons = m_document.weaponText();
    if (weapons == nullptr) {
        m_fieldEditing.useCatalog(m_catalog, {});
        return;
    }
    m_fieldEditing.useCatalog(m_weaponCatalog, [this](std::u16string_view key, std::int32_t section) {
        const WeaponText* open = m_document.weaponText();
        return open != nullptr ? open->catalogName(key, section) : std::u16string(key);
    });
}

void UnitEditor::readWeaponFilesBefore() {
    m_weaponFilesBefore.reset();
    const QString path = m_document.location().path();
    if (m_document.weaponText() == nullptr || path.isEmpty())
        return;
    m_weaponFilesBefore = core::weaponFilesBefore(
        QFile::encodeName(path).toStdString(), [](const std::string& other) -> std::optional<std::string> {
            core::FileBytes file = core::readWholeFile(other);
            return file.error ? std::nullopt : std::optional<std::string>(std::move(file.bytes));
        });
}

void UnitEditor::modWeaponsChanged() {
    m_weaponsCache.forgetMod(m_modFolder);
    followUnitsMod();
    readWeaponFilesBefore();
    // The rows are those the check saw last: only what the mod's weapons say of them changes.
    checkUnit(false);
}

void UnitEditor::checkWeapons(bool freshRows) {
    const WeaponText* weapons = m_document.weaponText();
    if (weapons == nullptr)
        return;
    // The mod's other weapon files are read when the file is (and when they change): a weapon they define
    // already is defined twice here, as the command line's check says.
    if (freshRows)
        readWeaponFilesBefore();
    std::optional<WeaponRowProblems> found =
        m_weaponRowsCheck.checkAll(*weapons, m_rows, weaponCheckContext());
    // Rows that cannot be written (a value holding ";") are not checked: the save says what is wrong.
    if (!found) {
        if (!freshRows)
            return;
        found.emplace();
    }
    m_problems.showFound(found->byRow, std::move(found->file), freshRows);
}

WeaponRowsCheck::Context UnitEditor::weaponCheckContext() const {
    return {m_weaponCheckCatalog.get(), m_weaponFilesBefore ? &*m_weaponFilesBefore : nullptr,
            QFile::encodeName(QFileInfo(m_document.location().path()).fileName()).toStdString()};
}

void UnitEditor::weaponValueChanged(int row) {
    // A keystroke checks the row's weapon again, and the weapons together only when an ID changed.
    if (std::optional<WeaponRowProblems> found =
            m_weaponRowsCheck.valueChanged(row, m_rows, weaponCheckContext()))
        m_problems.showFound(found->byRow, std::move(found->file), false);
    else
        checkWeapons(false);
}

QString UnitEditor::currentWeaponName() const {
    const WeaponText* weapons = m_document.weaponText();
    const int k = m_navigator.currentRow();
    if (weapons == nullptr || k < 0 || k >= m_rows.rowCount())
        return QString();
    // The heading above the row names its weapon.
    for (int j = k; j >= 0; --j) {
        if (m_rows.record(j).kind == RowKind::Heading)
            return m_rows.name(j);
    }
    return QString();
}

void UnitEditor::duplicateWeapon() {
    const QString name = currentWeaponName();
    if (name.isEmpty())
        return;
    if (m_weaponNameBox == nullptr) {
        m_weaponNameBox = std::make_unique<WeaponNameBox>(m_window, QStringLiteral("Duplicate Weapon"));
        m_weaponNameBox->setOnAccept([this](const QString& typed) { return duplicateWeaponNamed(typed); });
    }
    m_weaponNameBox->open(name + QStringLiteral("_COPY"));
}

void UnitEditor::openAt(const QString& path, int line) {
    const QFileInfo file(path);
    const QString wanted = file.absoluteFilePath();
    // The file open already is not read again: its unsaved edits stay, and the cursor goes to the line.
    const bool openAlready = m_document.hasUnit() && !m_document.location().path().isEmpty() &&
                             QFileInfo(m_document.location().path()).absoluteFilePath() == wanted;
    if (!openAlready) {
        if (!m_fileCommands.confirmDiscardChanges())
            return;
        if (!m_document.loadUnitFile(wanted, file.fileName()))
            return;
    }
    const int row = line > 0 ? m_document.rowAtLine(std::size_t(line)) : -1;
    if (row >= 0)
        m_navigator.goToRow(row, false);
    else if (m_rows.rowCount() > 0)
        m_navigator.goToRow(0, false);
}

} // namespace nirb::editor
