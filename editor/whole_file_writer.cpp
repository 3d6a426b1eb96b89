#include "editor/whole_file_writer.h"

#include "forms/log_categories.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace nirb::editor {

namespace {

// Writes every byte to a file opened unbuffered. The system may write only part of them (a full disk, a
// size limit) without saying why; the rest is then tried again, so that the failure that stops it comes
// with the system's reason ("No space left on device", "File too large").
bool writeAll(QFileDevice& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

QString replaceFileWith(const QString& path, std::string_view bytes) {
    // Unbuffered, no byte waits for commit(), which would not notice a failure to write it and would put a
    // cut-off file in place of the old one.
    QSaveFile file(path);
    // QSaveFile gives the new file the old one's mode, but goes on without a word when the system refuses
    // that; a file that silently loses its group's or others' rights is not written in place of the old one.
    const QFileInfo old(path);
    const bool keepsMode = old.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        (keepsMode && !file.setPermissions(old.permissions())) ||
        !writeAll(file, bytes.data(), qint64(bytes.size())) || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        qCWarning(forms::logSaving) << "could not write" << path << ":" << reason;
        return reason.isEmpty() ? QStringLiteral("The file could not be written.") : reason;
    }
    qCDebug(forms::logSaving) << "wrote" << bytes.size() << "bytes to" << path;
    return QString();
}

} // namespace nirb::editor
