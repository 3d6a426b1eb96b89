#pragma once

#include "core/catalog.h"
#include "editor/add_field_box.h"
#include "editor/changed_rows.h"
#include "editor/data_files.h"
#include "editor/disk_changes.h"
#include "editor/field_editing.h"
#include "editor/field_layout.h"
#include "editor/field_rows.h"
#include "editor/field_search.h"
#include "editor/file_commands.h"
#include "editor/find_box.h"
#include "editor/layout_metrics.h"
#include "editor/mod_check_facts.h"
#include "editor/mod_weapons_cache.h"
#include "editor/mod_weapons_watch.h"
#include "editor/queued_recovery.h"
#include "editor/row_marks.h"
#include "editor/row_navigator.h"
#include "editor/unit_document.h"
#include "editor/unit_history.h"
#include "editor/unit_problems.h"
#include "editor/weapon_blocks.h"
#include "editor/weapon_links.h"
#include "editor/weapon_name_box.h"
#include "editor/weapon_rows_check.h"
#include "forms/context_menu.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/picture_box.h"
#include "forms/services.h"
#include "forms/text_box.h"
#include "forms/vertical_scroll_bar.h"

#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace nirb::core {
class CatalogPreload;
}

namespace nirb::editor {

// The unit editor: the rows of the open unit on a canvas that scrolls under a banner, moving between rows,
// the history of edits, the unit's document, finding fields and F1 help, all in the window it is given.
// The window forwards its commands, keys, loading, resizing and unloading here, one line each.
//
// The editor takes the window's focus notifications (to follow the current row) and its out-of-memory
// notice (to make its canvas whole again and say that the command stopped).
class UnitEditor {
public:
    // installedDataFolders: where the catalog and templates are looked for when the working directory
    // does not hold them.
    UnitEditor(forms::Form& window, forms::Services& services, const QStringList& installedDataFolders = {});
    ~UnitEditor();
    Q_DISABLE_COPY_MOVE(UnitEditor)

    // The window has loaded: the banner shows banner, the sizes of the layout are fixed, the canvas fills
    // the window, and the field catalog is read.
    void load(const QPixmap& banner);
    // The window's inner area changed size.
    void fitToWindow();
    // A key pressed anywhere in the window (the window previews its keys).
    void keyDown(int keyCode, int shift);
    // The window is going: the rows and the catalog go first.
    void unload();

    // The File menu's commands; those that replace an edited unit ask about it first.
    void newAdvanced() { m_fileCommands.newAdvanced(); }
    void newLand() { m_fileCommands.newLand(); }
    void newSea() { m_fileCommands.newSea(); }
    void newAir() { m_fileCommands.newAir(); }
    void open() { m_fileCommands.open(); }
    void openFile(const QString& path) { m_fileCommands.openFile(path); }
    void save() { m_fileCommands.save(); }
    void saveAs() { m_fileCommands.saveAs(); }
    // Asks about unsaved edits: true when the unit may go (saved, or the user said No).
    bool confirmDiscardChanges() { return m_fileCommands.confirmDiscardChanges(); }

