#include "editor/find_box.h"

namespace nirb::editor {

FindBox::FindBox(forms::Form& editorWindow) : PromptBox(editorWindow, QStringLiteral("Find"), 930) {
    m_noMatchLabel.move(120, 555);
    m_noMatchLabel.setVisible(false);
    // Typing again after a miss starts a new search: the message no longer applies.
    nameBox().setOnEdited([this](const QString&, forms::EditKind) { m_noMatchLabel.setVisible(false); });
}

void FindBox::open(const QString& text) {
    nameBox().setText(text);
    m_noMatchLabel.setVisible(false);
    showOverEditor();
    nameBox().selectAll();
}

void FindBox::onKeyDown(int keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == kKeyEscape) {
        unload();
    } else if (keyCode == kKeyReturn) {
        const bool found = m_onFind && m_onFind(nameBox().text());
        m_noMatchLabel.setVisible(!found);
    }
}

} // namespace nirb::editor
