#pragma once

#include "editor/prompt_box.h"

#include <functional>

namespace nirb::editor {

// The small box over the editor's window that asks for a weapon's new name (Duplicate Weapon). Return
// takes the name, Escape closes the box.
class WeaponNameBox : public PromptBox {
    Q_OBJECT
public:
    WeaponNameBox(forms::Form& editorWindow, const QString& caption);

    // Shows the box with name in it, selected, and the focus there.
    void open(const QString& name);
    // What Return runs with the name; true when the box may close (a name refused keeps it open).
    void setOnAccept(std::function<bool(const QString&)> onAccept) { m_onAccept = std::move(onAccept); }
    using PromptBox::nameBox;

protected:
    void onKeyDown(int keyCode, int shift) override;

private:
    std::function<bool(const QString&)> m_onAccept;
};

} // namespace nirb::editor
