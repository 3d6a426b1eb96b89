#pragma once

#include "editor/unit_document.h"
#include "forms/form.h"
#include "forms/services.h"

namespace nirb::editor {

// The File menu's commands on the unit. Commands that would replace a unit the user has edited first ask
// whether to save it.
class FileCommands {
public:
    inline static const QString kFilter = QStringLiteral("fbi Files (*.fbi)|*.fbi");
    // Open takes weapon files too; the file dialog matches the extensions in any letter case.
    inline static const QString kOpenFilter =
        QStringLiteral("Unit and weapon files (*.fbi *.tdf)|*.fbi;*.tdf");
    inline static const QString kWeaponFilter = QStringLiteral("Weapon files (*.tdf)|*.tdf");
    static constexpr int kOpenFlags = forms::CommonDialog::FileMustExist | forms::CommonDialog::HideReadOnly;
    static constexpr int kSaveAsFlags =
        forms::CommonDialog::OverwritePrompt | forms::CommonDialog::HideReadOnly;

    FileCommands(forms::Form& window, UnitDocument& document, forms::Services& services);
    Q_DISABLE_COPY_MOVE(FileCommands)

    void newAdvanced();
    void newLand() { newFromTemplate(QStringLiteral("land unit.cfg")); }
    void newSea() { newFromTemplate(QStringLiteral("sea unit.cfg")); }
    void newAir() { newFromTemplate(QStringLiteral("air unit.cfg")); }
    // Asks for a unit file to open and opens it.
    void open();
    // Opens a unit file named from outside the File menu (the command line, a file dropped on the window),
    // after the question about unsaved edits.
    void openFile(const QString& path);
    void save() { m_document.saveUnitFile(); }
    void saveAs();

    // Asks about unsaved edits: true when the command may go on (saved, or the user said No).
    bool confirmDiscardChanges();

    // The file dialog as the last command set it up.
    const forms::CommonDialog& fileDialog() const { return m_fileDialog; }

private:
    void newFromTemplate(const QString& templateName);

    forms::Form& m_window;
    UnitDocument& m_document;
    forms::Services& m_services;
    forms::CommonDialog m_fileDialog;
};

} // namespace nirb::editor
