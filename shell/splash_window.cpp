#include "shell/splash_window.h"

#include "shell/main_window.h"
#include "shell/pictures.h"
#include "shell/version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace nirb::shell {

SplashWindow::SplashWindow(forms::Services& services, StartOptions options)
    : forms::Form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint), m_services(services),
      m_options(std::move(options)) {
    setInnerSize(6255, 4455);
    setFixedSize(size());
    m_frame.move(45, -15, 6060, 4350);
    m_productNameLabel.move(1680, 240);
    m_logo.move(2040, 1080, 2175, 2550);
    m_descriptionLabel.move(1800, 2880);
    m_versionLabel.setAlignRight(true);
    m_versionLabel.move(2040, 3240);
    m_okButton.move(2520, 3720, 975, 495);
    m_okButton.setDefault(true);
    m_okButton.setOnClick([this] { openMainWindow(); });
}

void SplashWindow::onLoad() {
    const float areaWidth = innerWidth();
    setWindowIcon(programIcon());
    m_logo.setPicture(bannerPicture());
    m_logo.move((areaWidth - m_logo.width()) / 2, 1000);
    m_versionLabel.setCaption(versionText());
    m_descriptionLabel.move((areaWidth - m_descriptionLabel.width()) / 2,
                            m_logo.top() + m_logo.height() + 200);
    m_versionLabel.move((areaWidth - m_versionLabel.width()) / 2,
                        m_descriptionLabel.top() + m_descriptionLabel.height() + 100);
    m_okButton.move((areaWidth - m_okButton.width()) / 2,
                    m_versionLabel.top() + m_versionLabel.height() + 100);
}

void SplashWindow::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    // Closed before OK opened the main window (by the window manager: the splash offers no way to close
    // it), it was the program's only window; nothing else would ever end the program.
    if (forms::Form::loadedForms().size() == 1)
        QCoreApplication::quit();
}

void SplashWindow::showEvent(QShowEvent* event) {
    forms::Form::showEvent(event);
    centreOnScreen();
}

void SplashWindow::openMainWindow() {
    auto* main = new MainWindow(m_services, m_options.dataFolders);
    main->editor().setCatalogPreload(std::exchange(m_options.catalogPreload, nullptr));
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->showForm();
    unload();
    if (m_options.fileToOpen.isEmpty())
        return;
    // A folder is a mod: its units are listed beside the rows.
    if (QFileInfo(m_options.fileToOpen).isDir())
        main->runCommand([&] { main->mod().openFolder(m_options.fileToOpen); });
    else
        main->runCommand([&] { main->editor().openFile(m_options.fileToOpen); });
}

} // namespace nirb::shell
