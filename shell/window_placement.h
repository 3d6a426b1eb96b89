#pragma once

#include "forms/services.h"

namespace nirb::forms {
class Form;
}

namespace nirb::shell {

// The main window's outer bounds in screen twips, kept in the settings store between runs.
struct Placement {
    float left = 1000;
    float top = 1000;
    float width = 6500;
    float height = 6500;
    // The bounds above are then those the window takes when it is restored from maximised.
    bool maximised = false;
};

// The stored placement; a key that is absent, does not read as a number, or gives a size too small to use
// or beyond any screen takes its default.
Placement readPlacement(forms::SettingsStore& settings);
// Stores the window's bounds unless it is minimised. A maximised window stores its normal bounds and that
// it was maximised, so that it comes back maximised and restores to the size the user gave it.
void storePlacement(forms::SettingsStore& settings, const forms::Form& window);
// The placement moved just enough that the window's title bar is on a screen, when it is off every screen.
Placement keepTitleBarOnScreen(const Placement& placement);
// The placement made no wider and no taller than the available area of the screen it opens on, and moved
// onto that area where it had to shrink, so that its title bar and close box can be reached. A size stored
// at another scale or on a larger screen opens fitted.
Placement fitIntoScreen(const Placement& placement);

} // namespace nirb::shell
