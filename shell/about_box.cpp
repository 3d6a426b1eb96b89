/*
 * Lays out the About dialog. The constructor puts every control at fixed coordinates, adds a
 * heading and six thanks labels in two columns, and connects the two link labels, the OK button
 * and three key shortcuts. The window icon, the picture and the version text are set later, in
 * onLoad. Every way of closing (OK, Enter, Esc or the window's own close request) ends in unload.
 * Each link passes its label's caption, with the main window and services held by reference, to
 * the shell helpers that open it.
 */
#include "shell/about_box.h"

#include "shell/pictures.h"
#include "shell/startup.h"
#include "shell/version.h"

#include <QShortcut>

namespace nirb::shell {

namespace {

// What the program is built on, thanked in two columns of three.
const char* const kThanks[] = {"The Qt Project", "CMake", "GoogleTest", "Debian", "GCC", "Ninja"};

} // namespace

AboutBox::AboutBox(forms::Form& mainWindow, forms::Services& services)
    : forms::Form(nullptr,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow), m_services(services) {
    setCaption(QStringLiteral("About NIRB"));
    setInnerSize(5655, 3465);
    // The size just set is fixed, so the dialog cannot be resized.
    setFixedSize(size());

    m_icon.move(120, 240, 540, 540);
    m_icon.setBackground(QColor(192, 192, 192));
    m_titleLabel.setFont(arial(12, true));
    m_titleLabel.move(2160, 120);
    // Both link labels share one font and blue text; only their positions and click actions
    // differ.
    for (forms::Label* link : {&m_webLinkLabel, &m_mailLinkLabel}) {
        link->setFont(arial(9.75, false));
        link->setColour(QColor(0, 0, 255));
    }
    m_webLinkLabel.move(2047, 600);
    m_mailLinkLabel.move(1965, 1080);
    m_webLinkLabel.setOnClick([this] { openWebPage(); });
    m_mailLinkLabel.setOnClick([this] { writeMail(); });

    // The heading goes first in m_thanksLabels, so the names follow it at indexes 1 to 6. The
    // vector owns every label.
    auto heading = std::make_unique<forms::Label>(*this, nullptr, QStringLiteral("Thanks to"));
    heading->setFont(arial(9.75, true));
    heading->move(240, 1800);
    m_thanksLabels.push_back(std::move(heading));
    // The bound of 6 is the number of entries in kThanks.
    for (int i = 0; i < 6; ++i) {
        auto name = std::make_unique<forms::Label>(*this, nullptr, QString::fromLatin1(kThanks[i]));
        name->setFont(arial(9, false));
        // Entries 0 to 2 go in the left column at x 2160 and entries 3 to 5 in the right column at
        // x 3600. i % 3 picks the row, so i = 4 sits at y 1560 + 240 = 1800.
        name->move(i < 3 ? 2160 : 3600, 1560 + 240 * (i % 3));
        m_thanksLabels.push_back(std::move(name));
    }

    m_tipLabel.move(240, 2640);
    m_versionLabel.move(240, 2880);
    m_descriptionLabel.move(240, 3120);
    m_okButton.move(4245, 2880, 1260, 345);
    m_okButton.setDefault(true);
    m_okButton.setOnClick([this] { accept(); });
    // OK is the default and the cancel button: Enter and Esc press it.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        // Parented to the dialog, which owns and deletes each shortcut.
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] { m_okButton.click(); });
    }
}

void AboutBox::onLoad() {
    setWindowIcon(programIcon());
    m_icon.setPicture(iconPicture());
    m_versionLabel.setCaption(versionTextWithComments());
}

// Any close request unloads the form. cancel is never set, so closing cannot be refused here.
void AboutBox::onQueryUnload(bool& cancel, forms::UnloadMode mode) {
    Q_UNUSED(cancel);
    Q_UNUSED(mode);
    unload();
}

void AboutBox::accept() {
    unload();
}

void AboutBox::openWebPage() {
    openInBrowser(m_mainWindow, m_webLinkLabel.caption(), m_services);
}

void AboutBox::writeMail() {
    // The caption is the bare address, so the mailto: scheme is put in front of it here.
    openInMailClient(m_mainWindow, QStringLiteral("mailto:") + m_mailLinkLabel.caption(), m_services);
}

} // namespace nirb::shell
