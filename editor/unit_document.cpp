#include "editor/unit_document.h"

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

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>
#include <vector>

namespace nirb::editor {

namespace {

QString tooManyRows(std::size_t rows) {
    return QStringLiteral("It holds %1 field lines; a unit can have at most %2.")
        .arg(rows)
        .arg(UnitDocument::kMaxRows);
}

} // namespace

UnitDocument::UnitDocument(forms::Form& window, FieldRows& rows, FieldLayout& layout,
                           const core::Catalog& catalog, const DataFiles& dataFiles,
                           forms::MessageBoxService& messages)
    : m_window(window), m_rows(rows), m_layout(layout), m_catalog(catalog), m_dataFiles(dataFiles),
      m_messages(messages) {}

QString UnitDocument::captionFor(bool changed, std::size_t problemCount) const {
    // The mark of unsaved changes right after the unit's name, which it is about, then the count of problems.
    QString caption = m_location.caption();
    if (changed)
        caption += kChangedMark;
    return withProblemCount(caption, problemCount);
}

void UnitDocument::setCaption() {
    m_window.setCaption(captionFor(m_changed, m_problemCount));
}

void UnitDocument::setChanged(bool changed) {
    if (changed == m_changed)
        return;
    // The caption is made first: should there be no memory for it, the unit stays as it was, mark and all.
    if (m_hasUnit) {
        const QString caption = captionFor(changed, m_problemCount);
        m_changed = changed;
        m_window.setCaption(caption);
        return;
    }
    m_changed = changed;
}

void UnitDocument::setProblemCount(std::size_t count) {
    if (count == m_problemCount)
        return;
    m_problemCount = count;
    if (m_hasUnit)
        setCaption();
}

core::UnitFileContent UnitDocument::outlineOf(core::UnitFileContent content) {
    content.rows = {};
    return content;
}

void UnitDocument::reportOpenFailure(const QString& path, const QString& reason) {
    m_messages.show(&m_window,
                    QStringLiteral("Error opening unit file: ") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r\n") + reason,
                    kAppTitle);
}

void UnitDocument::reportSaveFailure(const QString& path, const QString& reason) {
    m_messages.show(&m_window,
                    QStringLiteral("Error saving unit file: ") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r\n") + reason,
                    kAppTitle);
}

std::optional<UnitDocument::ReadUnit> UnitDocument::readUnit(const QString& path) {
    // Nothing of the current unit is touched while a file is read, so a file too large for the memory at
    // hand is turned away like any other that cannot be a unit.
    try {
        return readUnitOrThrow(path);
    } catch (const std::bad_alloc&) {
        reportOpenFailure(path, kNotEnoughMemory);
        return std::nullopt;
    }
}

std::optional<UnitDocument::ReadUnit> UnitDocument::readUnitOrThrow(const QString& path) {
    core::FileBytes file = core::readWholeFile(QFile::encodeName(path).toStdString(), kMaxFileBytes);
    if (file.error == core::FileRefusal::TooLarge) {
        reportOpenFailure(path, QStringLiteral("It is too large: a unit file can hold at most %1 bytes.")
                                    .arg(qulonglong(kMaxFileBytes)));
        return std::nullopt;
    }
    if (file.error) {
        reportOpenFailure(path, QString::fromStdString(file.error.message()));
        return std::nullopt;
    }
    // Unit files are text; a NUL byte says this one is not (a picture, an archive), and its bytes would
    // make rows of rubbish.
    if (file.bytes.find('\0') != std::string::npos) {
        reportOpenFailure(path, QStringLiteral("It is not a text file: it holds NUL bytes."));
        return std::nullopt;
    }
    if (const auto problem = checkRowLines(file.bytes)) {
        reportOpenFailure(path, *problem);
        return std::nullopt;
    }
    ReadUnit unit;
    {
        core::UnitFileContent content = core::readUnitBytes(file.bytes);
        if (const auto problem = checkRowsFit(content.rows)) {
            reportOpenFailure(path, *problem);
            return std::nullopt;
        }
        unit.rows = rowContents(content);
        for (std::size_t i = 0; i < unit.rows.size(); ++i)
            unit.rows[i].record.sourceRow = static_cast<std::int32_t>(i);
        // A unit read from a file is saved into that file's text: an unchanged save gives the very bytes
        // back, one edit changes one line.
        unit.text = std::move(file.bytes);
        unit.savedPlaces = content.places;
        unit.outline = outlineOf(std::move(content));
    }
    return unit;
}

std::optional<QString> UnitDocument::checkRowLines(std::string_view bytes) {
    // One pass over the bytes before any row is made, so that a huge file is turned away at once.
    core::ByteLineReader lines(bytes);
    std::string_view line;
    std::size_t rowLines = 0;
    for (std::size_t number = 1; lines.next(line); ++number) {
        if (line.find(';') == std::string_view::npos)
            continue;
        ++rowLines;
        // The reader takes such a line for an empty row, and the next save would lose its field.
        if (line.size() > core::kMaxLineLength)
            return QStringLiteral("Line %1 is too long: it holds %2 characters, and a unit file line can "
                                  "hold at most %3.")
                .arg(number)
                .arg(line.size())
                .arg(core::kMaxLineLength);
    }
    if (rowLines > std::size_t(kMaxRows))
        return tooManyRows(rowLines);
    return std::nullopt;
}

std::optional<QString> UnitDocument::checkRowsFit(const std::vector<core::UnitRow>& rows) const {
    if (rows.size() > std::size_t(kMaxRows))
        return tooManyRows(rows.size());
    const forms::Label& label = m_rows.label(0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (label.captionWidth(rows[k].name) >= kMaxNameWidth)
            return QStringLiteral("The field name on line %1 of its fields is too long to show.").arg(k + 1);
    }
    return std::nullopt;
}

std::vector<RowContent> UnitDocument::rowContents(const core::UnitFileContent& content) const {
    const std::vector<core::UnitRow>& rows = content.rows;
    std::vector<RowContent> contents;
    contents.reserve(rows.size());
    // Rows of the same field share one tooltip: made once per field, not once per row.
    CatalogTexts catalogTexts(m_catalog);
    for (const core::UnitRow& row : rows) {
        // The catalog is asked for the name as the game reads it: without blanks around it, and for a
        // commented-out row the name after "//", whose help still says what the line would do.
        const core::FieldName field = core::classifyFieldName(row.name);
        const std::int32_t index = core::findField(m_catalog, field.field);
        QString name = toQString(row.name);
        const RowKind kind = rowKindOf(name);
        QString toolTip = catalogTexts.toolTip(index);
        if (field.commentedOut)
            toolTip = toolTip.isEmpty() ? kCommentedOutTip : kCommentedOutTip + QLatin1Char(' ') + toolTip;
        FieldRow record{index, kind, -1, -1, field.commentedOut, name};
        QString value = toQString(row.value);
        std::optional<QString> saved = value;
        contents.push_back(
            {std::move(name), std::move(value), std::move(toolTip), std::move(record), std::move(saved)});
    }
    // A row of a sub-section says so first: its field means something within that section, not the unit.
    for (std::size_t s = 0; s < content.sections.size(); ++s) {
        const core::RowSection& section = content.sections[s];
        const QString name = toQString(section.name);
        for (std::size_t i = section.firstRow; i < section.firstRow + section.rowCount; ++i) {
            RowContent& row = contents[i];
            row.toolTip = row.toolTip.isEmpty() ? name : name + QLatin1Char(' ') + row.toolTip;
            row.record.section = static_cast<std::int32_t>(s);
        }
    }
    return contents;
}

void UnitDocument::showRows(const std::vector<RowContent>& rows) {
    // Everything that can be had before the current rows go is had first.
    m_layout.prepareChoiceLists();
    const std::vector<RowContent> shown = m_rows.contents();
    const int scrollValue = m_layout.scrollValue();
    try {
        m_rows.fill(rows);
        m_layout.layoutFields();
    } catch (const std::bad_alloc&) {
        // What the half-made rows held is free again: the rows they replaced fit where they stood.
        restoreRows(shown, scrollValue);
        throw;
    }
}

void UnitDocument::restoreRows(const std::vector<RowContent>& rows, int scrollValue) {
    try {
        m_rows.fill(rows);
        m_layout.layoutFields();
        m_layout.scrollTo(scrollValue);
    } catch (const std::bad_alloc&) {
        // Not even the old rows could be made again: no unit is left, so that no save can write part of
        // one over a file.
        m_rows.clearFieldRows();
        m_layout.layoutFields();
        m_location = UnitLocation();
        m_window.setCaption(kMainCaption);
        m_keptText.reset();
        m_outline = core::UnitFileContent();
        m_savedPlaces.clear();
        m_changed = false;
        m_hasUnit = false;
    }
}

bool UnitDocument::loadUnitFile(const QString& path, const QString& title, const QString& readPath) {
    std::optional<ReadUnit> unit = readUnit(readPath);
    if (!unit)
        return false;
    UnitLocation location(path, title, readPath);
    showRows(unit->rows);
    becomeCurrentUnit(std::move(location), std::move(unit->text), std::move(unit->outline),
                      std::move(unit->savedPlaces));
    return true;
}

void UnitDocument::becomeCurrentUnit(UnitLocation location, std::optional<std::string> keptText,
                                     core::UnitFileContent outline, std::vector<core::RowPlace> savedPlaces) {
    m_location = std::move(location);
    m_keptText = std::move(keptText);
    m_outline = std::move(outline);
    m_savedPlaces = std::move(savedPlaces);
    m_rowsMovedSinceSave = false;
    m_changed = false;
    m_hasUnit = true;
    m_permissions.reset();
    setCaption();
    if (m_onReplaced)
        m_onReplaced();
    rememberPermissions();
}

bool UnitDocument::newFromTemplate(const QString& templateName) {
    const QString title = toQString(core::getField(toU16(templateName), 1, u'.')) + QStringLiteral(".fbi");
    if (!loadUnitFile(templateName, title, m_dataFiles.locate(templateName)))
        return false;
    // A template without a field gives nothing to save into: its unit is written in the fixed layout.
    if (m_rows.rowCount() == 0)
        m_keptText.reset();
    return true;
}

bool UnitDocument::newAdvanced() {
    core::UnitFileContent unit;
    std::vector<core::UnitRow>& rows = unit.rows;
    rows.reserve(m_catalog.fieldNames.size());
    // A catalog without a field line still holds its arrays' first, empty element: that is no field, and a
    // row of it would be saved as a line without a name.
    const bool noFields = m_catalog.fieldNames.size() == 1 && m_catalog.fieldNames[0].empty() &&
                          m_catalog.fieldDefaults[0].empty() && m_catalog.fieldTips[0].empty() &&
                          m_catalog.fieldHelp[0].empty();
    for (std::size_t i = 0; i < (noFields ? 0 : m_catalog.fieldNames.size()); ++i)
        rows.push_back({m_catalog.fieldNames[i], m_catalog.fieldDefaults[i]});
    if (const auto problem = checkRowsFit(rows)) {
        m_messages.show(&m_window,
                        QStringLiteral("The field catalog cannot be made into a unit.\r\n") + *problem,
                        kAppTitle);
        return false;
    }
    const std::vector<RowContent> contents = rowContents(unit);
    // A unit made here stands where its first save will put it: in the fixed layout.
    core::UnitFileContent outline = outlineOf(core::readUnitText(core::writeUnitText(rows)));
    std::vector<core::RowPlace> savedPlaces = outline.places;
    UnitLocation location(QStringLiteral("MyAdvUnit.fbi"), QStringLiteral("MyAdvUnit.fbi"), QString());
    showRows(contents);
    becomeCurrentUnit(std::move(location), std::nullopt, std::move(outline), std::move(savedPlaces));
    return true;
}

std::vector<core::UnitRow> UnitDocument::currentRows() const {
    std::vector<core::UnitRow> rows;
    rows.reserve(std::size_t(m_rows.rowCount()));
    for (int k = 0; k < m_rows.rowCount(); ++k)
        rows.push_back({toU16(m_rows.name(k)), toU16(m_rows.value(k))});
    return rows;
}

std::optional<core::WrittenUnit> UnitDocument::rewriteKeptText() const {
    std::vector<std::size_t> levels;
    levels.reserve(m_outline.sections.size());
    for (const core::RowSection& section : m_outline.sections)
        levels.push_back(sectionLevel(section.name));
    // The rows are read where they stand, one at a time, without a copy of the whole unit.
    QString value;
    return core::rewriteUnitRows(*m_keptText, std::size_t(m_rows.rowCount()), [&](std::size_t row) {
        const int k = static_cast<int>(row);
        value = m_rows.value(k);
        const FieldRow& record = m_rows.record(k);
        const std::int32_t source = record.sourceRow;
        core::SourcedRowText text{u16View(m_rows.name(k)), u16View(value),
                                  source >= 0 ? std::optional<std::size_t>(std::size_t(source))
                                              : std::nullopt};
        text.level = record.section >= 0 && std::size_t(record.section) < levels.size()
                         ? levels[std::size_t(record.section)]
                         : 0;
        if (source < 0 && record.keptLine) {
            text.level = record.keptLine->level;
            text.keptLine = record.keptLine->text;
            text.keptLineEnd = record.keptLine->lineEnd;
        }
        return text;
    });
}

bool UnitDocument::rowsAsSaved() const {
    if (!m_keptText || std::size_t(m_rows.rowCount()) != m_savedPlaces.size())
        return false;
    for (int k = 0; k < m_rows.rowCount(); ++k) {
        const std::optional<QString>& saved = m_rows.savedValue(k);
        if (m_rows.record(k).sourceRow != k || !saved || *saved != m_rows.value(k))
            return false;
    }
    return true;
}

void UnitDocument::rememberPermissions() {
    m_permissions.reset();
    // Called once the unit is in place: without the memory to look, a file written again later gets the
    // permissions of a new one, and nothing else is lost.
    try {
        const QString path = watchedFile();
        if (!path.isEmpty() && QFileInfo::exists(path))
            m_permissions = QFile::permissions(path);
    } catch (const std::bad_alloc&) {
        m_permissions.reset();
    }
}

std::shared_ptr<const KeptLine> UnitDocument::keptLineOf(int k) const {
    const FieldRow& row = m_rows.record(k);
    const auto source = std::size_t(row.sourceRow);
    if (row.sourceRow < 0 || !m_keptText || source >= m_savedPlaces.size())
        return row.keptLine;
    return keptLineAt(*m_keptText, m_savedPlaces[source].line, sectionName(row.section));
}

RowContent UnitDocument::inCurrentSection(RowContent content) {
    FieldRow& row = content.record;
    if (row.sourceRow >= 0 || !row.keptLine)
        return content;
    if (sectionName(row.section) != row.keptLine->sectionName || row.keptLine->sectionName.isEmpty())
        row.section = sectionNumbered(m_outline, row.keptLine->sectionName, std::size_t(m_rows.rowCount()));
    return content;
}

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

QString UnitDocument::watchedFile() const {
    if (!m_hasUnit || !m_keptText)
        return QString();
    const QString savePath = m_location.saveName();
    return m_location.isOwnFile(savePath) ? QFileInfo(savePath).absoluteFilePath() : QString();
}

UnitDocument::DiskState UnitDocument::diskState() const {
    const QString path = watchedFile();
    if (path.isEmpty())
        return DiskState::Same;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return DiskState::Missing;
    // A size that differs settles it without reading; otherwise the bytes are compared.
    if (std::uintmax_t(info.size()) != m_keptText->size())
        return DiskState::Changed;
    const core::FileBytes file = core::readWholeFile(QFile::encodeName(path).toStdString(), kMaxFileBytes);
    if (!file.opened || file.error)
        return DiskState::Same; // what cannot be read now is judged when it is read again or written
    return file.bytes == *m_keptText ? DiskState::Same : DiskState::Changed;
}

bool UnitDocument::mayReplaceChangedFile(const QString& savePath) {
    if (watchedFile() != QFileInfo(savePath).absoluteFilePath() || diskState() != DiskState::Changed)
        return true;
    return m_messages.askYesNo(&m_window,
                               QFileInfo(savePath).fileName() +
                                   QStringLiteral(" has changed on disk since it was read. Replace it with "
                                                  "this unit?"),
                               kAppTitle) == forms::Answer::Yes;
}

bool UnitDocument::reload() {
    const QString path = watchedFile();
    if (path.isEmpty())
        return false;
    return loadUnitFile(m_location.path(), m_location.title(), path);
}

QString UnitDocument::sectionName(int section) const {
    // The outline keeps the unit's sub-sections, by the numbers the rows' records give them.
    return section >= 0 && std::size_t(section) < m_outline.sections.size()
               ? toQString(m_outline.sections[std::size_t(section)].name)
               : QString();
}

void UnitDocument::rowRemoved(int k) {
    core::removeOutlineRow(m_outline, std::size_t(k));
    m_rowsMovedSinceSave = true;
}

void UnitDocument::rowInserted(int k) {
    const FieldRow& row = m_rows.record(k);
    std::optional<std::size_t> line;
    const auto source = std::size_t(row.sourceRow);
    if (row.sourceRow >= 0 && source < m_savedPlaces.size()) {
        // A row of the saved text comes back to its own line: as far below the nearest row of that text
        // above it as it stood then, less the lines of the rows between them, which were taken away. A row
        // added since stands right after the row it was added after, and so adds one line.
        int j = k - 1;
        while (j >= 0 && m_rows.record(j).sourceRow < 0)
            --j;
        const std::size_t added = std::size_t(k - 1 - j);
        const std::size_t savedLine = m_savedPlaces[source].line;
        if (j < 0) {
            line = savedLine - source + added;
        } else {
            const auto above = std::size_t(m_rows.record(j).sourceRow);
            line = m_outline.places[std::size_t(j)].line + added + (savedLine - m_savedPlaces[above].line) -
                   (source - above - 1);
        }
    }
    core::insertOutlineRow(m_outline, std::size_t(k), row.section, line);
    m_rowsMovedSinceSave = true;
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
    const QString savePath = UnitLocation::saveNameOf(path);
    // The question asked was about the very file chosen, not about another of the save name.
    if (!mayReplace(savePath, pathConfirmed && savePath == path))
        return false;

    if (!mayReplaceChangedFile(savePath))
        return false;

    // A unit read from a file is written back into its own text, so that the comments, notes and
    // sub-sections stay and only the changed values, added and removed fields change. A unit never read
    // from a file is written in the fixed layout.
    std::optional<core::WrittenUnit> written;
    if (m_keptText) {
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
