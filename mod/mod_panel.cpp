/*
 * A dock listing the open mod's units and weapons under one filter box, both through
 * UnitFilterProxy, with a tab bar switching the stacked lists. openFolder starts a ModScan; its
 * progress fills a bar that appears only after a delay, and its finished result goes to showUnits,
 * which fills the units model, names unreadable files, keeps the selection, reads the weapons and
 * starts watching the weapons folders before emitting unitsRead. Changes under those folders are
 * gathered by a settle timer into weaponsChanged, which rereads every unit's file and emits
 * unitsChecked with the rows replaced. eventFilter gives the filter box and both lists their keys.
 */
#include "mod/mod_panel.h"

#include "core/unit_checker.h"
#include "core/weapons_by_folder.h"
#include "mod/filter_box.h"
#include "mod/mod_scan.h"
#include "mod/mod_units_model.h"
#include "mod/mod_weapons_model.h"
#include "mod/unit_filter_proxy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace nirb::mod {

namespace {

// A reading that ends sooner shows no progress bar at all: one that flashes up and goes is only noise.
constexpr int kProgressDelayMs = 500;
// Each watcher signal restarts this single-shot timer, so a burst of changes closer together than
// this gives one reread.
constexpr int kWeaponsSettleMs = 200;

} // namespace

// details is cleared first, so with every file read both it and the returned summary are empty;
// showUnits hides the label on that empty details. Each failure is one line: the path with native
// separators, then the error's message.
QString unreadableSummary(const std::vector<core::UnreadablePath>& unreadable, QString* details) {
    if (details)
        details->clear();
    if (unreadable.empty())
        return QString();
    if (details) {
        QStringList lines;
        for (const core::UnreadablePath& failure : unreadable) {
            lines << QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(failure.path))),
                QString::fromLocal8Bit(failure.error.message()));
        }
        *details = lines.join(QLatin1Char('\n'));
    }
    return unreadable.size() == 1 ? QObject::tr("1 file could not be read")
                                  : QObject::tr("%1 files could not be read").arg(unreadable.size());
}

ModPanel::ModPanel(QWidget* parent)
    : QDockWidget(tr("Mod"), parent), m_scan(new ModScan(this)), m_model(new ModUnitsModel(this)),
      m_proxy(new UnitFilterProxy(ModUnitsModel::FileColumn, ModUnitsModel::NameColumn, this)) {
    setObjectName(QStringLiteral("modPanel"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);

    m_filter = new QLineEdit(content);
    m_filter->setPlaceholderText(tr("Filter: name, description, or MaxDamage>1000"));
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    layout->addWidget(m_filter);

    m_proxy->setSourceModel(m_model);
    // The proxy asks for a field's value by row; it is looked up in that row's unit with a folded
    // name, and with no units read every lookup gives nothing.
    m_proxy->setValueLookup([this](int row, std::u16string_view field) -> std::optional<std::u16string_view> {
        const auto& units = m_model->units();
        return units ? units->units[std::size_t(row)].fields.findFolded(field) : std::nullopt;
    });
    showFilterProblems(m_filter, m_proxy);
    m_list = new QTableView(content);
    m_list->setModel(m_proxy);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several units at once for Compare Units.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(-1, Qt::AscendingOrder); // the listing's order until the user sorts
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Return on the list reaches eventFilter, which opens the current unit.
    m_list->installEventFilter(this);

    m_kinds = new QTabBar(content);
    m_kinds->addTab(tr("&Units"));
    m_kinds->addTab(tr("&Weapons"));
    m_kinds->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_kinds);
    m_lists = new QStackedWidget(content);
    m_lists->addWidget(m_list);
    // createWeaponList makes m_weapons and m_weaponProxy, so it has to run before the filter's
    // textChanged is connected to the weapon proxy; the stacked order matches the tabs, units at 0
    // and weapons at 1.
    m_lists->addWidget(createWeaponList(content));
    layout->addWidget(m_lists);
    connect(m_kinds, &QTabBar::currentChanged, m_lists, &QStackedWidget::setCurrentIndex);

    m_progress = new QProgressBar(content);
    m_progress->hide();
    layout->addWidget(m_progress);
    m_unreadable = new QLabel(content);
    m_unreadable->hide();
    layout->addWidget(m_unreadable);
    setWidget(content);

    // Started by openFolder and stopped when the scan finishes or fails, so the bar appears only
    // for a reading that takes longer than the delay.
    m_progressDelay = new QTimer(this);
    m_progressDelay->setSingleShot(true);
    m_progressDelay->setInterval(kProgressDelayMs);
    connect(m_progressDelay, &QTimer::timeout, m_progress, &QWidget::show);

    connect(m_filter, &QLineEdit::textChanged, m_proxy, &UnitFilterProxy::setFilterText);
    connect(m_filter, &QLineEdit::textChanged, m_weaponProxy, &UnitFilterProxy::setFilterText);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &ModPanel::activate);
    // openFolder sets the range to 0..0, a busy bar; the first progress report turns it into a
    // counted one.
    connect(m_scan, &ModScan::progress, this, [this](qsizetype done, qsizetype total) {
        m_progress->setRange(0, int(total));
        m_progress->setValue(int(done));
    });
    connect(m_scan, &ModScan::finished, this, &ModPanel::showUnits);
    // The watcher covers the weapons folders and every file below them; a save that touches
    // several files fires many signals, all folded by m_weaponsSettle into one weaponsChanged.
    m_weaponsWatch = new QFileSystemWatcher(this);
    m_weaponsSettle = new QTimer(this);
    m_weaponsSettle->setSingleShot(true);
    m_weaponsSettle->setInterval(kWeaponsSettleMs);
    connect(m_weaponsWatch, &QFileSystemWatcher::directoryChanged, m_weaponsSettle,
            qOverload<>(&QTimer::start));
    connect(m_weaponsWatch, &QFileSystemWatcher::fileChanged, m_weaponsSettle, qOverload<>(&QTimer::start));
    connect(m_weaponsSettle, &QTimer::timeout, this, &ModPanel::weaponsChanged);
    // The units listed before stay; the reason stands where unreadable files are named.
    connect(m_scan, &ModScan::failed, this, [this](const QString& reason) {
        // No file list goes with a failure, so the tooltip that named unreadable files is cleared.
        m_progressDelay->stop();
        m_progress->hide();
        m_unreadable->setText(reason);
        m_unreadable->setToolTip(QString());
        m_unreadable->show();
    });
}

