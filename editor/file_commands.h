#pragma once

#include "core/catalog.h"
#include "editor/unit_document.h"
#include "forms/form.h"
#include "forms/services.h"

#include <functional>

namespace nirb::editor {

// The File menu's commands and F1 field help. Commands that would replace a unit the user has edited
// first ask whether to save it.
class FileCommands {
public:
    inline static const QString kFilter = QStringLiteral("fbi Files (*.fbi)|*.fbi");
    static constexpr int kOpenFlags = forms::CommonDialog::FileMustExist | forms::CommonDialog::HideReadOnly;
    static constexpr int kSaveAsFlags =
        forms::CommonDialog::OverwritePrompt | forms::CommonDialog::HideReadOnly;

    FileCommands(forms::Form& window, UnitDocument& document, const core::Catalog& catalog,
                 forms::Services& services, std::function<void()> closeAllAndEnd);
    Q_DISABLE_COPY_MOVE(FileCommands)

    forms::CommonDialog dlgCommonDialog;

    void mnuNewAdvanced_Click();
    void mnuNewLand_Click() { newFromTemplate(QStringLiteral("land unit.cfg")); }
    void mnuNewSea_Click() { newFromTemplate(QStringLiteral("sea unit.cfg")); }
    void mnuNewAir_Click() { newFromTemplate(QStringLiteral("air unit.cfg")); }
    void mnuFileOpen_Click();
    void mnuFileSave_Click() { m_document.SaveUnitFile(); }
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void Form_KeyDown(int keyCode, int shift);
    // Opens a unit file named from outside the File menu (the command line, a file dropped on the window),
    // after the question about unsaved edits.
    void openFile(const QString& path);

    // Asks about unsaved edits: true when the command may go on (saved, or the user said No).
    bool confirmDiscardChanges();

private:
    void newFromTemplate(const QString& templateName);

    forms::Form& m_window;
    UnitDocument& m_document;
    const core::Catalog& m_catalog;
    forms::Services& m_services;
    std::function<void()> m_closeAllAndEnd;
};

} // namespace nirb::editor
