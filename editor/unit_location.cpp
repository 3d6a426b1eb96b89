/*
 * Keeps the current unit's name, title and own file, and derives from them the name Save writes
 * and the window caption. savedTo moves all three to the written file, so later saves to that file
 * replace it without asking.
 */
#include "editor/unit_location.h"

#include "core/unit_file.h"
#include "editor/program_texts.h"
#include "editor/weapon_text.h"

#include <QFileInfo>

namespace nirb::editor {

namespace {

// Whether two paths name the same file, also through links; an empty path names none.
bool isSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a), second(b);
    const QString firstCanonical = first.canonicalFilePath(), secondCanonical = second.canonicalFilePath();
    // Canonical paths resolve links but are empty for a file that does not exist, so they are
    // compared only when both files exist.
    if (!firstCanonical.isEmpty() && !secondCanonical.isEmpty())
        return firstCanonical == secondCanonical;
    return first.absoluteFilePath() == second.absoluteFilePath(); // one of them is not there (yet)
}

} // namespace

// The own file is stored as an absolute path so isOwnFile compares like with like; an empty source
// file stays empty and matches no path.
UnitLocation::UnitLocation(QString path, QString title, const QString& sourceFile, bool weaponFile)
    : m_path(std::move(path)), m_title(std::move(title)),
      m_ownFile(sourceFile.isEmpty() ? QString() : QFileInfo(sourceFile).absoluteFilePath()),
      m_weaponFile(weaponFile) {}

QString UnitLocation::saveName() const {
    return m_weaponFile ? weaponSaveNameOf(m_path) : saveNameOf(m_path);
}

QString UnitLocation::saveNameOf(const QString& path) {
    return toQString(core::saveNameFor(u16View(path)));
}

QString UnitLocation::saveFileName() const {
    return QFileInfo(saveName()).fileName();
}

QString UnitLocation::caption() const {
    return kMainCaption + kCaptionGap + m_title;
}

bool UnitLocation::isOwnFile(const QString& savePath) const {
    return isSameFile(savePath, m_ownFile);
}

void UnitLocation::savedTo(const QString& savePath) {
    m_path = savePath;
    m_title = QFileInfo(savePath).fileName();
    m_ownFile = QFileInfo(savePath).absoluteFilePath();
}

} // namespace nirb::editor