ModPanel::~ModPanel() = default;

// Single selection, with a context menu of Find Uses and Rename; eventFilter acts on the same
// keys, Shift+F12 and F2, when the list has focus and no menu is open.
QWidget* ModPanel::createWeaponList(QWidget* parent) {
    m_weapons = new ModWeaponsModel(this);
    m_weaponProxy = new UnitFilterProxy(ModWeaponsModel::FileColumn, ModWeaponsModel::NameColumn, this);
    m_weaponProxy->setSourceModel(m_weapons);
    m_weaponList = new QTableView(parent);
    m_weaponList->setObjectName(QStringLiteral("weaponList"));
    m_weaponList->setModel(m_weaponProxy);
    m_weaponList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_weaponList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_weaponList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_weaponList->setSortingEnabled(true);
    m_weaponList->sortByColumn(-1, Qt::AscendingOrder);
    m_weaponList->verticalHeader()->hide();
    m_weaponList->horizontalHeader()->setStretchLastSection(true);
    m_weaponList->installEventFilter(this);
    m_weaponList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_weaponList, &QAbstractItemView::doubleClicked, this, &ModPanel::activateWeapon);
    connect(m_weaponList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_weaponList->indexAt(at);
        if (!index.isValid())
            return;
        // The clicked row becomes current, so the menu visibly acts on the row it was opened over.
        m_weaponList->setCurrentIndex(index);
        const QString name = index.data(ModWeaponsModel::WeaponRole).toString();
        QMenu menu(m_weaponList);
        menu.addAction(tr("Find &Uses"), QKeySequence(Qt::SHIFT | Qt::Key_F12), this,
                       [this, name] { emit findUsesRequested(name); });
        menu.addAction(tr("&Rename Weapon..."), QKeySequence(Qt::Key_F2), this,
                       [this, name] { emit renameRequested(name); });
        // exec blocks until the menu closes; the name was taken by value before, so the chosen
        // action emits it after.
        menu.exec(m_weaponList->viewport()->mapToGlobal(at));
    });
    return m_weaponList;
}

// Tab index 1 is the weapons list, 0 the units.
void ModPanel::showWeapons(bool weapons) {
    m_kinds->setCurrentIndex(weapons ? 1 : 0);
}

bool ModPanel::showsWeapons() const {
    return m_kinds->currentIndex() == 1;
}

// Empty while the units tab is shown or no weapon is selected; single selection makes the first
// selected row the only one.
QString ModPanel::selectedWeapon() const {
    if (!showsWeapons())
        return QString();
    const QModelIndexList rows = m_weaponList->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.front().data(ModWeaponsModel::WeaponRole).toString();
}

