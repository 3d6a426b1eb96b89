#include "shell/pictures.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QPixmapCache>

#include <exception>
#include <future>
#include <new>
#include <utility>
#include <vector>

namespace nirb::shell {

namespace {

const QString kBannerPath = QStringLiteral(":/nirb/banner.png");
const QString kIcon16Path = QStringLiteral(":/nirb/icon-16.png");
const QString kIcon32Path = QStringLiteral(":/nirb/icon-32.png");

struct DecodedPicture {
    QString path;
    QImage image;
};

// The pictures decoded ahead by startDecodingPictures, until the first picture is wanted.
std::future<std::vector<DecodedPicture>>& picturesDecodedAhead() {
    static std::future<std::vector<DecodedPicture>> decoded;
    return decoded;
}

QImage decodePicture(const QString& path) {
    // Our pictures are PNG files of our own: naming the format and turning off detection keeps the reader
    // from loading every image format plugin on the system to ask whether it knows the file, which would
    // cost the start-up several milliseconds.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The pictures decoded ahead go to the cache once they are all decoded; the ones that could not be are
// decoded again when wanted.
void keepPicturesDecodedAhead() {
    std::future<std::vector<DecodedPicture>>& ahead = picturesDecodedAhead();
    if (!ahead.valid())
        return;
    std::vector<DecodedPicture> decoded = ahead.get();
    for (DecodedPicture& picture : decoded) {
        if (!picture.image.isNull())
            QPixmapCache::insert(picture.path, QPixmap::fromImage(std::move(picture.image)));
    }
}

// Each picture is decoded once, however many windows show it; Qt's pixmap cache lives as long as the
// application does.
QPixmap cachedPicture(const QString& path) {
    keepPicturesDecodedAhead();
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture)) {
        picture = QPixmap::fromImage(decodePicture(path));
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

void startDecodingPictures() {
    try {
        picturesDecodedAhead() = std::async(std::launch::async, [] {
            std::vector<DecodedPicture> decoded;
            try {
                for (const QString& path : {kBannerPath, kIcon16Path, kIcon32Path})
                    decoded.push_back({path, decodePicture(path)});
            } catch (const std::bad_alloc&) {
                // What is missing is decoded when it is wanted, where running out of memory is reported.
            }
            return decoded;
        });
    } catch (const std::exception&) {
        // No thread to be had (or no memory for one): each picture is decoded when it is wanted.
    }
}

QPixmap bannerPicture() {
    return cachedPicture(kBannerPath);
}

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(cachedPicture(kIcon16Path));
    icon.addPixmap(cachedPicture(kIcon32Path));
    return icon;
}

QFont arial(double points, bool bold) {
    QFont font(arialFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPixmap iconPicture() {
    return cachedPicture(kIcon32Path);
}

} // namespace nirb::shell
