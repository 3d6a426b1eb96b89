#include "editor/unit_document.h"

#include "core/get_field.h"
#include "core/text_lines.h"
#include "core/unit_rewrite.h"
#include "core/whole_file.h"
#include "editor/catalog_texts.h"
#include "editor/program_texts.h"
#include "editor/whole_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>
#include <vector>

namespace nirb::editor {

namespace {

QString saveNameOf(const QString& path) {
    return toQString(core::saveNameFor(u16View(path)));
}

// Whether two paths name the same file, also through links; an empty path names none.
bool isSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a), second(b);
    const QString firstCanonical = first.canonicalFilePath(), secondCanonical = second.canonicalFilePath();
    if (!firstCanonical.isEmpty() && !secondCanonical.isEmpty())
        return firstCanonical == secondCanonical;
    return first.absoluteFilePath() == second.absoluteFilePath(); // one of them is not there (yet)
}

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

void UnitDocument::setCaption() {
    m_window.setCaption(kMainCaption + kCaptionGap + CurrentTitle);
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
    ReadUnit unit{core::readUnitBytes(file.bytes), {}};
    // Only a file with more than the fixed layout holds needs its text again when it is saved.
    if (!unit.content.fixedLayoutHoldsAll)
        unit.text = std::move(file.bytes);
    if (const auto problem = checkRowsFit(unit.content.rows)) {
        reportOpenFailure(path, *problem);
        return std::nullopt;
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
    // The edit boxes stand right of the widest field name, and that column must stay within 32,767 twips.
    const forms::Label& label = m_rows.lbl(0);
    const float widest = 32767.0f - 100.0f - 200.0f;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (label.captionWidth(rows[k].name) >= widest)
            return QStringLiteral("The field name on line %1 of its fields is too long to show.").arg(k + 1);
    }
    return std::nullopt;
}

void UnitDocument::showRows(const core::UnitFileContent& content) {
    try {
        fillRows(content);
    } catch (const std::bad_alloc&) {
        // The old rows are gone and the new ones only partly made: no unit is left, so that no save can
        // write part of one over a file.
        m_rows.ClearFieldRows();
        m_layout.LayoutFields();
        CurrentPath.clear();
        CurrentTitle.clear();
        m_window.setCaption(kMainCaption);
        m_sourcePath.clear();
        m_ownPath.clear();
        m_keptText.reset();
        m_changed = false;
        m_hasUnit = false;
        throw;
    }
}

void UnitDocument::fillRows(const core::UnitFileContent& content) {
    const std::vector<core::UnitRow>& rows = content.rows;
    m_rows.ClearFieldRows();
    // Rows of the same field share one tooltip and one tag text: made once per field, not once per row.
    CatalogTexts catalogTexts(m_catalog);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int k = static_cast<int>(i);
        m_rows.ensureRow(k);
        m_rows.lbl(k).setCaption(toQString(rows[i].name));
        forms::TextBox& box = m_rows.txt(k);
        box.setText(toQString(rows[i].value));
        const std::int32_t index = core::FindField(m_catalog, rows[i].name);
        box.setToolTip(catalogTexts.toolTip(index));
        box.setTag(catalogTexts.tag(index));
    }
    // A row of a sub-section says so first: its field means something within that section, not the unit.
    for (const core::RowSection& section : content.sections) {
        const QString name = toQString(section.name);
        for (std::size_t i = section.firstRow; i < section.firstRow + section.rowCount; ++i) {
            forms::TextBox& box = m_rows.txt(static_cast<int>(i));
            const QString tip = box.toolTip();
            box.setToolTip(tip.isEmpty() ? name : name + QLatin1Char(' ') + tip);
        }
    }
    m_rows.setRowCount(static_cast<int>(rows.size()));
    m_layout.LayoutFields();
}

bool UnitDocument::LoadUnitFile(const QString& path, const QString& title, const QString& readPath) {
    std::optional<ReadUnit> unit = readUnit(readPath);
    if (!unit)
        return false;
    CurrentPath = path;
    CurrentTitle = title;
    setCaption();
    showRows(unit->content);
    const QString source = QFileInfo(readPath).absoluteFilePath();
    becomeCurrentUnit(source, std::move(unit->text));
    return true;
}

void UnitDocument::becomeCurrentUnit(const QString& sourcePath, std::optional<std::string> keptText) {
    m_sourcePath = sourcePath;
    m_ownPath = sourcePath;
    m_keptText = std::move(keptText);
    m_changed = false;
    m_hasUnit = true;
    if (m_onReplaced)
        m_onReplaced();
}

bool UnitDocument::newFromTemplate(const QString& templateName) {
    const QString title = toQString(core::GetField(toU16(templateName), 1, u'.')) + QStringLiteral(".fbi");
    return LoadUnitFile(templateName, title, m_dataFiles.locate(templateName));
}

bool UnitDocument::newAdvanced() {
    core::UnitFileContent unit;
    std::vector<core::UnitRow>& rows = unit.rows;
    rows.reserve(m_catalog.FieldNames.size());
    // A catalog without a field line still holds its arrays' first, empty element: that is no field, and a
    // row of it would be saved as a line without a name.
    const bool noFields = m_catalog.FieldNames.size() == 1 && m_catalog.FieldNames[0].empty() &&
                          m_catalog.FieldDefaults[0].empty() && m_catalog.FieldTips[0].empty() &&
                          m_catalog.FieldHelp[0].empty();
    for (std::size_t i = 0; i < (noFields ? 0 : m_catalog.FieldNames.size()); ++i)
        rows.push_back({m_catalog.FieldNames[i], m_catalog.FieldDefaults[i]});
    if (const auto problem = checkRowsFit(rows)) {
        m_messages.show(&m_window,
                        QStringLiteral("The field catalog cannot be made into a unit.\r\n") + *problem,
                        kAppTitle);
        return false;
    }
    CurrentPath = QStringLiteral("MyAdvUnit.fbi");
    CurrentTitle = CurrentPath;
    setCaption();
    showRows(unit);
    becomeCurrentUnit(QString(), std::nullopt);
    return true;
}

