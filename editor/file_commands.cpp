#include "editor/file_commands.h"

#include "editor/field_rows.h"
#include "editor/program_texts.h"
#include "forms/combo_box.h"
#include "forms/text_box.h"

#include <QFileInfo>

namespace nirb::editor {

FileCommands::FileCommands(forms::Form& window, UnitDocument& document, const core::Catalog& catalog,
                           forms::Services& services, std::function<void()> closeAllAndEnd)
    : dlgCommonDialog(services.filePicker), m_window(window), m_document(document), m_catalog(catalog),
      m_services(services), m_closeAllAndEnd(std::move(closeAllAndEnd)) {}

bool FileCommands::confirmDiscardChanges() {
    if (!m_document.isChanged())
        return true;
    const forms::Answer answer = m_services.messages.askYesNoCancel(
        &m_window, QStringLiteral("Save changes to ") + m_document.saveFileName() + QStringLiteral("?"),
        kAppTitle);
    switch (answer) {
    case forms::Answer::Yes:
        return m_document.SaveUnitFile();
    case forms::Answer::No:
        return true;
    case forms::Answer::Cancel:
        break;
    }
    return false;
}

void FileCommands::mnuNewAdvanced_Click() {
    if (confirmDiscardChanges())
        m_document.newAdvanced();
}

void FileCommands::newFromTemplate(const QString& templateName) {
    if (confirmDiscardChanges())
        m_document.newFromTemplate(templateName);
}

void FileCommands::mnuFileOpen_Click() {
    if (!confirmDiscardChanges())
        return;
    dlgCommonDialog.filter = kFilter;
    dlgCommonDialog.flags = kOpenFlags;
    dlgCommonDialog.showOpen(&m_window);
    if (dlgCommonDialog.fileName().isEmpty())
        return;
    m_document.LoadUnitFile(dlgCommonDialog.fileName(), dlgCommonDialog.fileTitle());
}

void FileCommands::openFile(const QString& path) {
    if (!confirmDiscardChanges())
        return;
    const QFileInfo file(path);
    m_document.LoadUnitFile(file.absoluteFilePath(), file.fileName());
}

void FileCommands::mnuFileSaveAs_Click() {
    // Like Save, there is nothing to write before a unit is read or made.
    if (!m_document.hasUnit())
        return;
    dlgCommonDialog.filter = kFilter;
    dlgCommonDialog.flags = kSaveAsFlags;
    dlgCommonDialog.showSave(&m_window);
    if (dlgCommonDialog.fileName().isEmpty())
        return;
    m_document.saveAs(dlgCommonDialog.fileName());
}

void FileCommands::mnuFileExit_Click() {
    if (confirmDiscardChanges())
        m_closeAllAndEnd();
}

void FileCommands::Form_KeyDown(int keyCode, int shift) {
    Q_UNUSED(shift); // F1 with Shift, Ctrl or Alt is F1 all the same
    if (keyCode != forms::KeyF1 || !m_catalog.CatalogLoaded)
        return;
    const forms::Control* focused = m_window.activeControl();
    if (dynamic_cast<const forms::TextBox*>(focused) == nullptr &&
        dynamic_cast<const forms::ComboBox*>(focused) == nullptr)
        return;
    const QString element = tagElement(focused->tag(), 1);
    if (element.isEmpty())
        return;
    bool isNumber = false;
    const long long index = element.toLongLong(&isNumber);
    if (!isNumber || index < 0 || std::size_t(index) >= m_catalog.FieldHelp.size())
        return;
    const QString help = toQString(m_catalog.FieldHelp[std::size_t(index)]);
    if (!help.isEmpty())
        m_services.messages.show(&m_window, help, kAppTitle);
}

} // namespace nirb::editor
