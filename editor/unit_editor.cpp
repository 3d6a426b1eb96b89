#include "editor/unit_editor.h"

#include "core/catalog_preload.h"
#include "core/check_config.h"
#include "core/field_name.h"
#include "core/numeric.h"
#include "core/same_name.h"
#include "core/whole_file.h"
#include "editor/program_texts.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <new>

namespace nirb::editor {

UnitEditor::UnitEditor(forms::Form& window, forms::Services& services,
                       const QStringList& installedDataFolders)
    : m_window(window), m_services(services), m_dataFiles(installedDataFolders),
      m_document(window, m_rows, m_layout, m_catalog, m_dataFiles, services.messages),
      m_fieldEditing(window, m_rows, m_layout, m_marks, m_changedRows, m_navigator, m_history, m_catalog,
                     services.messages),
      m_fileCommands(window, m_document, services) {
    m_document.setWeaponCatalog([this]() -> const core::Catalog& {
        loadWeaponCatalog();
        return m_weaponCatalog;
    });
    m_rowsCanvas.move(360, 240, 5655, 4455);
    m_rowsCanvas.setVisible(false);
    m_banner.move(0, 0, 3240, 1740);
    m_scrollBar.move(5280, 0, 255, 245745);
    m_scrollBar.setSmallChange(500);
    m_scrollBar.setLargeChange(2000);
    m_scrollBar.setVisible(false);

    m_scrollBar.setOnChange([this] { m_layout.scrollBarChanged(); });
    m_rowsCanvas.setOnWheel([this](int notches) { m_layout.scrollByNotches(notches); });
    m_window.setOnFocusChanged([this](forms::Control* control) {
        if (control->widget()->parentWidget() == m_rowsCanvas.widget() && control != &m_scrollBar)
            m_layout.scrollIntoView(*control);
        m_navigator.focusChanged(control);
    });
    m_window.setOnOutOfMemory([this] { recoverFromOutOfMemory(); });
    wireEditing();
    createRowMenu();
    m_diskChanges.setOnReport([this] { m_window.runCommand([this] { checkDisk(); }); });
    m_diskChanges.setReloadKeepingPlace(
        [this](const std::function<bool()>& load) { return reloadKeepingPlace(load); });
    // A merged unit is the file on disk with the unit's edits: unsaved, with no step back to the file.
    m_diskChanges.setOnMerged([this] {
        m_history.markUnsaved();
        m_changedRows.refreshAll();
        followSavedState();
        if (m_onChanged)
            m_onChanged();
    });
    m_modWeaponsWatch.setOnChanged([this] { m_window.runCommand([this] { modWeaponsChanged(); }); });
}

UnitEditor::~UnitEditor() {
    // The rows go before the window does, and each leaving widget may move the focus: nothing may look
    // at the rows for that any more.
    QObject::disconnect(qApp, &QApplication::focusChanged, &m_window, nullptr);
}

void UnitEditor::wireEditing() {
    // The history takes the step last: should memory run out before, the box takes the edit back and no
    // step of the history holds it. What was said about the row meanwhile is put right once the command has
    // been stopped (resyncAfterOutOfMemory).
    m_rows.setOnEdited([this](const RowEdit& edit) {
        valueChanged(edit.row);
        m_history.record(edit);
    });
    m_history.setRowOperations({
        [this](int row, const RowContent& content) {
            m_fieldEditing.insertRow(row, m_document.inCurrentSection(content));
        },
        [this](int row) { return m_fieldEditing.removeRow(row); },
        [this](int row, bool inserted) { m_fieldEditing.showRowChange(row, inserted); },
        [this](int row) { valueChanged(row); },
    });
    m_fieldEditing.setOnValueSet([this](int row) { valueChanged(row); });
    m_fieldEditing.setSectionNames([this](int section) { return m_document.sectionName(section); });
    m_fieldEditing.setKeptLines([this](int k) { return m_document.keptLineOf(k); });
    // A row put in or taken away moves the lines of the rows after it and may make a name set twice, or no
    // longer so: the unit's outline follows, and the unit is checked whole.
    m_fieldEditing.setOnRowsMoved([this](int k, bool inserted) {
        if (inserted)
            m_document.rowInserted(k);
        else
            m_document.rowRemoved(k);
    });
    m_fieldEditing.setOnRowsChanged([this](int k, bool inserted) {
        if (inserted)
            m_problems.rowInserted(k);
        else
            m_problems.rowRemoved(k);
        checkUnit(false);
    });
    m_problems.setOnRowProblemChanged(
        [this](int k, bool hasProblem) { m_marks.setMark(k, RowMark::Problem, hasProblem); });
    m_problems.setOnCountChanged([this] { problemCountChanged(); });
    m_problems.setWrittenText([this] { return m_document.textWithIgnoreComments(); });
    m_navigator.setOnRowLeft([this] { m_history.endTyping(); });
    m_history.setOnStateChanged([this] { historyChanged(); });
    m_document.setOnReplaced([this] {
        m_wholeCheckOwed = true; // the rows are another unit's until they are checked
        followFileKind();
        // What was said about the file before is no longer news once the history says the unit is as read.
        m_diskChanges.followDocument();
        m_history.clear();
        m_marks.reset();
        m_navigator.forget();
        m_layout.fitValueWidths(kDesignedWindowWidth);
        followUnitsMod();
        m_readModFacts = true;
        checkUnit(true);
        m_navigator.goToRow(0, false);
    });
    // A weapon duplicated or removed, or that step undone: every row may stand elsewhere.
    m_weaponBlocks.setOnRowsReplaced([this] {
        m_marks.reset();
        m_changedRows.refreshAll();
        followSavedState();
        checkUnit(true);
        if (m_onChanged)
            m_onChanged();
    });
    m_document.setOnSaved([this] {
        // Written again: what is on disk is what was written, before the history says the unit is saved.
        m_diskChanges.followDocument();
        m_history.markSaved();
        m_changedRows.clear();
        // The rows' lines were kept right as fields came and went, and a save changes no name or value: the
        // problems stay what they were, unless the unit now stands in another mod (Save As), or the last
        // check was stopped.
        if (followUnitsMod() || !m_problems.isChecking())
            checkUnit(false);
        if (m_onSaved)
            m_onSaved(m_document.location().path());
    });
}

bool UnitEditor::followUnitsMod() {
    const std::optional<core::UnitMod> mod = m_weaponsCache.modOf(m_document.location().path());
    m_modFolder = mod ? QFile::decodeName(QByteArray::fromStdString(mod->folder)) : QString();
    std::shared_ptr<const core::ModWeapons> weapons = mod ? m_weaponsCache.weaponsOfMod(*mod) : nullptr;
    const bool changed = weapons != m_modWeapons;
    m_modWeapons = std::move(weapons);
    m_layout.setModWeapons(m_modWeapons);
    QStringList weaponFolders;
    for (const std::string& folder : mod ? mod->weaponFolders : std::vector<std::string>())
        weaponFolders << QFile::decodeName(QByteArray::fromStdString(folder));
    m_modWeaponsWatch.watch(weaponFolders);
    return changed;
}

void UnitEditor::followCheckConfig() {
    const QString path = m_document.location().path();
    const std::optional<std::string> file =
        path.isEmpty() ? std::nullopt : core::findCheckConfig(QFile::encodeName(path).toStdString());
    if (!file) {
        m_problems.setCheckConfig(nullptr, std::nullopt);
        return;
    }
    auto read = core::readCheckConfig(*file);
    if (const auto* error = std::get_if<core::CheckConfigError>(&read)) {
        std::string message = "The mod's nirb-check.cfg cannot be used";
        if (error->line > 0) {
            message += " (line ";
            message += std::to_string(error->line);
            message += ')';
        }
        m_problems.setCheckConfig(nullptr, message + ": " + error->message);
        return;
    }
    m_problems.setCheckConfig(
        std::make_shared<core::CheckConfig>(std::move(std::get<core::CheckConfig>(read))), std::nullopt);
}

void UnitEditor::checkUnit(bool freshRows) {
    // Owed until it is done: a clean-up after running out of memory then checks the unit whole again.
    m_wholeCheckOwed = true;
    if (m_document.weaponText() != nullptr) {
        checkWeapons(freshRows);
    } else {
        followCheckConfig();
        followModFacts();
        m_problems.checkUnit(m_document.fileOutline(), m_modWeapons, freshRows);
    }
    m_wholeCheckOwed = false;
}

void UnitEditor::followModFacts() {
    const QString path = m_document.location().path();
    const core::CheckConfig* config = m_problems.checkConfig();
    const std::shared_ptr<const ModCheckFacts> facts = std::exchange(m_readModFacts, false)
                                                           ? m_modCheckFacts.read(path, config)
                                                           : m_modCheckFacts.of(path, config);
    m_problems.setModFacts(facts, facts ? facts->pathInMod(path) : std::string());
}

void UnitEditor::problemCountChanged() {
    m_document.setProblemCount(m_problems.problemCount());
    if (m_onChanged)
        m_onChanged();
}

void UnitEditor::goToProblem(SearchDirection direction) {
    const int row = m_problems.nextProblemRow(m_navigator.currentRow(), direction);
    if (row >= 0) {
        m_navigator.goToRow(row, true);
        return;
    }
    // A file without rows can still be broken: its problem has no row to go to, so it is said instead.
    const QStringList fileMessages = m_problems.fileMessages();
    if (m_rows.rowCount() == 0 && !fileMessages.isEmpty())
        m_services.messages.show(&m_window, fileMessages.join(QStringLiteral("\r\n")), kAppTitle);
}

void UnitEditor::valueChanged(int row) {
    // Noted first: a command that runs out of memory from here on leaves this row for the clean-up.
    m_recentRows[m_recentRowCount++ % m_recentRows.size()] = row;
    m_changedRows.refresh(row);
    if (m_document.weaponText() != nullptr)
        weaponValueChanged(row);
    else
        m_problems.rowChanged(row);
    // A row that now differs from the file settles it at once, as most keystrokes do; one that no longer
    // does (Revert, or a value typed back) may have been the last, which only all the rows can say.
    if (row >= 0 && row < m_rows.rowCount() && m_changedRows.isChanged(row))
        m_document.markChanged();
    else
        followSavedState();
}

void UnitEditor::followSavedState() {
    // The unit is changed while a save would write something other than the file as read or saved: a
    // history back at the save point writes the same, and so do rows set back to what was saved.
    if (m_diskChanges.toldMissing())
        m_document.markChanged();
    else if (m_history.isClean() || m_document.rowsAsSaved(m_navigator.currentRow()))
        m_document.markUnchanged();
    else
        m_document.markChanged();
}

void UnitEditor::historyChanged() {
    followSavedState();
    if (m_onChanged)
        m_onChanged();
}

void UnitEditor::recoverFromOutOfMemory() {
    // A command stopped half way may have hidden the canvas to move the rows. Shown again, it gives widgets
    // to the rows in view, which may not be had: the message comes all the same.
    try {
        m_rowsCanvas.setVisible(true);
    } catch (const std::bad_alloc&) {
    }
    m_services.messages.show(
        &m_window, QStringLiteral("The command was stopped: there is not enough memory for it."), kAppTitle);
    // The rows and the history are as they were before the command, or as it left them whole; the marks,
    // tooltips and the problem count may have followed it half way. They are made again from the rows once
    // every box has put back what it held: a choice box does so on the next turn of the event loop, so the
    // work waits for the turn after that. Asking for it needs no memory: memory may be gone for good.
    m_recovery.schedule();
}

void UnitEditor::resyncAfterOutOfMemory() {
    if (!m_document.hasUnit())
        return;
    // The caption first, which needs no memory of ours: an edit taken back after it was counted as a change
    // leaves the unit as it was, and the caption follows the rows again even when nothing after this can be
    // done.
    followSavedState();
    // A row put in or taken away whose display was stopped half way: the rows are laid out and marked anew,
    // and checked as if just read.
    if (m_fieldEditing.displayBehind()) {
        const int focused = m_navigator.currentRow();
        m_fieldEditing.remakeDisplay();
        if (focused >= 0 && focused < m_rows.rowCount())
            m_navigator.goToRow(focused, false);
        m_changedRows.refreshAll();
        checkUnit(true);
        return;
    }
    // Only values changed: their marks follow the rows again (a glyph taken off comes back from the spare
    // ones), and the rows whose values the stopped command touched are checked again. A row checked again
    // with the value it was last checked with asks for no memory (its name's answer is kept), where a whole
    // check would make a new checker.
    m_changedRows.refreshAll();
    if (m_wholeCheckOwed || m_document.weaponText() != nullptr || !m_problems.isChecking()) {
        checkUnit(false);
        return;
    }
    const std::size_t recent = std::min(m_recentRowCount, m_recentRows.size());
    for (std::size_t i = 0; i < recent; ++i) {
        if (const int row = m_recentRows[i]; row >= 0 && row < m_rows.rowCount())
            m_problems.rowChanged(row);
    }
}

void UnitEditor::load(const QPixmap& banner) {
    m_banner.setPicture(banner);
    initLayoutMetrics();
    fitToWindow();
    m_rowsCanvas.move(0, 0, m_window.innerWidth(), m_window.innerHeight());
    m_rowsCanvas.setVisible(true);
    loadCatalog();
}

void UnitEditor::loadWeaponCatalog() {
    // Read when the first weapon file is opened: most sessions open none.
    if (m_weaponCatalogTried)
        return;
    m_weaponCatalogTried = true;
    m_weaponCheckCatalog.reset();
    m_weaponCatalog = core::Catalog();
    try {
        // Without it a weapon file still opens, its rows without tooltips and its keys unchecked.
        if (m_dataFiles.readWeaponCatalog(m_weaponCatalog))
            m_weaponCheckCatalog = std::make_unique<core::WeaponCheckCatalog>(m_weaponCatalog);
    } catch (const std::bad_alloc&) {
        m_weaponCatalog = core::Catalog();
    }
}

const core::Catalog* UnitEditor::readWeaponCatalog() {
    loadWeaponCatalog();
    return m_weaponCheckCatalog ? &m_weaponCatalog : nullptr;
}

void UnitEditor::initLayoutMetrics() {
    m_metrics.rowHeight = core::roundToInt32(m_rows.valueBox(0).height());
    m_metrics.bottomMargin = 1500;
    m_metrics.labelLeft = 200;
    m_metrics.textWidth = 3735;
}

void UnitEditor::fitToWindow() {
    const float width = m_window.innerWidth();
    const float height = m_window.innerHeight();
    m_rowsCanvas.setWidth(width);
    const std::int32_t bannerLeft = core::roundToInt32(double(width) - m_banner.width());
    m_banner.move(static_cast<float>(bannerLeft) / 2, 100);
    m_layout.fitToWindow();
    m_scrollBar.move(
        static_cast<float>(core::roundToInt32(double(width) - m_scrollBar.width() - 50)),
        static_cast<float>(core::roundToInt32(double(m_layout.scrollScale()) * m_scrollBar.value())),
        m_scrollBar.width(), static_cast<float>(std::max(0, core::roundToInt32(double(height) - 50))));
    m_layout.fitValueWidths(kDesignedWindowWidth);
}

void UnitEditor::loadCatalog() {
    // The checks look at the catalog: they stop before it changes.
    m_problems.catalogUnloaded();
    m_catalog.loaded = false;
    const QString failure = QStringLiteral("Error opening NIRB configuration file: nirb.cfg\r\n");
    try {
        const std::string path = m_dataFiles.catalogPath();
        if (const auto preload = std::exchange(m_catalogPreload, nullptr)) {
            if (std::optional<core::Catalog> preloaded = preload->take(path)) {
                m_catalog = std::move(*preloaded);
                m_catalog.loaded = true;
                m_problems.catalogLoaded();
                return;
            }
        }
        const core::FileBytes file = core::readWholeFile(path, UnitDocument::kMaxFileBytes);
        if (file.opened)
            core::parseCatalogBytes(file.bytes, m_catalog);
        if (file.error) {
            m_services.messages.show(&m_window, failure + QString::fromStdString(file.error.message()),
                                     kAppTitle);
            return;
        }
    } catch (const std::bad_alloc&) {
        // What was read of a catalog too large for the memory at hand would only crowd out the units.
        m_catalog = core::Catalog();
        m_services.messages.show(&m_window, failure + kNotEnoughMemory, kAppTitle);
        return;
    }
    m_catalog.loaded = true;
    m_problems.catalogLoaded();
}

void UnitEditor::unload() {
    m_weaponCheckCatalog.reset();
    m_weaponCatalog = core::Catalog();
    m_weaponCatalogTried = false;
    m_problems.catalogUnloaded();
    m_catalog.resetArrays();
    m_rows.clearFieldRows();
}

void UnitEditor::keyDown(int keyCode, int shift) {
    if (m_navigator.moveByKey(keyCode, shift))
        return;
    // F1 with Shift, Ctrl or Alt is F1 all the same.
    if (keyCode == forms::KeyF1)
        showFieldHelp();
}

void UnitEditor::showFieldHelp() {
    const core::Catalog& catalog = rowsCatalog();
    if (!catalog.loaded)
        return;
    const int k = m_rows.rowOf(m_window.activeControl());
    if (k < 0)
        return;
    const std::int32_t index = m_rows.record(k).catalogIndex;
    if (index < 0 || std::size_t(index) >= catalog.fieldHelp.size())
        return;
    const QString help = toQString(catalog.fieldHelp[std::size_t(index)]);
    if (!help.isEmpty())
        m_services.messages.show(&m_window, help, kAppTitle);
}

void UnitEditor::find() {
    if (m_findBox == nullptr) {
        m_findBox = std::make_unique<FindBox>(m_window);
        m_findBox->setOnFind([this](const QString& text) {
            m_lastFind = text;
            if (!findField(text, SearchDirection::Forward, true))
                return false;
            m_findBox->unload();
            m_window.activateWindow();
            return true;
        });
    }
    m_findBox->open(m_lastFind);
}

bool UnitEditor::findField(const QString& text, SearchDirection direction, bool exactFirst) {
    const int row = findFieldRow(m_rows, text, m_navigator.currentRow(), direction, exactFirst);
    if (row < 0)
        return false;
    m_navigator.goToRow(row, true);
    return true;
}

void UnitEditor::findAgain(SearchDirection direction) {
    // Every row that holds the text takes its turn here, the exact name among them.
    if (m_lastFind.isEmpty() || !findField(m_lastFind, direction, false)) {
        // Nothing to look for yet, or nothing found: the box says so and lets the text be changed.
        find();
        if (!m_lastFind.isEmpty())
            m_findBox->showNoMatch();
    }
}

void UnitEditor::createRowMenu() {
    forms::Menu menu = m_rowMenu.entries();
    menu.addItem(QStringLiteral("mnuRowAddField"), QStringLiteral("&Add Field..."), QKeySequence(),
                 [this] { addField(); });
    m_removeItem = menu.addItem(QStringLiteral("mnuRowRemoveField"), QStringLiteral("&Remove Field"),
                                QKeySequence(), [this] { removeField(); });
    m_revertItem = menu.addItem(QStringLiteral("mnuRowRevert"), QStringLiteral("Re&vert to Saved Value"),
                                QKeySequence(), [this] { revertField(); });
    m_fieldTableItem =
        menu.addItem(QStringLiteral("mnuRowShowInFieldTable"), QStringLiteral("Show in &Field Table"),
                     QKeySequence(), [this] { showFieldInTable(); });
    m_definitionItem =
        menu.addItem(QStringLiteral("mnuRowGoToDefinition"), QStringLiteral("&Go to Definition"),
                     QKeySequence(Qt::Key_F12), [this] { goToDefinition(); });
    m_rowMenu.setOnOpening([this](forms::Control* control) {
        if (!m_document.hasUnit())
            return false;
        // The commands act on the row clicked, which takes the focus as a click on its value would.
        int k = m_rows.rowOf(control);
        if (k < 0)
            k = m_rows.labels().indexOf(control);
        if (k >= 0 && k < m_rows.rowCount())
            m_navigator.goToRow(k, false);
        const int current = m_navigator.currentRow();
        const bool onRow = current >= 0 && current < m_rows.rowCount();
        m_removeItem->setEnabled(onRow);
        m_revertItem->setEnabled(onRow && m_rows.savedValue(current) && m_changedRows.isChanged(current));
        m_fieldTableItem->setEnabled(onRow && m_showInFieldTable && m_canShowInFieldTable &&
                                     m_canShowInFieldTable());
        m_definitionItem->setEnabled(m_weaponLinks.namesWeapon(current));
        // A heading is no field: it is neither removed nor reverted.
        if (onRow && m_rows.record(current).kind == RowKind::Heading)
            m_removeItem->setEnabled(false);
        return true;
    });
}

void UnitEditor::showFieldInTable() {
    const int k = m_navigator.currentRow();
    if (!m_document.hasUnit() || k < 0 || k >= m_rows.rowCount() || !m_showInFieldTable)
        return;
    const std::u16string name = toU16(m_rows.name(k));
    const core::FieldName field = core::classifyFieldName(name);
    m_showInFieldTable(toQString(std::u16string(field.field)));
}

void UnitEditor::addField() {
    if (!m_document.hasUnit())
        return;
    const bool forWeapons = m_document.weaponText() != nullptr;
    if (m_addFieldBox != nullptr && m_addFieldBoxForWeapons != forWeapons) {
        m_addFieldBox->unload();
        m_addFieldBox.reset();
    }
    m_addFieldBoxForWeapons = forWeapons;
    if (m_addFieldBox == nullptr) {
        m_addFieldBox = std::make_unique<AddFieldBox>(m_window);
        QStringList names;
        QStringList toolTips;
        m_fieldEditing.catalogNames(names, toolTips);
        m_addFieldBox->setCatalogNames(names, toolTips);
        m_addFieldBox->setOnAdd([this](const QString& name) { return m_fieldEditing.addField(name); });
    }
    m_addFieldBox->open();
}

namespace {

// Which of the rows of its name row k is: 0 for the first.
int occurrenceOf(const FieldRows& rows, int k) {
    int occurrence = 0;
    for (int j = 0; j < k; ++j)
        occurrence += core::sameName(u16View(rows.label(j).caption()), u16View(rows.label(k).caption()));
    return occurrence;
}
// The row that is the given one of the rows named name, or -1.
int rowOfOccurrence(const FieldRows& rows, const QString& name, int occurrence) {
    for (int k = 0; k < rows.rowCount(); ++k) {
        if (core::sameName(u16View(rows.label(k).caption()), u16View(name)) && occurrence-- == 0)
            return k;
    }
    return -1;
}

} // namespace

bool UnitEditor::reloadKeepingPlace(const std::function<bool()>& load) {
    // The focused field is found again by its name and which of the rows of that name it is: lines added or
    // taken away above it move it to another row. The rows stay as far above and below it as they were.
    const int row = m_navigator.currentRow();
    const bool hadRow = row >= 0 && row < m_rows.rowCount();
    const QString name = hadRow ? m_rows.label(row).caption() : QString();
    const int occurrence = hadRow ? occurrenceOf(m_rows, row) : 0;
    const float topBefore = hadRow ? m_rows.valueBox(row).top() : 0.0f;
    // In twips: the bar's units stand for more or fewer of them as the unit grows or shrinks.
    const double scrolledBefore = double(m_layout.scrollValue()) * m_layout.scrollScale();
    if (!load())
        return false;
    int target = hadRow ? rowOfOccurrence(m_rows, name, occurrence) : -1;
    if (target < 0 && hadRow)
        target = std::min(row, m_rows.rowCount() - 1); // the field is gone: the row it stood on
    const double scale = m_layout.scrollScale();
    const double moved = target >= 0 ? double(m_rows.valueBox(target).top()) - topBefore : 0.0;
    if (scale > 0.0)
        m_layout.scrollTo(int(std::lround((scrolledBefore + moved) / scale)));
    if (target >= 0)
        m_navigator.goToRow(target, false);
    return true;
}

} // namespace nirb::editor
