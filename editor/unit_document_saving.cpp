// Saving a unit: where it may be written, why a value cannot be, and the writing itself.
#include "editor/unit_document.h"

#include "core/disk_policy.h"
#include "core/field_name.h"
#include "core/get_field.h"
#include "core/text_lines.h"
#include "core/unit_rewrite.h"
#include "core/whole_file.h"
#include "editor/catalog_texts.h"
#include "editor/kept_lines.h"
#include "editor/program_texts.h"
#include "editor/unit_problems.h"
#include "editor/whole_file_writer.h"
#include "forms/log_categories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>
#include <vector>

namespace nirb::editor {

QString UnitDocument::whyUnwritable(const core::UnwritableField& bad) const {
    const QString name = m_rows.name(static_cast<int>(bad.row));
    using Reason = core::UnwritableField::Reason;
    if (bad.inName && bad.reason != Reason::LineTooLong) {
        // Only the name of a field added since the file was read is written: the user typed it.
        const QString what =
            bad.reason == Reason::NotInCodePage
                ? QStringLiteral("the character \"%1\" (U+%2), which a unit file cannot store")
                      .arg(QString(QChar(bad.character)))
                      .arg(QString::number(unsigned(bad.character), 16)
                               .toUpper()
                               .rightJustified(4, QLatin1Char('0')))
            : bad.character == u'\r' || bad.character == u'\n'
                ? QStringLiteral("a line break, which would end its line when the file is read again")
                : QStringLiteral("\"%1\", which would end the name when the file is read again")
                      .arg(QChar(bad.character));
        return QStringLiteral("The name of the added field \"%1\" holds %2. Remove the field and add it "
                              "with another name. Nothing was saved.")
            .arg(name.left(60), what);
    }
    switch (bad.reason) {
    case Reason::LineTooLong:
        return QStringLiteral("The field \"%1\" is too long: its line would hold %2 characters, and a unit "
                              "file line can hold at most %3. Nothing was saved.")
            .arg(name.left(60))
            .arg(bad.lineLength)
            .arg(core::kMaxLineLength);
    case Reason::EndsValue: {
        const QString what = bad.character == u'\r' || bad.character == u'\n'
                                 ? QStringLiteral("a line break")
                                 : QStringLiteral("\"%1\"").arg(QChar(bad.character));
        return QStringLiteral("The value of the field \"%1\" holds %2, which would end the value when the "
                              "file is read again. Nothing was saved.")
            .arg(name.left(60), what);
    }
    case Reason::NotInCodePage:
        break;
    }
    return QStringLiteral("The field \"%1\" holds the character \"%2\" (U+%3), which a unit file cannot "
                          "store. Nothing was saved.")
        .arg(name, QString(QChar(bad.character)))
        .arg(QString::number(unsigned(bad.character), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

bool UnitDocument::mayReplace(const QString& savePath, bool confirmed) {
    // The save name may differ from the name the user chose or the unit came from ("tank" or "tank.txt"
    // save as "tank.fbi", New Land saves "land unit.fbi"): another unit of that name is the user's work too.
    // A folder of that name is no file to replace: the save fails on it and says why.
    const QFileInfo target(savePath);
    if (!target.exists() || target.isDir() || confirmed || m_location.isOwnFile(savePath))
        return true;
    return m_messages.askYesNo(&m_window,
                               QFileInfo(savePath).fileName() +
                                   QStringLiteral(" already exists. Do you want to replace it?"),
                               kAppTitle) == forms::Answer::Yes;
}

bool UnitDocument::mayReplaceChangedFile(const QString& savePath) {
    if (watchedFile() != QFileInfo(savePath).absoluteFilePath())
        return true;
    const core::DiskState state = diskCheck().state;
    core::DiskSituation situation;
    situation.event = state == core::DiskState::Changed   ? core::DiskEvent::Changed
                      : state == core::DiskState::Missing ? core::DiskEvent::Deleted
                                                          : core::DiskEvent::Same;
    situation.asker = core::DiskAsker::Save;
    situation.unsavedEdits = true;
    const core::DiskDecision decision = core::decideDiskChange(situation);
    qCInfo(forms::logDiskWatch) << "save over" << savePath << core::nameOf(situation.event) << ":"
                                << core::describe(decision).c_str();
    if (decision.action != core::DiskAction::Ask)
        return decision.action != core::DiskAction::Refuse;
    // Writing nothing is the default answer.
    return m_messages.askYesNo(&m_window,
                               QFileInfo(savePath).fileName() +
                                   QStringLiteral(" has changed on disk since it was read. Replace it with "
                                                  "this unit?"),
                               kAppTitle) == forms::Answer::Yes;
}

bool UnitDocument::saveUnitFile() {
    return saveTo(m_location.path(), false);
}

bool UnitDocument::saveAs(const QString& chosenPath) {
    // The file dialog has already asked before replacing the very file chosen.
    return saveTo(chosenPath, true);
}

bool UnitDocument::saveTo(const QString& path, bool pathConfirmed) {
    if (!m_hasUnit)
        return false;
    // A weapon file stays one, whatever name Save As is given.
    const QString savePath = m_weaponText ? weaponSaveNameOf(path) : UnitLocation::saveNameOf(path);
    // The question asked was about the very file chosen, not about another of the save name.
    if (!mayReplace(savePath, pathConfirmed && savePath == path))
        return false;

    if (!mayReplaceChangedFile(savePath))
        return false;

    // A unit read from a file is written back into its own text, so that the comments, notes and
    // sub-sections stay and only the changed values, added and removed fields change. A unit never read
    // from a file is written in the fixed layout.
    std::optional<core::WrittenUnit> written;
    if (m_weaponText) {
        written = m_weaponText->rewrite(m_rows);
        if (!written) {
            reportSaveFailure(savePath,
                              QStringLiteral("The rows no longer match the lines of the weapon file "
                                             "they were read from. Nothing was saved."));
            return false;
        }
    } else if (m_keptText) {
        written = rewriteKeptText();
        if (!written) {
            // The rows always stand for their lines; should they not, the text is not written over.
            reportSaveFailure(savePath, QStringLiteral("The fields no longer match the lines of the file "
                                                       "they were read from. Nothing was saved."));
            return false;
        }
    } else {
        written = core::writeUnitBytes(currentRows());
    }
    if (const auto* bad = std::get_if<core::UnwritableField>(&*written)) {
        reportSaveFailure(savePath, whyUnwritable(*bad));
        return false;
    }
    std::string& bytes = std::get<std::string>(*written);

    // The unit's own file deleted since it was read is written again as it was, with its own permissions
    // rather than those of a new file. A file replaced keeps its own by itself.
    const bool writtenAgain = m_permissions && !QFileInfo::exists(savePath) &&
                              watchedFile() == QFileInfo(savePath).absoluteFilePath();
    // A failed save leaves the old file as it was.
    if (const QString problem = replaceFileWith(savePath, bytes); !problem.isEmpty()) {
        reportSaveFailure(savePath, problem);
        return false;
    }
    if (writtenAgain) {
        try {
            QFile::setPermissions(savePath, *m_permissions);
        } catch (const std::bad_alloc&) {
            // The unit is written all the same; only its permissions are those of a new file.
        }
    }
    // Only a save that went through moves the unit to its new name: a failed one leaves it where it was.
    m_location.savedTo(savePath);
    m_changed = false;
    if (m_weaponText) {
        const bool rowsFollow = weaponsSaved(bytes);
        setCaption();
        m_keptText = std::move(bytes);
        rememberPermissions();
        if (m_onSaved)
            m_onSaved();
        // Rows that do not stand for the lines just written are not kept: the file is read again.
        if (!rowsFollow)
            reload();
        return true;
    }
    // The rows now stand for the row lines of what was written, one for one; the name of an added row
    // reads back with its line's indentation, and the next save must find it so. The file is written
    // already: should the memory for their new places not be had, the old ones serve, and the save still
    // counts as done.
    std::vector<QString> names;
    bool anyAdded = false;
    for (int k = 0; k < m_rows.rowCount() && !anyAdded; ++k)
        anyAdded = m_rows.record(k).sourceRow < 0;
    try {
        if (anyAdded || m_rowsMovedSinceSave) {
            core::UnitFileContent reread = core::readUnitBytes(bytes);
            if (anyAdded) {
                names.reserve(reread.rows.size());
                for (const core::UnitRow& row : reread.rows)
                    names.push_back(toQString(row.name));
            }
            std::vector<core::RowPlace> savedPlaces = reread.places;
            m_outline = outlineOf(std::move(reread));
            m_savedPlaces = std::move(savedPlaces);
        } else {
            // Only values changed: every row stands on the line it stood on, as the outline says already.
            m_savedPlaces = m_outline.places;
        }
    } catch (const std::bad_alloc&) {
        names.clear();
    }
    m_rowsMovedSinceSave = false;
    m_rows.markSaved(names);
    // The caption names the file just written, which Save writes from now on.
    setCaption();
    // The next save starts from what is in the file now.
    m_keptText = std::move(bytes);
    rememberPermissions();
    if (m_onSaved)
        m_onSaved();
    return true;
}

} // namespace nirb::editor

namespace nirb::editor {

bool UnitDocument::weaponsSaved(const std::string& bytes) {
    // The rewriter writes only what reads back as the rows asked for: the rows are the new file's rows of
    // its weapons, one for one, and stand for them from now on.
    WeaponText written(bytes);
    std::optional<std::vector<std::int32_t>> sources = written.sourceRowsOf(m_rows);
    m_weaponText = std::move(written);
    m_rowsMovedSinceSave = false;
    if (!sources)
        return false;
    m_rows.markSaved({}, *sources);
    return true;
}

} // namespace nirb::editor
