#include "shell/pictures.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QPixmapCache>

namespace nirb::shell {

namespace {

// Each picture is decoded once, however many windows show it; Qt's pixmap cache lives as long as the
// application does.
QPixmap cachedPicture(const QString& path) {
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture)) {
        // Our pictures are PNG files of our own: naming the format and turning off detection keeps the reader
        // from loading every image format plugin on the system to ask whether it knows the file, which would
        // cost the start-up several milliseconds.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        picture = QPixmap::fromImage(reader.read());
        QPixmapCache::insert(path, picture);
    }
    return picture;
}

// Arial where it is installed, otherwise the first installed family drawn to Arial's metrics, the ones
// fontconfig's own aliases put in its place. Naming an installed family lets Qt find the font at once;
// for a family that is only an alias, Qt asks fontconfig for every font sorted by likeness first, which
// costs the start-up about a millisecond.
QString arialFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name : {"Arial", "Liberation Sans", "Arimo", "Albany AMT"}) {
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        return QStringLiteral("Arial"); // left to fontconfig
    }();
    return family;
}

} // namespace

QPixmap bannerPicture() {
    return cachedPicture(QStringLiteral(":/nirb/banner.png"));
}

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(cachedPicture(QStringLiteral(":/nirb/icon-16.png")));
    icon.addPixmap(cachedPicture(QStringLiteral(":/nirb/icon-32.png")));
    return icon;
}

QFont arial(double points, bool bold) {
    QFont font(arialFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPixmap iconPicture() {
    return cachedPicture(QStringLiteral(":/nirb/icon-32.png"));
}

} // namespace nirb::shell