std::vector<core::UnitRow> UnitDocument::currentRows() const {
    std::vector<core::UnitRow> rows;
    rows.reserve(std::size_t(m_rows.rowCount()));
    for (int k = 0; k < m_rows.rowCount(); ++k)
        rows.push_back({toU16(m_rows.lbl(k).caption()), toU16(m_rows.value(k))});
    return rows;
}

std::optional<core::WrittenUnit> UnitDocument::rewriteKeptText() const {
    // The rows are read where they stand, one at a time, without a copy of the whole unit.
    QString value;
    return core::rewriteUnitBytes(*m_keptText, std::size_t(m_rows.rowCount()), [&](std::size_t row) {
        const int k = static_cast<int>(row);
        value = m_rows.value(k);
        return core::RowText{u16View(m_rows.lbl(k).caption()), u16View(value)};
    });
}

bool UnitDocument::savesOverSource(const QString& savePath) const {
    return QFileInfo::exists(savePath) && isSameFile(savePath, m_sourcePath);
}

bool UnitDocument::keepBackup(const QString& savePath) {
    const QString backupPath = savePath + QStringLiteral(".bak");
    const QString problem = copyFileWhole(savePath, backupPath);
    if (problem.isEmpty())
        return true;
    reportSaveFailure(savePath, QStringLiteral("The old file could not be kept as ") +
                                    QDir::toNativeSeparators(backupPath) + QStringLiteral(": ") + problem);
    return false;
}

QString UnitDocument::whyUnwritable(const core::UnwritableField& bad) const {
    const QString name = m_rows.lbl(static_cast<int>(bad.row)).caption();
    using Reason = core::UnwritableField::Reason;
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

QString UnitDocument::saveFileName() const {
    return QFileInfo(saveNameOf(CurrentPath)).fileName();
}

bool UnitDocument::mayReplace(const QString& savePath, const QString& confirmedPath) {
    // The save name may differ from the name the user chose or the unit came from ("tank" or "tank.txt"
    // save as "tank.fbi", New Land saves "land unit.fbi"): another unit of that name is the user's work too.
    // A folder of that name is no file to replace: the save fails on it and says why.
    const QFileInfo target(savePath);
    if (!target.exists() || target.isDir() || savePath == confirmedPath || isSameFile(savePath, m_ownPath))
        return true;
    return m_messages.askYesNo(&m_window,
                               QFileInfo(savePath).fileName() +
                                   QStringLiteral(" already exists. Do you want to replace it?"),
                               kAppTitle) == forms::Answer::Yes;
}

bool UnitDocument::SaveUnitFile() {
    return saveTo(CurrentPath, QString());
}

bool UnitDocument::saveAs(const QString& chosenPath) {
    // The file dialog has already asked before replacing the very file chosen.
    return saveTo(chosenPath, chosenPath);
}

bool UnitDocument::saveTo(const QString& path, const QString& confirmedPath) {
    if (!m_hasUnit)
        return false;
    const QString savePath = saveNameOf(path);
    if (!mayReplace(savePath, confirmedPath))
        return false;

    // A file with more than the fixed layout holds is written back into its own text, so that the
    // comments, notes and sub-sections stay and only the changed values change.
    std::optional<core::WrittenUnit> written;
    if (m_keptText)
        written = rewriteKeptText();
    // Rows that no longer match their text can only go into the fixed layout, which leaves the rest out:
    // the file they came from is kept beside it first.
    const bool dropsText = m_keptText && !written;
    if (!written)
        written = core::writeUnitBytes(currentRows());
    if (const auto* bad = std::get_if<core::UnwritableField>(&*written)) {
        reportSaveFailure(savePath, whyUnwritable(*bad));
        return false;
    }
    std::string& bytes = std::get<std::string>(*written);

    const bool backupFirst = dropsText && savesOverSource(savePath);
    if (backupFirst && !keepBackup(savePath))
        return false;

    // A failed save leaves the old file as it was.
    if (const QString problem = replaceFileWith(savePath, bytes); !problem.isEmpty()) {
        reportSaveFailure(savePath, problem);
        return false;
    }
    // Only a save that went through moves the unit to its new name: a failed one leaves it where it was.
    CurrentPath = savePath;
    m_ownPath = QFileInfo(savePath).absoluteFilePath();
    m_changed = false;
    if (dropsText) {
        m_keptText.reset();
        m_sourcePath.clear();
    } else if (m_keptText) {
        // The next save starts from what is in the file now.
        *m_keptText = std::move(bytes);
    }
    if (m_onSaved)
        m_onSaved();
    if (backupFirst) {
        m_messages.show(&m_window,
                        QStringLiteral("The unit was saved in the editor's layout, which does not keep the "
                                       "comments, sub-sections and notes of the file it was read from.\r\n"
                                       "The old file was kept as %1.")
                            .arg(QDir::toNativeSeparators(savePath + QStringLiteral(".bak"))),
                        kAppTitle);
    }
    return true;
}

} // namespace nirb::editor