    // The Edit menu's commands.
    void undo() { m_history.undo(); }
    void redo() { m_history.redo(); }
    // Opens the find box with the text of the last search.
    void find();
    // Goes to the next or previous row whose name holds the text of the last search; with no search yet, or
    // nothing found, the find box opens (saying so).
    void findNext() { findAgain(SearchDirection::Forward); }
    void findPrevious() { findAgain(SearchDirection::Backward); }
    // Shows the catalog's help for the field of the row that has the focus, if it has any.
    void showFieldHelp();
    // Goes to the next or previous row with a problem after or before the current row, wrapping round, and
    // selects its value; nothing happens when no row has one.
    void nextProblem() { goToProblem(SearchDirection::Forward); }
    void previousProblem() { goToProblem(SearchDirection::Backward); }
    // Opens the Add Field box; Return in it adds the field named there after the focused row.
    void addField();
    // Adds the field named name as Return in the Add Field box does; false when nothing was added or found.
    bool addFieldNamed(const QString& name) { return m_fieldEditing.addField(name); }
    // Removes the focused row.
    void removeField() { m_fieldEditing.removeFocusedField(); }
    // Sets the focused row back to the value the file last read or saved holds.
    void revertField() { m_fieldEditing.revertFocusedField(); }
    // Shows the focused row's field across the units of the open unit's mod (see setFieldTableLink).
    void showFieldInTable();
    // Show in Field Table on the rows' menu: offered while canShow says the open unit can be shown in the
    // field table, and show runs with the field name of the row it was asked on (as the game reads it:
    // without blanks, and without the "//" of a commented-out row). Without them the entry is greyed out.
    void setFieldTableLink(std::function<bool()> canShow, std::function<void(const QString&)> show) {
        m_canShowInFieldTable = std::move(canShow);
        m_showInFieldTable = std::move(show);
    }
    // Opens the unit or weapon file at path, asking first about unsaved edits as Open does, with the
    // cursor on the row of its 1-based line (a weapon's heading for its header line); the first row when
    // no row stands there.
    void openAt(const QString& path, int line);
    // The weapon whose heading or row holds the cursor while a weapon file is open; empty otherwise.
    QString currentWeaponName() const;
    // Whether a weapon file is open: the Weapon menu's commands act on it.
    bool hasWeaponFile() const { return m_document.weaponText() != nullptr; }
    // The Weapon menu's commands on the weapon the cursor is in: Duplicate Weapon asks for the copy's name
    // in a small box (duplicateWeaponNamed is what its Return runs), Remove Weapon asks to confirm. Each is
    // one step of the history.
    void duplicateWeapon();
    bool duplicateWeaponNamed(const QString& name) { return m_weaponBlocks.duplicateWeapon(name); }
    void removeWeapon() { m_weaponBlocks.removeWeapon(); }
    // Go to Definition: opens the weapon file that defines the weapon the current unit row names, at that
    // weapon's heading (asking about unsaved edits as Open does); Back returns to the unit at its row.
    bool goToDefinition() { return m_weaponLinks.goToDefinition(); }
    bool goBack() { return m_weaponLinks.back(); }
    bool canGoBack() const { return m_weaponLinks.canGoBack(); }
    // The new name box of Duplicate Weapon, while it is open; nullptr otherwise.
    WeaponNameBox* weaponNameBox() const {
        return m_weaponNameBox != nullptr && m_weaponNameBox->isLoaded() ? m_weaponNameBox.get() : nullptr;
    }

    // The folder of the mod the open unit belongs to (see core::modOfUnit); empty when it belongs to none.
    QString modFolder() const { return m_modFolder; }

    // The unit's file may have changed on disk: read again when nothing is unsaved, else the user is asked.
    // The file watch runs this; it does nothing while the file holds what was read or last written.
    void checkDisk() { m_diskChanges.check(); }
    // The watch on the unit's file, whose reports wait for the settle time.
    DiskWatch& diskWatch() { return m_diskChanges.watch(); }

    bool canUndo() const { return m_history.canUndo(); }
    bool hasProblems() const { return m_problems.problemCount() > 0; }
    bool canRedo() const { return m_history.canRedo(); }
    // The catalog being read on a thread of its own since the program started: load() takes it from there
    // when it is the catalog's file, unchanged, instead of reading the file again.
    void setCatalogPreload(std::shared_ptr<core::CatalogPreload> preload) {
        m_catalogPreload = std::move(preload);
    }
    // Runs whenever the unit changed: replaced, edited, undone or redone, or saved.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    // Called with the file's path after each save of the unit.
    void setOnSaved(std::function<void(const QString&)> onSaved) { m_onSaved = std::move(onSaved); }

