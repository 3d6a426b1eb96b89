#include "editor/add_field_box.h"

namespace nirb::editor {

AddFieldBox::AddFieldBox(forms::Form& editorWindow)
    : PromptBox(editorWindow, QStringLiteral("Add Field"), 530) {}

AddFieldBox::~AddFieldBox() = default;

void AddFieldBox::setCatalogNames(const QStringList& names, const QStringList& toolTips) {
    m_completion.reset();
    m_completion = std::make_unique<forms::TextCompletion>(nameBox(), names, toolTips);
    m_completion->setOnReturn([this] { runCommand([this] { accept(); }); });
}

void AddFieldBox::open() {
    nameBox().setText(QString());
    showOverEditor();
}

void AddFieldBox::onKeyDown(int keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == kKeyEscape) {
        // Escape in the open list only closes the list.
        if (m_completion == nullptr || !m_completion->isOpen())
            unload();
    } else if (keyCode == kKeyReturn) {
        accept();
    }
}

void AddFieldBox::accept() {
    // The list's own Return and the window's may both report one key press.
    if (!isLoaded())
        return;
    QString name = m_completion != nullptr ? m_completion->highlighted() : QString();
    if (name.isEmpty())
        name = nameBox().text();
    if (m_completion != nullptr)
        m_completion->close();
    if (m_onAdd && m_onAdd(name)) {
        unload();
        editorWindow().activateWindow();
    }
}

} // namespace nirb::editor
