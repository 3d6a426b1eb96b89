#pragma once

#include "forms/button.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/picture_box.h"
#include "forms/services.h"
#include "shell/pictures.h"
#include "shell/startup.h"

#include <memory>

namespace nirb::shell {

// The window shown at start: brand, logo, title, version and OK, which opens the main window.
class SplashWindow : public forms::Form {
    Q_OBJECT
public:
    explicit SplashWindow(forms::Services& services, StartOptions options = {});

    // OK: the main window opens (with the unit named at start) and the splash window goes.
    void openMainWindow();

    forms::Frame fraMainFrame{*this, nullptr};
    forms::Label lblProductName{*this, &fraMainFrame, QStringLiteral("DRUVE Utilities"), arial(18, true)};
    forms::PictureBox picLogo{*this, &fraMainFrame};
    forms::Label lblDesc{*this, &fraMainFrame, QStringLiteral("NIRB (Unit Field Editor)"), arial(9.75, true)};
    forms::Label lblVersion{*this, &fraMainFrame, QStringLiteral("Version"), arial(12, true)};
    forms::Button cmdAccept{*this, &fraMainFrame, QStringLiteral("OK")};

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
    void showEvent(QShowEvent* event) override;

private:
    forms::Services& m_services;
    StartOptions m_options;
};

} // namespace nirb::shell