// Lists the weapons from disk anew with m_weaponCatalog, then looks for the current weapon's path
// and name among the proxy's rows; one the filter hides, or one gone, is left unselected. With no
// current weapon the name is empty and the loop does not run.
void ModPanel::readWeapons() {
    // The weapon selected stays selected, by its file and name, when it is still there.
    const QModelIndex current = m_weaponList->currentIndex();
    const QString path = current.data(ModWeaponsModel::PathRole).toString();
    const QString name = current.data(ModWeaponsModel::WeaponRole).toString();
    m_weapons->setWeapons(core::listModWeapons(QFile::encodeName(m_folder).toStdString(), m_weaponCatalog));
    m_weaponList->resizeColumnsToContents();
    for (int row = 0; !name.isEmpty() && row < m_weaponProxy->rowCount(); ++row) {
        const QModelIndex index = m_weaponProxy->index(row, 0);
        if (index.data(ModWeaponsModel::PathRole).toString() == path &&
            index.data(ModWeaponsModel::WeaponRole).toString() == name) {
            m_weaponList->setCurrentIndex(index);
            break;
        }
    }
}

QTableView* ModPanel::currentList() const {
    return showsWeapons() ? m_weaponList : m_list;
}

UnitFilterProxy* ModPanel::currentProxy() const {
    return showsWeapons() ? m_weaponProxy : m_proxy;
}

// An invalid index, e.g. from an empty list, emits nothing.
void ModPanel::activateWeapon(const QModelIndex& index) {
    if (index.isValid())
        emit weaponActivated(index.data(ModWeaponsModel::PathRole).toString(),
                             index.data(ModWeaponsModel::LineRole).toInt());
}

// The filter is cleared only for another folder; opening the same one again keeps it. catalog is
// kept by pointer and used again by rereadUnits, so it has to outlive the panel's use of it.
void ModPanel::openFolder(const QString& folder, const core::Catalog& catalog) {
    // A filter typed for one mod's units means nothing in another's.
    if (folder != m_folder)
        m_filter->clear();
    m_folder = folder;
    m_catalog = &catalog;
    setWindowTitle(tr("Mod: %1").arg(QDir(folder).dirName()));
    m_progress->setRange(0, 0);
    m_progress->hide();
    m_progressDelay->start();
    m_scan->start(folder, catalog);
}

bool ModPanel::isReading() const {
    return m_scan->isRunning();
}

std::shared_ptr<const core::ModUnits> ModPanel::units() const {
    return m_model->units();
}

// Empty when no catalog or units are there yet. A path with no row is skipped, and a truthy result
// from readFile leaves that row's old unit and keeps it out of the result; each row replaced is
// paired with what replaceUnit returns.
std::vector<ModPanel::RereadUnit> ModPanel::rereadUnits(const QStringList& paths) {
    std::vector<RereadUnit> rows;
    if (m_catalog == nullptr || m_model->units() == nullptr)
        return rows;
    core::CheckCatalog catalog(*m_catalog);
    core::ModUnitReader reader(catalog);
    // Looked up for these units alone: a few files, whose mod's weapons are read once for all of them.
    core::WeaponsByFolder weapons;
    for (const QString& path : paths) {
        const int row = m_model->rowOf(path);
        if (row < 0)
            continue;
        const std::string file = QFile::encodeName(path).toStdString();
        core::ModUnit unit;
        if (reader.readFile(file, weapons.weaponsFor(file), unit))
            continue;
        rows.push_back({std::size_t(row), m_model->replaceUnit(row, std::move(unit))});
    }
    return rows;
}

// The selected unit is taken by path before setUnits and chosen again after, because the new units
// replace all rows; the unreadable label shows only when details were built. Weapons are read and
// watched for the new units before unitsRead goes out.
void ModPanel::showUnits(std::shared_ptr<core::ModUnits> units) {
    m_progressDelay->stop();
    m_progress->hide();
    const QString selected = selectedUnit();
    m_model->setUnits(units);
    QString details;
    m_unreadable->setText(unreadableSummary(units->unreadable, &details));
    m_unreadable->setToolTip(details);
    m_unreadable->setVisible(!details.isEmpty());
    m_list->resizeColumnsToContents();
    if (!selected.isEmpty())
        selectUnit(selected);
    readWeapons();
    watchWeapons();
    emit unitsRead(std::move(units));
}

