#include "mod/mod_session.h"

#include "editor/program_texts.h"
#include "editor/unit_editor.h"
#include "mod/compare_window.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/find_in_mod.h"
#include "mod/mod_panel.h"
#include "mod/mod_weapons_model.h"
#include "mod/weapon_links.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>

namespace nirb::mod {

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kFolderKey = QStringLiteral("ModFolder");
// Wide enough for a file name, a unit name and the problem count side by side.
constexpr int kPanelWidth = 300;

} // namespace

ModSession::ModSession(forms::Form& window, UnitEditor& editor, forms::Services& services)
    : m_window(window), m_editor(editor), m_services(services),
      m_weaponLinks(new WeaponLinks(*this, window, services)) {
    m_weaponLinks->setParent(this);
    m_editor.setOnSaved([this](const QString& path) { unitSaved(path); });
    connect(m_weaponLinks, &WeaponLinks::openRequested, this, &ModSession::openAt);
}

ModSession::~ModSession() = default;

ModPanel* ModSession::panel() const {
    return m_panel;
}

FieldTable* ModSession::fieldTable() const {
    return m_table;
}

CompareWindow* ModSession::compareWindow() const {
    return m_compare;
}

FindInMod* ModSession::findInMod() const {
    return m_find;
}

QString ModSession::folder() const {
    return m_panel != nullptr ? m_panel->folder() : QString();
}

void ModSession::chooseFolder() {
    forms::FilePickRequest request;
    request.folder = true;
    request.startFile = folder();
    const QString chosen = m_services.filePicker.pick(&m_window, request);
    if (!chosen.isEmpty())
        openFolder(chosen);
}

void ModSession::createPanel() {
    m_panel = new ModPanel(&m_window);
    m_panel->setObjectName(QStringLiteral("modPanel"));
    m_panel->resize(kPanelWidth, m_panel->height());
    // Its weapons' problem counts are those of the weapon files' check, keys included.
    m_panel->setWeaponCatalog(m_editor.readWeaponCatalog());
    connect(m_panel, &ModPanel::unitActivated, this,
            [this](const QString& path) { m_window.runCommand([&] { m_editor.openFile(path); }); });
    connect(m_panel, &ModPanel::weaponActivated, this, &ModSession::openAt);
    connect(m_panel, &ModPanel::findUsesRequested, this,
            [this](const QString& name) { m_weaponLinks->findUses(name); });
    connect(m_panel, &ModPanel::renameRequested, this,
            [this](const QString& name) { m_weaponLinks->rename(name); });
    connect(m_panel, &ModPanel::unitsRead, this, [this](std::shared_ptr<const core::ModUnits> units) {
        if (m_table != nullptr) {
            m_table->setModFolder(folder());
            m_table->setUnits(std::move(units));
            m_table->setWeapons(core::readWeaponTableRows(m_panel->weaponsModel()->weapons().files));
        }
        if (!m_shownUnit.isEmpty())
            m_panel->selectUnit(m_shownUnit);
        // At first the panel is as wide as its columns (as far as half the window): a user who has
        // dragged it since keeps the width chosen.
        if (!m_panelFitted && m_panel->isVisible() && !m_panel->isWindow()) {
            m_panelFitted = true;
            const int wanted = m_panel->widthShowingColumns();
            widenWindow(wanted - m_panel->width());
            m_window.setSidePanelWidth(wanted);
        }
    });
    connect(m_panel, &ModPanel::unitsChecked, this, [this](const std::vector<ModPanel::RereadUnit>& units) {
        if (m_table == nullptr)
            return;
        m_table->reloadWeapons();
        for (const ModPanel::RereadUnit& unit : units)
            m_table->model()->unitReread(unit.row, unit.before.fields);
    });
    auto* compare = new QAction(tr("Co&mpare Units"), m_panel->list());
    connect(compare, &QAction::triggered, this, &ModSession::compareSelectedUnits);
    m_panel->list()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_panel->list()->addAction(compare);
    m_window.setSidePanel(m_panel);
    widenWindow(kPanelWidth);
}

