#pragma once

#include <QProxyStyle>

namespace nirb::forms {

// The application's style: the platform's own, except that the arrow of a menu bar's overflow button is
// drawn in code. Qt's style reads that arrow from an image file as each menu bar is made, and reading an
// image by file name makes Qt load every image format plugin on the system first, which costs the start-up
// of a window with a menu several milliseconds. Everything else is the base style's.
class FormsStyle : public QProxyStyle {
public:
    // baseKey names the style underneath, as QStyleFactory knows it.
    explicit FormsStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Gives the application FormsStyle over the style it would otherwise have (the desktop's, or the one named
// with -style or QT_STYLE_OVERRIDE) and makes its font the labels' plain font (plainFont), so that labels,
// edit boxes, buttons and menus share one font engine instead of setting up two for every size: call once
// the application object exists, before any window.
void installFormsLook();

} // namespace nirb::forms