    // The parts, for the window's frame and for tests.
    forms::PictureBox& rowsCanvas() { return m_rowsCanvas; }
    const forms::PictureBox& rowsCanvas() const { return m_rowsCanvas; }
    forms::PictureBox& banner() { return m_banner; }
    forms::VScrollBar& scrollBar() { return m_scrollBar; }
    FieldRows& rows() { return m_rows; }
    const FieldRows& rows() const { return m_rows; }
    core::Catalog& catalog() { return m_catalog; }
    const core::Catalog& catalog() const { return m_catalog; }
    // The weapon catalog, for the rows of weapon files.
    const core::Catalog& weaponCatalog() const { return m_weaponCatalog; }
    // The weapon catalog, read now when it was not yet (the mod's weapon list checks keys against it);
    // nullptr when there is none.
    const core::Catalog* readWeaponCatalog();
    const LayoutMetrics& metrics() const { return m_metrics; }
    FieldLayout& layout() { return m_layout; }
    RowNavigator& navigator() { return m_navigator; }
    UnitHistory& history() { return m_history; }
    UnitProblems& problems() { return m_problems; }
    const UnitProblems& problems() const { return m_problems; }
    UnitDocument& document() { return m_document; }
    RowMarks& marks() { return m_marks; }
    const RowMarks& marks() const { return m_marks; }
    forms::ContextMenu& rowMenu() { return m_rowMenu; }
    // The Add Field box, while it is open; nullptr otherwise.
    AddFieldBox* addFieldBox() const {
        return m_addFieldBox != nullptr && m_addFieldBox->isLoaded() ? m_addFieldBox.get() : nullptr;
    }
    const UnitDocument& document() const { return m_document; }
    const FileCommands& fileCommands() const { return m_fileCommands; }
    // The find box, while it is open; nullptr otherwise.
    FindBox* findBox() const {
        return m_findBox != nullptr && m_findBox->isLoaded() ? m_findBox.get() : nullptr;
    }

private:
    void initLayoutMetrics();
    void loadCatalog();
    void wireEditing();
    // A row's value changed, by an edit, a step of the history or Revert: its mark and its check follow.
    void valueChanged(int row);
    void historyChanged();
    void recoverFromOutOfMemory();
    // Goes to the next row whose name holds text (the exact name first when exactFirst); false when none.
    bool findField(const QString& text, SearchDirection direction, bool exactFirst);
    void findAgain(SearchDirection direction);
    void checkUnit(bool freshRows);
    // Checks the open weapon file as a save would write it.
    void checkWeapons(bool freshRows);
    // The weapon files of the open weapon file's mod before it (none for a unit).
    void readWeaponFilesBefore();
    // Row row's value of the open weapon file changed: its weapon is checked again.
    void weaponValueChanged(int row);
    WeaponRowsCheck::Context weaponCheckContext() const;
    void loadWeaponCatalog();
    // The catalog the open file's rows are described by.
    const core::Catalog& rowsCatalog() const;
    // The Add Field box and the field commands take the names of the catalog of the file now open.
    void followFileKind();
    void resyncAfterOutOfMemory();
    void problemCountChanged();
    void goToProblem(SearchDirection direction);
    void createRowMenu();
    // The open unit was shown or saved (Save As may take it into another mod): its mod's weapons, looked
    // up once here, go to its choice boxes and its checks.
    // Looks up the open unit's mod; true when its weapons are not the ones the unit had.
    bool followUnitsMod();
    // The weapon files of the open file's mod changed: they are read again, and the choice boxes and the
    // checks take them.
    void modWeaponsChanged();
    // Gives the problems the rules of the unit's mod (its nirb-check.cfg), as the command-line check reads
    // them.
    void followCheckConfig();
    // Gives the problems what the unit's mod defines beyond its weapons, read when a unit was opened.
    void followModFacts();
    // Reads the unit's file again (or shows it merged) by running load, keeping the focused row and the
    // scroll position where that row still is.
    bool reloadKeepingPlace(const std::function<bool()>& load);
    // Marks the unit changed or unchanged by what a save would write.
    void followSavedState();