void ModSession::widenWindow(int extra) {
    // The rows keep the width they had: the window grows by the panel where the screen has room for it.
    const QScreen* screen = m_window.screen();
    if (screen != nullptr && !m_window.isMaximized() && extra > 0) {
        const int room = screen->availableGeometry().right() - m_window.frameGeometry().right();
        m_window.resize(m_window.width() + std::clamp(room, 0, extra), m_window.height());
    }
}

void ModSession::openFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) {
        m_services.messages.show(&m_window,
                                 QStringLiteral("Error opening folder: ") + QDir::toNativeSeparators(folder) +
                                     QStringLiteral("\r\nIt is not a folder that can be read."),
                                 editor::kAppTitle);
        return;
    }
    if (!confirmDiscardTableChanges())
        return;
    if (m_panel == nullptr)
        createPanel();
    const QString path = info.absoluteFilePath();
    m_panel->show();
    m_panel->openFolder(path, m_editor.catalog());
    if (m_find != nullptr)
        m_find->setModFolder(path);
    m_services.settings.saveSetting(editor::kAppTitle, kSection, kFolderKey, path);
}

void ModSession::reopenLastFolder() {
    const QString last = m_services.settings.getSetting(editor::kAppTitle, kSection, kFolderKey, QString());
    if (!last.isEmpty() && QFileInfo(last).isDir())
        openFolder(last);
}

void ModSession::showFieldTable(const QString& fieldName) {
    if (m_panel == nullptr) {
        m_services.messages.show(&m_window,
                                 QStringLiteral("Open a mod's folder first (File > Open Folder...)."),
                                 editor::kAppTitle);
        return;
    }
    ensureFieldTable();
    if (!fieldName.isEmpty())
        m_table->addColumn(fieldName);
    m_table->show();
    m_table->raise();
    m_table->activateWindow();
}

FieldTable* ModSession::ensureFieldTable() {
    if (m_table == nullptr) {
        m_table = new FieldTable(m_editor.catalog(), &m_window);
        m_table->setObjectName(QStringLiteral("fieldTable"));
        m_table->setWindowFlag(Qt::Window);
        connect(m_table, &FieldTable::unitsWritten, this, &ModSession::unitsWritten);
        connect(m_table, &FieldTable::compareRequested, this, &ModSession::compareUnits);
        m_table->useServices(m_services);
        connect(m_table, &FieldTable::unitActivated, this, [this](const QString& path) { openAt(path, 0); });
        m_table->setModFolder(folder());
        if (m_panel != nullptr && m_panel->units() != nullptr) {
            m_table->setUnits(m_panel->units());
            m_table->setWeapons(core::readWeaponTableRows(m_panel->weaponsModel()->weapons().files));
        }
    }
    return m_table;
}

void ModSession::saveAll() {
    if (m_table != nullptr)
        m_table->saveAll();
}

void ModSession::openAt(const QString& path, int line) {
    m_window.runCommand([&] { m_editor.openAt(path, line); });
}

void ModSession::compareSelectedUnits() {
    compareUnits(m_panel != nullptr ? m_panel->selectedUnits() : QStringList());
}

void ModSession::compareUnits(const QStringList& paths) {
    if (m_panel == nullptr) {
        m_services.messages.show(&m_window,
                                 QStringLiteral("Open a mod's folder first (File > Open Folder...)."),
                                 editor::kAppTitle);
        return;
    }
    FieldTable& table = *ensureFieldTable();
    if (m_compare == nullptr) {
        m_compare = new CompareWindow(table, &m_window);
        m_compare->setWindowFlag(Qt::Window);
    }
    const QString refusal = m_compare->compare(paths);
    if (!refusal.isEmpty()) {
        m_services.messages.show(QApplication::activeWindow() ? QApplication::activeWindow() : &m_window,
                                 refusal, editor::kAppTitle);
        return;
    }
    m_compare->show();
    m_compare->raise();
    m_compare->activateWindow();
}

