#include "editor/file_commands.h"

#include "editor/program_texts.h"

#include <QFileInfo>

namespace nirb::editor {

FileCommands::FileCommands(forms::Form& window, UnitDocument& document, forms::Services& services)
    : m_window(window), m_document(document), m_services(services), m_fileDialog(services.filePicker) {}

bool FileCommands::confirmDiscardChanges() {
    if (!m_document.isChanged())
        return true;
    const forms::Answer answer = m_services.messages.askYesNoCancel(
        &m_window, QStringLiteral("Save changes to ") + m_document.saveFileName() + QStringLiteral("?"),
        kAppTitle);
    switch (answer) {
    case forms::Answer::Yes:
        return m_document.saveUnitFile();
    case forms::Answer::No:
        return true;
    case forms::Answer::Cancel:
        break;
    }
    return false;
}

void FileCommands::newAdvanced() {
    if (confirmDiscardChanges())
        m_document.newAdvanced();
}

void FileCommands::newFromTemplate(const QString& templateName) {
    if (confirmDiscardChanges())
        m_document.newFromTemplate(templateName);
}

void FileCommands::open() {
    if (!confirmDiscardChanges())
        return;
    m_fileDialog.filter = kOpenFilter;
    m_fileDialog.flags = kOpenFlags;
    m_fileDialog.showOpen(&m_window);
    if (m_fileDialog.fileName().isEmpty())
        return;
    m_document.loadUnitFile(m_fileDialog.fileName(), m_fileDialog.fileTitle());
}

void FileCommands::openFile(const QString& path) {
    if (!confirmDiscardChanges())
        return;
    const QFileInfo file(path);
    m_document.loadUnitFile(file.absoluteFilePath(), file.fileName());
}

void FileCommands::saveAs() {
    // Like Save, there is nothing to write before a unit is read or made.
    if (!m_document.hasUnit())
        return;
    m_fileDialog.filter = m_document.weaponText() != nullptr ? kWeaponFilter : kFilter;
    m_fileDialog.flags = kSaveAsFlags;
    // The box proposes the unit's own file, where Save would write it: not the last file opened, which
    // Return and Yes would replace with this unit.
    m_fileDialog.setStartFile(QFileInfo(m_document.location().saveName()).absoluteFilePath());
    m_fileDialog.showSave(&m_window);
    if (m_fileDialog.fileName().isEmpty())
        return;
    m_document.saveAs(m_fileDialog.fileName());
}

} // namespace nirb::editor
