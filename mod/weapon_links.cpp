#include "mod/weapon_links.h"

#include "core/whole_file.h"
#include "editor/program_texts.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/mod_panel.h"
#include "mod/mod_session.h"
#include "mod/mod_weapons_model.h"
#include "mod/weapon_rename_dialog.h"
#include "mod/weapon_rename_step.h"
#include "mod/weapon_uses_panel.h"

#include <QDir>
#include <QFile>
#include <QTableView>

namespace nirb::mod {

WeaponLinks::WeaponLinks(ModSession& session, forms::Form& window, forms::Services& services)
    : m_session(session), m_window(window), m_services(services) {}

WeaponLinks::~WeaponLinks() = default;

WeaponUsesPanel* WeaponLinks::usesPanel() const {
    return m_uses;
}

WeaponRenameDialog* WeaponLinks::renameDialog() const {
    return m_rename;
}

QString WeaponLinks::weaponOrSelected(const QString& weapon) {
    if (!weapon.isEmpty())
        return weapon;
    ModPanel* panel = m_session.panel();
    if (panel == nullptr)
        return QString(); // no mod open: the keys mean nothing here, and say nothing
    if (m_editorWeapon) {
        if (const QString current = m_editorWeapon(); !current.isEmpty())
            return current;
    }
    const QString selected = panel->selectedWeapon();
    if (selected.isEmpty()) {
        // Nothing chosen yet: the mod's weapons are put in front of the user to choose one from.
        panel->showWeapons(true);
        panel->weaponList()->setFocus();
    }
    return selected;
}

void WeaponLinks::findUses(const QString& weapon) {
    const QString name = weaponOrSelected(weapon);
    if (name.isEmpty() || m_session.panel() == nullptr || m_session.panel()->units() == nullptr)
        return;
    std::vector<core::UnreadablePath> unreadable;
    const std::vector<core::WeaponUse> uses =
        core::findWeaponUses(*m_session.panel()->units(), name.toStdU16String(), &unreadable);
    if (m_uses == nullptr) {
        m_uses = new WeaponUsesPanel(&m_window);
        m_uses->setWindowFlag(Qt::Tool);
        connect(m_uses, &WeaponUsesPanel::useActivated, this, &WeaponLinks::openRequested);
    }
    m_uses->showUses(name, uses, int(unreadable.size()));
    m_uses->show();
    m_uses->raise();
    m_uses->activateWindow();
}

void WeaponLinks::rename(const QString& weapon) {
    const QString name = weaponOrSelected(weapon);
    ModPanel* panel = m_session.panel();
    if (name.isEmpty() || panel == nullptr || panel->units() == nullptr)
        return;
    if (panel->isReading()) {
        // The table takes the units being read when they come, and would drop the rename with its edits.
        m_services.messages.show(&m_window, tr("The mod is being read: rename the weapon once it is listed."),
                                 editor::kAppTitle);
        return;
    }
    // Every file as it is now: a unit that cannot be read might name the weapon, and would keep its old name.
    auto mod = std::make_shared<core::ModTexts>();
    const auto read = [&](const std::string& path, std::vector<core::ModFileText>& into) {
        core::FileBytes file = core::readWholeFile(path);
        if (file.error) {
            m_services.messages.show(
                &m_window,
                tr("The weapon cannot be renamed: %1 could not be read (%2).")
                    .arg(QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path))),
                         QString::fromLocal8Bit(file.error.message())),
                editor::kAppTitle);
            return false;
        }
        into.push_back({path, std::move(file.bytes)});
        return true;
    };
    for (const std::string& path : panel->weaponsModel()->weapons().files) {
        if (!read(path, mod->weaponFiles))
            return;
    }
    for (const core::ModUnit& unit : panel->units()->units) {
        if (!read(unit.path, mod->units))
            return;
    }
    if (m_rename != nullptr)
        m_rename->deleteLater();
    m_rename = new WeaponRenameDialog(name, std::move(mod), &m_window);
    m_rename->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_rename, &QDialog::accepted, this, &WeaponLinks::applyRename);
    m_rename->open();
}

void WeaponLinks::applyRename() {
    if (m_rename == nullptr || !m_rename->plan())
        return;
    FieldTable* table = m_session.ensureFieldTable();
    const ModPanel* panel = m_session.panel();
    // The table holds the units the panel read; the plan's units must be those, in that order.
    const QString refusal =
        panel == nullptr || panel->isReading() || table->model()->units() != panel->units()
            ? tr("the mod was read again meanwhile: rename the weapon once more")
            : pushWeaponRename(*table->model(), *m_rename->plan(), *m_rename->mod());
    if (!refusal.isEmpty()) {
        m_services.messages.show(&m_window, tr("The weapon was not renamed: %1.").arg(refusal),
                                 editor::kAppTitle);
        return;
    }
    const std::size_t units = m_rename->plan()->units.size();
    m_services.messages.show(&m_window,
                             (units == 1 ? tr("Renamed in its weapon file and 1 unit.")
                                         : tr("Renamed in its weapon file and %1 units.").arg(units)) +
                                 tr(" File > Save All (Ctrl+Shift+S) writes the files; Undo in the field "
                                    "table (View > Field Table) takes the rename back."),
                             editor::kAppTitle);
}

} // namespace nirb::mod
