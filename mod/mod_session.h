#pragma once

#include "forms/form.h"
#include "forms/services.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace nirb::editor {
class UnitEditor;
}

namespace nirb::mod {

class CompareWindow;
class FindInMod;
class FieldTable;
class ModPanel;
class WeaponLinks;
using editor::UnitEditor;

// The open mod around the unit editor: the panel listing its units beside the rows (made and shown only once
// a folder is opened, so that the window is otherwise as it always was), opening a unit from it, the field
// table of every unit, and the folder kept for the next start.
class ModSession : public QObject {
    Q_OBJECT
public:
    ModSession(forms::Form& window, UnitEditor& editor, forms::Services& services);
    ~ModSession() override;
    Q_DISABLE_COPY_MOVE(ModSession)

    // File > Open Folder...: asks for a folder and opens it.
    void chooseFolder();
    // Opens the mod at folder: its units in the panel, the field table (when open) over them. A folder that
    // does not exist is said so, and the mod open before stays.
    void openFolder(const QString& folder);
    // Opens the folder of the last run, when there was one and it is still there.
    void reopenLastFolder();
    // View > Field Table: the table of the open mod (a message when no mod is open), with the field's column
    // when fieldName is given.
    void showFieldTable(const QString& fieldName = QString());
    // View > Chart: the field table with its chart beside it.
    void showChart();
    // Whether the open unit's fields can be shown in the field table: it lives in the open mod's folder, or
    // else it belongs to a mod of its own (see UnitEditor::modFolder), which would be opened.
    bool canShowOpenUnitInTable() const;
    // Show in Field Table on a row: the table of the open unit's mod with the field's column, the unit's
    // own mod opened first when the folder open is not one the unit lives in. Nothing happens when the
    // user keeps the table's unsaved edits of another mod.
    void showOpenUnitField(const QString& fieldName);
    // The panel follows the unit shown in the editor.
    void unitShown(const QString& path);
    // Compare Units (Ctrl+D, or the panel's right-click): the units selected in the panel side by side.
    void compareSelectedUnits();
    // The units at paths side by side, in a window whose edits are the field table's; a message says why
    // not (fewer than two units, more than eight, no mod open).
    void compareUnits(const QStringList& paths);
    // Edit > Find in Mod (Ctrl+Shift+F): the search across the open mod's unit and weapon files.
    void showFindInMod();
    // Whether the table's unsaved edits may go (after a Yes/No/Cancel question that can save them).
    bool confirmDiscardTableChanges();

    // The field table of the open mod, made (not shown) when there is none yet.
    FieldTable* ensureFieldTable();
    // File > Save All: writes the field table's unsaved changes, a weapon's rename among them.
    void saveAll();
    // Find Uses and Rename Weapon of the open mod's weapons.
    WeaponLinks& weaponLinks() const { return *m_weaponLinks; }

    // Each nullptr until it is first needed.
    ModPanel* panel() const;
    FieldTable* fieldTable() const;
    CompareWindow* compareWindow() const;
    FindInMod* findInMod() const;
    QString folder() const;

private:
    void createPanel();
    // The window grows by extra pixels where the screen has room, so that the rows keep their width.
    void widenWindow(int extra);
    void unitsWritten(const QStringList& paths);
    // The unit editor saved the unit at path: its row in the panel and the table follows the file.
    void unitSaved(const QString& path);
    // Whether the file at path lies below the open mod's folder.
    bool isInOpenFolder(const QString& path) const;
    // Opens the file at path with the row or weapon of line (counted from 1) in view.
    void openAt(const QString& path, int line);
    // A place Find in Mod listed, asked to be opened.
    void openFoundPlace(const QString& path, int line);

    forms::Form& m_window;
    UnitEditor& m_editor;
    forms::Services& m_services;
    QPointer<ModPanel> m_panel;
    QPointer<FieldTable> m_table;
    WeaponLinks* m_weaponLinks = nullptr;
    QPointer<CompareWindow> m_compare;
    QPointer<FindInMod> m_find;
    QString m_shownUnit;
    // The panel has been widened to show its columns, once, on the first mod read.
    bool m_panelFitted = false;
};

} // namespace nirb::mod
