#pragma once

#include <QIcon>
#include <QPixmap>

namespace nirb::shell {

// The banner above the rows and the splash window's logo, 224 x 112 pixels.
QPixmap bannerPicture();
// The icon of every window, 32 x 32 and 16 x 16.
QIcon programIcon();
QPixmap iconPicture();

} // namespace nirb::shell
