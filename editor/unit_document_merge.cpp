// A unit changed on disk while it has unsaved edits: its edits merged into the file as it is now.
#include "editor/unit_document.h"

#include "core/unit_merge.h"
#include "editor/kept_lines.h"
#include "editor/program_texts.h"

#include <memory>

namespace nirb::editor {

std::optional<core::UnitMerge> UnitDocument::mergeInto(std::string_view onDisk) const {
    // Only a unit read from its file has rows that stand for that file's lines.
    if (m_weaponText || !m_keptText)
        return std::nullopt;
    std::vector<core::MergeRow> ours;
    ours.reserve(std::size_t(m_rows.rowCount()));
    for (int k = 0; k < m_rows.rowCount(); ++k) {
        const FieldRow& record = m_rows.record(k);
        core::MergeRow row;
        row.name = toU16(m_rows.name(k));
        row.value = toU16(m_rows.value(k));
        if (record.sourceRow >= 0)
            row.sourceRow = std::size_t(record.sourceRow);
        row.section = toU16(sectionName(record.section));
        row.level = sectionLevel(row.section);
        if (record.sourceRow < 0 && record.keptLine) {
            // A removed row put back: written as the line it kept, in the section it stood in.
            row.section = toU16(record.keptLine->sectionName);
            row.level = record.keptLine->level;
            row.keptLine = record.keptLine->text;
            row.keptLineEnd = record.keptLine->lineEnd;
        }
        ours.push_back(std::move(row));
    }
    return core::mergeUnit(*m_keptText, ours, onDisk);
}

bool UnitDocument::adoptMerge(std::string onDisk, const core::UnitMerge& merge) {
    if (!merge.written || !std::holds_alternative<std::string>(*merge.written))
        return false;
    const std::string& mergedBytes = std::get<std::string>(*merge.written);
    core::UnitFileContent merged = core::readUnitBytes(mergedBytes);
    core::UnitFileContent disk = core::readUnitBytes(onDisk);
    if (merged.rows.size() != merge.rows.size()) {
        // The merged rows always read back one for one; should they not, nothing changes.
        m_messages.show(&m_window,
                        QStringLiteral("The edits could not be merged into the file. Nothing was changed."),
                        kAppTitle);
        return false;
    }
    if (const auto problem = checkRowsFit(merged.rows)) {
        reportOpenFailure(m_location.path(), *problem);
        return false;
    }
    // The rows are those of the merged text, each standing for its row line of the file on disk (whose
    // value is its saved value), or added since: a save writes them into the file as it is on disk, and
    // so writes the merged text.
    std::vector<RowContent> rows = rowContents(merged);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const core::MergeRow& row = merge.rows[i];
        RowContent& content = rows[i];
        if (row.sourceRow) {
            content.record.sourceRow = static_cast<std::int32_t>(*row.sourceRow);
            content.savedValue = toQString(disk.rows[*row.sourceRow].value);
            continue;
        }
        // An added row keeps its name as it was given: read back, it would have its line's indentation.
        content.record.sourceRow = -1;
        content.savedValue.reset();
        content.name = toQString(row.name);
        content.record.name = content.name;
        if (!row.keptLine.empty())
            content.record.keptLine = std::make_shared<const KeptLine>(
                KeptLine{row.keptLine, row.keptLineEnd, row.level, toQString(row.section)});
    }
    std::vector<core::RowPlace> savedPlaces = std::move(disk.places);
    showRows(rows);
    m_weaponText.reset();
    becomeCurrentUnit(m_location, std::move(onDisk), outlineOf(std::move(merged)), std::move(savedPlaces));
    m_rowsMovedSinceSave = true;
    return true;
}

} // namespace nirb::editor
