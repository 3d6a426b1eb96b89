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
    if (isWeaponFilePath(path))
        return readWeapons(path, std::move(file.bytes));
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

std::optional<UnitDocument::ReadUnit> UnitDocument::readWeapons(const QString& path, std::string bytes) {
    WeaponText weapons(std::move(bytes));
    ReadUnit unit;
    unit.rows = weaponRowsOf(weapons);
    if (unit.rows.size() > std::size_t(kMaxRows)) {
        reportOpenFailure(path, tooManyRows(unit.rows.size()));
        return std::nullopt;
    }
    const forms::Label& label = m_rows.label(0);
    for (const RowContent& row : unit.rows) {
        if (label.captionWidth(row.name) >= kMaxNameWidth) {
            reportOpenFailure(path,
                              QStringLiteral("The name %1... is too long to show.").arg(row.name.left(40)));
            return std::nullopt;
        }
    }
    unit.text = weapons.bytes();
    unit.weapons = std::move(weapons);
    return unit;
}

std::vector<RowContent> UnitDocument::weaponRowsOf(const WeaponText& text) const {
    static const core::Catalog noCatalog;
    return text.rowContents(m_weaponCatalog ? m_weaponCatalog() : noCatalog);
}

void UnitDocument::replaceWeaponRows(const std::string& text, const std::vector<RowContent>& rows) {
    WeaponText weapons(text);
    showRows(rows);
    m_weaponText = std::move(weapons);
    m_rowsMovedSinceSave = true;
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
    FieldRows::SetAside shown;
    const int scrollValue = m_layout.scrollValue();
    try {
        m_rows.fill(rows, &shown);
        m_layout.layoutFields();
    } catch (const std::bad_alloc&) {
        // What the half-made rows held is free again: the rows they replaced fit where they stood.
        restoreRows(std::move(shown), scrollValue);
        throw;
    }
}

void UnitDocument::restoreRows(FieldRows::SetAside&& rows, int scrollValue) {
    // Rows not set aside yet (running out of memory before) are still the ones shown.
    if (rows.records.empty() && m_rows.rowCount() > 0)
        return;
    try {
        m_rows.restore(std::move(rows));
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
        m_weaponText.reset();
        m_changed = false;
        m_hasUnit = false;
    }
}

bool UnitDocument::loadUnitFile(const QString& path, const QString& title, const QString& readPath) {
    std::optional<ReadUnit> unit = readUnit(readPath);
    if (!unit)
        return false;
    UnitLocation location(path, title, readPath, unit->weapons.has_value());
    showRows(unit->rows);
    // The rows hold their texts now: what they were made from goes before the unit is checked, which needs
    // memory of its own.
    unit->rows = std::vector<RowContent>();
    m_weaponText = std::move(unit->weapons);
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
    m_weaponText.reset();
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

bool UnitDocument::rowsAsSaved(int likelyChanged) const {
    if (likelyChanged >= 0 && likelyChanged < m_rows.rowCount()) {
        const std::optional<QString>& saved = m_rows.savedValue(likelyChanged);
        if (!saved || *saved != m_rows.value(likelyChanged))
            return false;
    }
    if (m_weaponText) {
        // Rows written into another text than the file's (a weapon duplicated or removed) write another file.
        if (!m_keptText || m_weaponText->bytes() != *m_keptText)
            return false;
        const std::optional<std::vector<std::int32_t>> sources = m_weaponText->sourceRowsOf(m_rows);
        if (!sources)
            return false;
        for (int k = 0; k < m_rows.rowCount(); ++k) {
            const std::optional<QString>& saved = m_rows.savedValue(k);
            if (m_rows.record(k).sourceRow != (*sources)[std::size_t(k)] || !saved ||
                *saved != m_rows.value(k))
                return false;
        }
        return true;
    }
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
    // A weapon file's row put back is written as an added row of its section.
    if (m_weaponText)
        return row.keptLine;
    if (row.sourceRow < 0 || !m_keptText || source >= m_savedPlaces.size())
        return row.keptLine;
    return keptLineAt(*m_keptText, m_savedPlaces[source].line, sectionName(row.section));
}

RowContent UnitDocument::inCurrentSection(RowContent content) {
    FieldRow& row = content.record;
    if (m_weaponText || row.sourceRow >= 0 || !row.keptLine)
        return content;
    if (sectionName(row.section) != row.keptLine->sectionName || row.keptLine->sectionName.isEmpty())
        row.section = sectionNumbered(m_outline, row.keptLine->sectionName, std::size_t(m_rows.rowCount()));
    return content;
}

QString UnitDocument::watchedFile() const {
    if (!m_hasUnit || !m_keptText)
        return QString();
    const QString savePath = m_location.saveName();
    return m_location.isOwnFile(savePath) ? QFileInfo(savePath).absoluteFilePath() : QString();
}

core::DiskCheck UnitDocument::diskCheck() const {
    const QString path = watchedFile();
    if (path.isEmpty())
        return {};
    return core::checkOnDisk(QFile::encodeName(path).toStdString(), core::identityOf(*m_keptText),
                             kMaxFileBytes);
}

bool UnitDocument::reload() {
    const QString path = watchedFile();
    if (path.isEmpty())
        return false;
    return loadUnitFile(m_location.path(), m_location.title(), path);
}

QString UnitDocument::sectionName(int section) const {
    if (m_weaponText)
        return m_weaponText->sectionName(section);
    // The outline keeps the unit's sub-sections, by the numbers the rows' records give them.
    return section >= 0 && std::size_t(section) < m_outline.sections.size()
               ? toQString(m_outline.sections[std::size_t(section)].name)
               : QString();
}

void UnitDocument::rowRemoved(int k) {
    if (m_weaponText) {
        m_rowsMovedSinceSave = true;
        return;
    }
    core::removeOutlineRow(m_outline, std::size_t(k));
    m_rowsMovedSinceSave = true;
}

void UnitDocument::rowInserted(int k) {
    if (m_weaponText) {
        m_rowsMovedSinceSave = true;
        return;
    }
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

} // namespace nirb::editor

namespace nirb::editor {

int UnitDocument::rowAtLine(std::size_t line) const {
    if (m_weaponText)
        return m_weaponText->rowAtLine(m_rows, line);
    for (int k = 0; k < m_rows.rowCount(); ++k) {
        const std::int32_t source = m_rows.record(k).sourceRow;
        if (source >= 0 && std::size_t(source) < m_savedPlaces.size() &&
            m_savedPlaces[std::size_t(source)].line == line)
            return k;
    }
    return -1;
}

} // namespace nirb::editor