    forms::Form& m_window;
    forms::Services& m_services;
    // The controls in the order they take in the tab order: the canvas first.
    forms::PictureBox m_rowsCanvas{m_window, nullptr, true};
    forms::PictureBox m_banner{m_window, &m_rowsCanvas};
    forms::VScrollBar m_scrollBar{m_window, &m_rowsCanvas};
    FieldRows m_rows{m_window, m_rowsCanvas};
    core::Catalog m_catalog;
    core::Catalog m_weaponCatalog;
    std::unique_ptr<core::WeaponCheckCatalog> m_weaponCheckCatalog;
    // The open weapon file's mod's weapon files before it, read with it.
    std::optional<core::ModWeaponCheck> m_weaponFilesBefore;
    // The open weapon file's problems, kept between keystrokes.
    WeaponRowsCheck m_weaponRowsCheck;
    bool m_weaponCatalogTried = false;
    // Whether the Add Field box was made with the weapon catalog's names.
    bool m_addFieldBoxForWeapons = false;
    std::shared_ptr<core::CatalogPreload> m_catalogPreload;
    DataFiles m_dataFiles;
    LayoutMetrics m_metrics;
    FieldLayout m_layout{Canvas{m_window, m_rowsCanvas, m_banner, m_scrollBar}, m_rows, m_catalog, m_metrics};
    RowNavigator m_navigator{m_window, m_rows, m_layout};
    UnitHistory m_history{m_rows, m_navigator};
    RowMarks m_marks{m_window, m_rowsCanvas, m_rows};
    ChangedRows m_changedRows{m_rows, m_marks};
    UnitDocument m_document;
    // The weapons of each mod a unit was opened from, read once per mod.
    ModWeaponsCache m_weaponsCache;
    // The open unit's mod, and its weapons (nullptr for a unit of none), read again when its weapon files
    // change.
    QString m_modFolder;
    std::shared_ptr<const core::ModWeapons> m_modWeapons;
    ModWeaponsWatch m_modWeaponsWatch;
    // What each mod defines in its other folders and its units' names, read again as a unit is opened.
    ModCheckFactsCache m_modCheckFacts;
    bool m_readModFacts = false;
    UnitProblems m_problems{m_rows, m_catalog};
    FieldEditing m_fieldEditing;
    DiskChanges m_diskChanges{m_window, m_document, m_services.messages};
    forms::ContextMenu m_rowMenu{m_window, m_rowsCanvas};
    std::optional<forms::MenuItem> m_revertItem;
    std::optional<forms::MenuItem> m_removeItem;
    std::optional<forms::MenuItem> m_fieldTableItem;
    std::optional<forms::MenuItem> m_definitionItem;
    std::function<bool()> m_canShowInFieldTable;
    std::function<void(const QString&)> m_showInFieldTable;
    std::unique_ptr<AddFieldBox> m_addFieldBox;
    FileCommands m_fileCommands;
    WeaponBlocks m_weaponBlocks{m_window, m_document, m_rows, m_navigator, m_history, m_services.messages};
    std::unique_ptr<WeaponNameBox> m_weaponNameBox;
    WeaponLinks m_weaponLinks{m_window,
                              m_document,
                              m_rows,
                              m_navigator,
                              m_weaponsCache,
                              m_services.messages,
                              [this](const QString& path, int line) { openAt(path, line); }};
    std::unique_ptr<FindBox> m_findBox;
    QString m_lastFind; // the text of the last search, for Find Next and Find Previous
    std::function<void()> m_onChanged;
    std::function<void(const QString&)> m_onSaved;
    // The clean-up after a command that ran out of memory, ready before memory runs out, and the rows whose
    // values changed last, which it checks again.
    QueuedRecovery m_recovery{[this] { resyncAfterOutOfMemory(); }};
    std::array<int, 8> m_recentRows{};
    std::size_t m_recentRowCount = 0;
    // A check of the whole unit was begun (or a new unit shown) and has not ended.
    bool m_wholeCheckOwed = false;
};

} // namespace nirb::editor
