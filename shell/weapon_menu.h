#pragma once

#include "editor/unit_editor.h"
#include "forms/form.h"
#include "forms/menu.h"

#include <functional>
#include <optional>

namespace nirb::shell {

// The main window's Weapon menu: Duplicate Weapon... and Remove Weapon on the open weapon file, Go to
// Definition (F12) from a unit's weapon row and Back (Alt+Left) to the unit; Find Uses (Shift+F12) and Rename
// Weapon... (F2) across the open mod, which the mod carries out.
class WeaponMenu {
public:
    WeaponMenu(forms::Form& window, editor::UnitEditor& editor, std::function<void()> findUses,
               std::function<void()> rename);
    Q_DISABLE_COPY_MOVE(WeaponMenu)

    // Greys out what the open file does not offer.
    void update();

private:
    editor::UnitEditor& m_editor;
    std::optional<forms::MenuItem> m_duplicateItem;
    std::optional<forms::MenuItem> m_removeItem;
    std::optional<forms::MenuItem> m_backItem;
};

} // namespace nirb::shell
