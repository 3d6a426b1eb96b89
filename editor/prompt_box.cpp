#include "editor/prompt_box.h"

namespace nirb::editor {

PromptBox::PromptBox(forms::Form& editorWindow, const QString& caption, float height, const QString& prompt)
    : forms::Form(&editorWindow, Qt::Tool), m_editorWindow(editorWindow),
      m_promptLabel(*this, nullptr, prompt) {
    setCaption(caption);
    setKeyPreview(true);
    setInnerSize(4200, height);
    setFixedSize(size());
    m_promptLabel.move(120, 165);
    m_nameBox.move(1200, 120, 2880, 285);
}

void PromptBox::showOverEditor() {
    if (!isLoaded()) {
        const float left = m_editorWindow.windowLeft() + m_editorWindow.windowWidth() - windowWidth() - 300;
        setWindowBounds(left, m_editorWindow.windowTop() + 900, windowWidth(), windowHeight());
    }
    showForm();
    raise();
    activateWindow();
    m_nameBox.setFocus();
}

} // namespace nirb::editor
