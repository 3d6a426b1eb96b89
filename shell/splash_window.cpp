#include "shell/splash_window.h"

#include "shell/main_window.h"
#include "shell/pictures.h"
#include "shell/version.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace nirb::shell {

SplashWindow::SplashWindow(forms::Services& services, StartOptions options)
    : forms::Form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint), m_services(services),
      m_options(std::move(options)) {
    setInnerSize(6255, 4455);
    setFixedSize(size());
    fraMainFrame.move(45, -15, 6060, 4350);
    lblProductName.move(1680, 240);
    picLogo.move(2040, 1080, 2175, 2550);
    lblDesc.move(1800, 2880);
    lblVersion.setAlignRight(true);
    lblVersion.move(2040, 3240);
    cmdAccept.move(2520, 3720, 975, 495);
    cmdAccept.setDefault(true);
    cmdAccept.setOnClick([this] { openMainWindow(); });
}

void SplashWindow::onLoad() {
    const float W = innerWidth();
    setWindowIcon(programIcon());
    picLogo.setPicture(bannerPicture());
    picLogo.move((W - picLogo.width()) / 2, 1000);
    lblVersion.setCaption(versionText());
    lblDesc.move((W - lblDesc.width()) / 2, picLogo.top() + picLogo.height() + 200);
    lblVersion.move((W - lblVersion.width()) / 2, lblDesc.top() + lblDesc.height() + 100);
    cmdAccept.move((W - cmdAccept.width()) / 2, lblVersion.top() + lblVersion.height() + 100);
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
