#pragma once

#include "editor/unit_editor.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/services.h"
#include "mod/mod_session.h"
#include "shell/weapon_menu.h"

#include <optional>

namespace nirb::shell {

// The main window: the frame (placement, icon, menus, resizing, shutdown) around the unit editor, which
// each command goes on to.
class MainWindow : public forms::Form {
    Q_OBJECT
public:
    // installedDataFolders: where the catalog and templates are looked for when the working directory
    // does not hold them.
    explicit MainWindow(forms::Services& services, const QStringList& installedDataFolders = {});

    editor::UnitEditor& editor() { return m_editor; }
    const editor::UnitEditor& editor() const { return m_editor; }
    mod::ModSession& mod() { return m_mod; }
    // Whether the edits of the unit and of the field table may go, after asking.
    bool confirmDiscardChanges();

    void showAbout();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void onResize() override;
    void onUnload(bool& cancel) override;
    void onKeyDown(int keyCode, int shift) override;

private:
    void createMenus();
    void createEditMenu();
    void updateEditCommands();
    void exitProgram();

    forms::Services& m_services;
    editor::UnitEditor m_editor;
    mod::ModSession m_mod{*this, m_editor, m_services};
    std::optional<forms::MenuItem> m_undoItem;
    std::optional<forms::MenuItem> m_redoItem;
    std::optional<forms::MenuItem> m_nextProblemItem;
    std::optional<forms::MenuItem> m_previousProblemItem;
    std::optional<WeaponMenu> m_weaponMenu;
};

} // namespace nirb::shell
