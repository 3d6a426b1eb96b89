#include "shell/pictures.h"

namespace nirb::shell {

QPixmap bannerPicture() {
    return QPixmap(QStringLiteral(":/nirb/banner.png"));
}

QIcon programIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/nirb/icon-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/nirb/icon-32.png"), QSize(32, 32));
    return icon;
}

QPixmap iconPicture() {
    return QPixmap(QStringLiteral(":/nirb/icon-32.png"));
}

} // namespace nirb::shell