// The watch is rebuilt from scratch: every folder named "weapons" in any letter case directly in
// the mod folder, with all files and folders below it.
void ModPanel::watchWeapons() {
    if (const QStringList watched = m_weaponsWatch->files() + m_weaponsWatch->directories();
        !watched.isEmpty())
        m_weaponsWatch->removePaths(watched);
    const QDir mod(m_folder);
    QStringList paths;
    for (const QFileInfo& folder : mod.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder.fileName().compare(QLatin1String("weapons"), Qt::CaseInsensitive) != 0)
            continue;
        paths << folder.absoluteFilePath();
        QDirIterator below(folder.absoluteFilePath(), QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (below.hasNext())
            paths << below.next();
    }
    if (!paths.isEmpty())
        m_weaponsWatch->addPaths(paths);
}

// Skipped while a scan runs, since its finish reads and watches the weapons anyway, or while no
// units are read. Every unit's file is reread, as any unit may use a changed weapon.
void ModPanel::weaponsChanged() {
    if (isReading() || m_model->units() == nullptr)
        return;
    QStringList paths;
    for (const core::ModUnit& unit : m_model->units()->units)
        paths << unitPath(unit);
    const std::vector<RereadUnit> reread = rereadUnits(paths);
    readWeapons();
    // A file saved by being replaced is a new file to watch.
    watchWeapons();
    emit unitsChecked(reread);
}

// A path that has no row, or whose row the filter hides, clears the selection instead.
void ModPanel::selectUnit(const QString& path) {
    const int row = m_model->rowOf(path);
    if (row < 0) {
        m_list->clearSelection();
        return;
    }
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(row, 0));
    if (!index.isValid()) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

// Each column counts at the wider of its contents and its header; the panel's width minus the
// viewport's adds the frame and margins, and a hidden scroll bar's width is added for when it
// appears. E.g. columns of 300 and 200, a panel 400 wide with a viewport of 360 and a hidden bar
// of 16 give 500 + 40 + 16 = 556.
int ModPanel::widthShowingColumns() const {
    const QAbstractItemView& view = *m_list;
    int columns = 0;
    for (int column = 0; column < m_proxy->columnCount(); ++column)
        columns +=
            std::max(view.sizeHintForColumn(column), m_list->horizontalHeader()->sectionSizeHint(column));
    // Around the list's viewport: the panel's frame and margins, and room for a scroll bar.
    const QScrollBar* bar = m_list->verticalScrollBar();
    return columns + width() - m_list->viewport()->width() + (bar->isVisible() ? 0 : bar->sizeHint().width());
}

QString ModPanel::selectedUnit() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.front().data(ModUnitsModel::PathRole).toString();
}

// Sorted by the view's row, so the paths come in the order the list shows them, not the order they
// were selected in.
QStringList ModPanel::selectedUnits() const {
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& row : rows)
        paths << row.data(ModUnitsModel::PathRole).toString();
    return paths;
}

// An invalid index emits nothing.
void ModPanel::activate(const QModelIndex& index) {
    if (index.isValid())
        emit unitActivated(index.data(ModUnitsModel::PathRole).toString());
}

bool ModPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == m_list) {
            activate(m_list->currentIndex());
            return true;
        }
        if (watched == m_weaponList) {
            // The name is read before the keys are checked; Shift+F12 and F2 act only with a
            // weapon current and exactly those modifiers, and pass on otherwise.
            const QString name = m_weaponList->currentIndex().data(ModWeaponsModel::WeaponRole).toString();
            if (enter) {
                activateWeapon(m_weaponList->currentIndex());
                return true;
            }
            if (!name.isEmpty() && key->key() == Qt::Key_F12 && key->modifiers() == Qt::ShiftModifier) {
                emit findUsesRequested(name);
                return true;
            }
            if (!name.isEmpty() && key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
                emit renameRequested(name);
                return true;
            }
        }
        // Return in the filter box opens the unit that is selected or, with none, the first one listed:
        // the user who typed a name to narrow the list wants that unit.
        if (enter && watched == m_filter) {
            QModelIndex index = currentList()->currentIndex();
            // With an empty list index(0, 0) is invalid too, and both activate methods ignore an
            // invalid index.
            if (!index.isValid())
                index = currentProxy()->index(0, 0);
            if (showsWeapons())
                activateWeapon(index);
            else
                activate(index);
            return true;
        }
        // Down from the filter box goes to the first unit listed, as in a search field: the one the user
        // narrowed the list to, not the one after the open unit's row.
        if (key->key() == Qt::Key_Down && watched == m_filter && currentProxy()->rowCount() > 0) {
            currentList()->setFocus();
            currentList()->setCurrentIndex(currentProxy()->index(0, 0));
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace nirb::mod
