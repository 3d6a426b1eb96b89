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

    forms::Frame m_frame{*this, nullptr};
    forms::Label m_productNameLabel{*this, &m_frame, QStringLiteral("DRUVE Utilities"), arial(18, true)};
    forms::PictureBox m_logo{*this, &m_frame};
    forms::Label m_descriptionLabel{*this, &m_frame, QStringLiteral("NIRB (Unit Field Editor)"),
                                    arial(9.75, true)};
    forms::Label m_versionLabel{*this, &m_frame, QStringLiteral("Version"), arial(12, true)};
    forms::Button m_okButton{*this, &m_frame, QStringLiteral("OK")};

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
    void showEvent(QShowEvent* event) override;

private:
    forms::Services& m_services;
    StartOptions m_options;
};

} // namespace nirb::shell
