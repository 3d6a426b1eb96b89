#pragma once

#include "core/catalog.h"
#include "editor/data_files.h"
#include "editor/field_layout.h"
#include "editor/field_rows.h"
#include "editor/file_commands.h"
#include "editor/layout_metrics.h"
#include "editor/unit_document.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/services.h"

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
    editor::UnitDocument document;
    editor::FileCommands commands;

    void InitLayoutMetrics();
    void LoadCatalog();
    void mnuHelpAbout_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int keyCode, int shift) override;

private:
    void createMenus();

    forms::Services& m_services;
};

} // namespace nirb::shell
