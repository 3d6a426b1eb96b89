/*
 * Follows a unit's weapon, explosion or self-destruct row to the weapon file of its mod that
 * defines the named weapon, and comes back again. goToDefinition gets the unit's mod from the
 * cache and the file and line from core::findWeaponDefinition, then opens that file through the
 * open callback. When the open leaves the unit, its path and row stay on a trail that back pops.
 * An application-wide event filter turns a Ctrl+left click on such a row's value or label into the
 * same command.
 */
#include "editor/weapon_links.h"

#include "core/same_name.h"
#include "core/weapon_definition.h"
#include "editor/program_texts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace nirb::editor {

WeaponLinks::WeaponLinks(forms::Form& window, UnitDocument& document, FieldRows& rows,
                         RowNavigator& navigator, ModWeaponsCache& weaponsCache,
                         forms::MessageBoxService& messages, std::function<void(const QString&, int)> open)
    : m_window(window), m_document(document), m_rows(rows), m_navigator(navigator),
      m_weaponsCache(weaponsCache), m_messages(messages), m_open(std::move(open)) {
    // Installed on the whole application so that presses on any of the window's controls reach
    // eventFilter.
    qApp->installEventFilter(this);
}

void WeaponLinks::tell(const QString& message) {
    m_messages.show(&m_window, message, kAppTitle);
}

bool WeaponLinks::namesWeapon(int k) const {
    // Only a unit's rows link: with a weapon file open, no unit open or k out of range there is
    // nothing to follow, and commented-out rows name nothing.
    if (m_document.weaponText() != nullptr || !m_document.hasUnit() || k < 0 || k >= m_rows.rowCount())
        return false;
    const FieldRow& record = m_rows.record(k);
    return !record.commentedOut && (record.kind == RowKind::Weapon || record.kind == RowKind::Explosion ||
                                    record.kind == RowKind::SelfDestruct);
}

bool WeaponLinks::goToDefinition() {
    const int k = m_navigator.currentRow();
    if (!namesWeapon(k)) {
        tell(QStringLiteral("Go to Definition follows a unit's weapon, explosion or self-destruct row."));
        return false;
    }
    const QString name = m_rows.value(k).trimmed();
    // An empty value or NONE names no weapon.
    if (name.isEmpty() || core::sameName(u16View(name), u"NONE")) {
        tell(QStringLiteral("%1 names no weapon.").arg(shownNameOf(m_rows.name(k))));
        return false;
    }
    const QString unitPath = m_document.location().path();
    // A unit with no path has no mod to look in.
    const std::optional<core::UnitMod> mod =
        unitPath.isEmpty() ? std::nullopt : m_weaponsCache.modOf(unitPath);
    if (!mod) {
        tell(QStringLiteral("%1 is in no mod: without its weapons folder there is no weapon file to look in.")
                 .arg(m_document.location().title()));
        return false;
    }
    const std::optional<core::WeaponDefinition> found = core::findWeaponDefinition(*mod, u16View(name));
    if (!found) {
        tell(QStringLiteral("No weapon file of the mod defines %1.").arg(name));
        return false;
    }
    // The definition's path becomes a file name through Qt's local file-name decoding.
    const QString weaponFile = QFile::decodeName(QByteArray::fromStdString(found->path));
    // On the trail before the weapon file opens, so that whoever hears of the new file sees the way back.
    m_trail.push_back(Place{QFileInfo(unitPath).absoluteFilePath(), k});
    // The callback returns nothing, so whether the weapon file opened is judged afterwards from
    // the document's path.
    m_open(weaponFile, int(found->line));
    // The user may have kept the unit (Cancel), or the file could not be read: nothing to come back from.
    if (QFileInfo(m_document.location().path()).absoluteFilePath() !=
        QFileInfo(weaponFile).absoluteFilePath()) {
        m_trail.pop_back();
        return false;
    }
    return true;
}

bool WeaponLinks::back() {
    if (m_trail.empty())
        return false;
    const Place place = m_trail.back();
    m_trail.pop_back();
    // The unit is opened again, and the row it was left on is restored below rather than through
    // the line.
    m_open(place.path, 0);
    // place.path was stored absolute, so it is compared as it stands.
    if (QFileInfo(m_document.location().path()).absoluteFilePath() != place.path) {
        m_trail.push_back(place); // the user kept the weapon file open: the way back stays
        return false;
    }
    if (m_rows.rowCount() > 0)
        m_navigator.goToRow(std::min(place.row, m_rows.rowCount() - 1), false);
    return true;
}

bool WeaponLinks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    // Only a left press with Ctrl alone counts; Ctrl+Shift or another button passes through.
    if (press->button() != Qt::LeftButton || press->modifiers() != Qt::ControlModifier)
        return false;
    const forms::Control* control = forms::Control::fromWidget(static_cast<QWidget*>(watched));
    // Presses on other windows' controls are left to them.
    if (control == nullptr || &control->form() != &m_window)
        return false;
    // The press may be on a row's value control or on its label.
    int k = m_rows.rowOf(control);
    if (k < 0)
        k = m_rows.labels().indexOf(control);
    if (!namesWeapon(k))
        return false;
    // The rows go when the weapon file opens, the clicked widget with them: the command waits until the
    // click has been delivered.
    QMetaObject::invokeMethod(
        this,
        [this, k] {
            m_window.runCommand([this, k] {
                // Checked again, since the rows may have changed between the click and this call.
                if (!namesWeapon(k))
                    return;
                m_navigator.goToRow(k, false);
                goToDefinition();
            });
        },
        Qt::QueuedConnection);
    // Returning true keeps the press from reaching the widget, so it does not also act on the
    // click.
    return true;
}

} // namespace nirb::editor