void ModSession::showFindInMod() {
    if (m_panel == nullptr) {
        m_services.messages.show(&m_window,
                                 QStringLiteral("Open a mod's folder first (File > Open Folder...)."),
                                 editor::kAppTitle);
        return;
    }
    if (m_find == nullptr) {
        m_find = new FindInMod(*ensureFieldTable(), folder(), &m_window);
        m_find->setWindowFlag(Qt::Window);
        connect(m_find, &FindInMod::resultActivated, this, &ModSession::openFoundPlace);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->searchBox()->setFocus();
    m_find->searchBox()->selectAll();
}

void ModSession::openFoundPlace(const QString& path, int line) {
    openAt(path, line);
}

void ModSession::showChart() {
    showFieldTable();
    if (m_table != nullptr)
        m_table->showChart();
}

bool ModSession::isInOpenFolder(const QString& path) const {
    const QString open = folder();
    if (open.isEmpty() || path.isEmpty())
        return false;
    const QString inside = QDir::cleanPath(open) + QLatin1Char('/');
    return QFileInfo(path).absoluteFilePath().startsWith(inside);
}

bool ModSession::canShowOpenUnitInTable() const {
    if (!m_editor.document().hasUnit())
        return false;
    return isInOpenFolder(m_editor.document().location().path()) || !m_editor.modFolder().isEmpty();
}

void ModSession::showOpenUnitField(const QString& fieldName) {
    if (!canShowOpenUnitInTable())
        return;
    if (!isInOpenFolder(m_editor.document().location().path())) {
        // Only the mod a unit is known to belong to is opened, never merely the folder above it, which
        // for a unit kept on its own may be a home folder.
        const QString mod = m_editor.modFolder();
        openFolder(mod);
        if (QFileInfo(folder()) != QFileInfo(mod))
            return; // the user kept the table's edits of the mod open before
    }
    showFieldTable(fieldName);
}

void ModSession::unitShown(const QString& path) {
    if (path == m_shownUnit)
        return;
    m_shownUnit = path;
    if (m_panel != nullptr && !path.isEmpty())
        m_panel->selectUnit(path);
}

bool ModSession::confirmDiscardTableChanges() {
    if (m_table == nullptr || !m_table->hasUnsavedChanges())
        return true;
    const forms::Answer answer = m_services.messages.askYesNoCancel(
        &m_window, QStringLiteral("Save the changes made in the field table?"), editor::kAppTitle);
    if (answer == forms::Answer::Cancel)
        return false;
    if (answer == forms::Answer::Yes) {
        m_table->saveAll();
        // A file that could not be written keeps its edit, and the user has been told which.
        return !m_table->hasUnsavedChanges();
    }
    return true;
}

void ModSession::unitsWritten(const QStringList& paths) {
    // The open unit, written by the table, shows what its file now holds when it has no edits of its own.
    const QString open = QFileInfo(m_editor.document().location().path()).absoluteFilePath();
    for (const QString& path : paths) {
        if (QFileInfo(path).absoluteFilePath() == open && !m_editor.document().isChanged()) {
            m_window.runCommand(
                [&] { m_editor.document().loadUnitFile(open, m_editor.document().location().title()); });
        }
    }
    // Names and problem counts follow the files. Only the files written are read again, each in its row:
    // reading the whole mod would drop what was typed meanwhile and the table's history with it.
    if (m_panel == nullptr)
        return;
    m_panel->readWeapons(); // a weapon renamed
    for (const ModPanel::RereadUnit& unit : m_panel->rereadUnits(paths))
        m_table->model()->unitReread(unit.row, unit.before.fields);
}

void ModSession::unitSaved(const QString& path) {
    if (m_panel == nullptr || !isInOpenFolder(path))
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const ModPanel::RereadUnit& unit : m_panel->rereadUnits({absolute})) {
        if (m_table != nullptr)
            m_table->unitSavedElsewhere(unit.row, unit.before.fields);
    }
}

} // namespace nirb::mod
