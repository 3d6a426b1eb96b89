#pragma once

#include "forms/button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/line.h"
#include "forms/picture_box.h"
#include "forms/services.h"

#include <memory>

namespace nirb::shell {

// The About box: brand, icon, version, thanks and the two links.
class AboutBox : public forms::Form {
    Q_OBJECT
public:
    // Where the links lead; the text shown is the address opened.
    inline static const QString kWebAddress = QStringLiteral("https://github.com/nirb-editor/nirb");
    inline static const QString kMailAddress = QStringLiteral("nirb-editor@users.noreply.github.com");

    AboutBox(forms::Form& mainWindow, forms::Services& services);

    void accept();
    void openWebPage();
    void writeMail();

    forms::PictureBox m_icon{*this, nullptr};
    forms::Label m_titleLabel{*this, nullptr, QStringLiteral("DRUVE Utilities")};
    forms::Label m_webLinkLabel{*this, nullptr, kWebAddress};
    forms::Label m_mailLinkLabel{*this, nullptr, kMailAddress};
    std::vector<std::unique_ptr<forms::Label>> m_thanksLabels;
    // The two lines of the etched rule between the thanks and the tip.
    forms::Line m_highlightLine{*this, nullptr, 240, 2400, 5450, 2400, Qt::white, 2};
    forms::Line m_shadowLine{*this, nullptr, 225, 2400, 5450, 2400, QColor(128, 128, 128), 1};
    forms::Label m_tipLabel{*this, nullptr, QStringLiteral("Press F1 for extended help on any field.")};
    forms::Label m_versionLabel{*this, nullptr, QStringLiteral("Version")};
    forms::Label m_descriptionLabel{*this, nullptr, QStringLiteral("NIRB (Unit Field Editor)")};
    forms::Button m_okButton{*this, nullptr, QStringLiteral("OK")};

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    forms::Form& m_mainWindow;
    forms::Services& m_services;
};

} // namespace nirb::shell
