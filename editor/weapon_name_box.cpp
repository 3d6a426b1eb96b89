#include "editor/weapon_name_box.h"

namespace nirb::editor {

WeaponNameBox::WeaponNameBox(forms::Form& editorWindow, const QString& caption)
    : PromptBox(editorWindow, caption, 530, QStringLiteral("New name:")) {}

void WeaponNameBox::open(const QString& name) {
    nameBox().setText(name);
    showOverEditor();
    nameBox().selectAll();
}

void WeaponNameBox::onKeyDown(int keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == kKeyEscape) {
        unload();
    } else if (keyCode == kKeyReturn && isLoaded()) {
        if (m_onAccept && m_onAccept(nameBox().text())) {
            unload();
            editorWindow().activateWindow();
        }
    }
}

} // namespace nirb::editor
