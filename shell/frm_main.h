#pragma once

#include "core/catalog.h"
#include "editor/data_files.h"
#include "editor/field_layout.h"
#include "editor/field_rows.h"
#include "editor/field_search.h"
#include "editor/file_commands.h"
#include "editor/layout_metrics.h"
#include "editor/row_navigator.h"
#include "editor/unit_document.h"
#include "editor/unit_history.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/picture_box.h"
#include "forms/services.h"
#include "forms/vertical_scroll_bar.h"
#include "shell/frm_find.h"

#include <memory>
#include <optional>

namespace nirb::shell {

// The main window: the frame (placement, icon, banner, menus, resizing, shutdown) around the unit editor.
class frmMain : public forms::Form {
    Q_OBJECT
public:
    // installedDataFolders: where the catalog and templates are looked for when the working directory
    // does not hold them.
    explicit frmMain(forms::Services& services, const QStringList& installedDataFolders = {});
    ~frmMain() override;

    // The controls in the order they take in the tab order: the canvas first.
    forms::PictureBox pic1{*this, nullptr, true};
    forms::PictureBox picNIRB{*this, &pic1};
    forms::VScrollBar vsb1{*this, &pic1};
    editor::FieldRows rows{*this, pic1};

    core::Catalog catalog;
    editor::DataFiles dataFiles;
    editor::LayoutMetrics metrics;
    editor::FieldLayout layout{editor::Canvas{*this, pic1, picNIRB, vsb1}, rows, catalog, metrics};
    editor::RowNavigator navigator{*this, rows, layout};
    editor::UnitHistory history{rows, navigator};
    editor::UnitDocument document;
    editor::FileCommands commands;

    void InitLayoutMetrics();
    void LoadCatalog();
    void mnuHelpAbout_Click();
    void mnuEditUndo_Click() { history.undo(); }
    void mnuEditRedo_Click() { history.redo(); }
    void mnuEditFind_Click();
    void mnuEditFindNext_Click() { findAgain(editor::SearchDirection::Forward); }
    void mnuEditFindPrevious_Click() { findAgain(editor::SearchDirection::Backward); }
    // The find box, while it is open; nullptr otherwise.
    frmFind* findBox() const { return m_find != nullptr && m_find->isLoaded() ? m_find.get() : nullptr; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int keyCode, int shift) override;

private:
    void createMenus();
    void createEditMenu();
    void wireEditing();
    void updateEditCommands();
    // Goes to the next row whose name holds text (the exact name first when exactFirst); false when none.
    bool findField(const QString& text, editor::SearchDirection direction, bool exactFirst);
    void findAgain(editor::SearchDirection direction);

    forms::Services& m_services;
    std::optional<forms::MenuItem> m_undoItem;
    std::optional<forms::MenuItem> m_redoItem;
    std::unique_ptr<frmFind> m_find;
    QString m_lastFind; // the text of the last search, for Find Next and Find Previous
};

} // namespace nirb::shell
