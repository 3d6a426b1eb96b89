#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace nirb::shell {

// Starts decoding the pictures below on a thread of their own, so that the first window to show one finds
// it decoded: at start, this core is busy loading the splash window's fonts meanwhile.
void startDecodingPictures();

// The banner above the rows and the splash window's logo, 224 x 112 pixels.
QPixmap bannerPicture();
// The icon of every window, 32 x 32 and 16 x 16.
QIcon programIcon();
QPixmap iconPicture();

// The font the splash window and the About box name for their labels: "Arial", or where it is not
// installed, a family with its metrics (Liberation Sans on most Linux systems).
QFont arial(double points, bool bold);

} // namespace nirb::shell
