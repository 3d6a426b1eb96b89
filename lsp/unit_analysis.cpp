#include "lsp/unit_analysis.h"

#include "core/blanks.h"
#include "core/check_findings.h"
#include "core/field_suggester.h"
#include "core/unit_file.h"
#include "lsp/weapon_index.h"

#include <algorithm>
#include <iterator>

namespace nirb::lsp {

RowSpans rowSpans(std::u16string_view line) {
    const core::RowLineParts parts = core::splitRowLine(line);
    RowSpans spans;
    spans.hasEquals = parts.hasEquals;
    auto trimmedSpan = [&](std::size_t begin, std::size_t end, std::size_t& outBegin, std::size_t& outEnd) {
        while (begin < end && core::isBlank(line[begin]))
            ++begin;
        while (end > begin && core::isBlank(line[end - 1]))
            --end;
        outBegin = begin;
        outEnd = end;
    };
    trimmedSpan(parts.nameBegin, parts.nameEnd, spans.nameBegin, spans.nameEnd);
    trimmedSpan(parts.valueBegin, parts.valueEnd, spans.valueBegin, spans.valueEnd);
    return spans;
}

namespace {

// Whether a row line is one whose change the checker can take as a row's change: a row line (with its ";")
// that the reader takes apart, holding nothing that opens or closes a section or brace.
bool isPlainRowLine(std::u16string_view line) {
    return line.size() <= core::kMaxLineLength && line.find(u';') != std::u16string_view::npos &&
           line.find_first_of(u"{}[]") == std::u16string_view::npos;
}

} // namespace

UnitDiagnosis::UnitDiagnosis(core::CheckCatalog& catalog, const core::ModWeapons* weapons,
                             const core::CheckConfig* config)
    : m_catalog(catalog), m_config(config), m_checker(catalog, weapons) {}

void UnitDiagnosis::checkAll(const DocumentText& text) {
    const core::UnitFileContent unit = core::readUnitText(text.text());
    m_checker.check(unit);
    m_rowLines.clear();
    m_rowLines.reserve(unit.places.size());
    for (const core::RowPlace& place : unit.places)
        m_rowLines.push_back(place.line);
    m_rowNames.clear();
    m_rowNames.reserve(unit.rows.size());
    for (const core::UnitRow& row : unit.rows)
        m_rowNames.push_back(core::foldedName(core::trimBlanks(row.name)));
    m_haveDiagnostics = false;
    m_changedRows.clear();
}

void UnitDiagnosis::markRowsNamed(std::u16string_view foldedName) {
    for (std::size_t row = 0; row < m_rowNames.size(); ++row) {
        if (m_rowNames[row] == foldedName)
            m_changedRows.push_back(row);
    }
}

bool UnitDiagnosis::rowLineChanged(std::size_t line, std::u16string_view lineBefore,
                                   std::u16string_view lineAfter) {
    if (!isPlainRowLine(lineBefore) || !isPlainRowLine(lineAfter))
        return false;
    // An ignore comment on a row line also silences the next line's findings, which are not checked again
    // here.
    if (lineBefore.find(u"nirb:") != std::u16string_view::npos ||
        lineAfter.find(u"nirb:") != std::u16string_view::npos)
        return false;
    const core::RowLineParts parts = core::splitRowLine(lineAfter);
    if (parts.hasEquals != core::splitRowLine(lineBefore).hasEquals)
        return false;
    const auto found = std::lower_bound(m_rowLines.begin(), m_rowLines.end(), line + 1);
    if (found == m_rowLines.end() || *found != line + 1)
        return false;
    const auto row = std::size_t(found - m_rowLines.begin());
    const std::u16string_view name = lineAfter.substr(parts.nameBegin, parts.nameEnd - parts.nameBegin);
    m_checker.changeRow(row, name, lineAfter.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin));
    m_changedRows.push_back(row);
    if (row < m_rowNames.size()) {
        std::u16string folded = core::foldedName(core::trimBlanks(name));
        if (folded != m_rowNames[row]) {
            // The rows of its old name and of its new one: which of them was set first may have changed.
            markRowsNamed(m_rowNames[row]);
            m_rowNames[row] = std::move(folded);
            markRowsNamed(m_rowNames[row]);
        }
    }
    return true;
}

std::vector<UnitDiagnostic>& UnitDiagnosis::diagnostics(const DocumentText& text, bool notes) {
    const bool fileProblem = std::any_of(m_diagnostics.begin(), m_diagnostics.end(),
                                         [](const UnitDiagnostic& d) { return d.code == "broken-file"; });
    if (!m_haveDiagnostics || m_diagnosticsWithNotes != notes || fileProblem) {
        m_diagnostics.clear();
        for (const core::Problem& problem : m_checker.problems())
            appendDiagnostics(problem, text, notes, m_diagnostics);
        m_haveDiagnostics = true;
        m_diagnosticsWithNotes = notes;
        m_changedRows.clear();
        return m_diagnostics;
    }
    if (m_changedRows.empty())
        return m_diagnostics;
    std::sort(m_changedRows.begin(), m_changedRows.end());
    m_changedRows.erase(std::unique(m_changedRows.begin(), m_changedRows.end()), m_changedRows.end());
    // The changed rows' problems go, in one pass; theirs are made again and put in line order.
    std::vector<std::size_t> lines; // from 0, ascending as the rows are
    lines.reserve(m_changedRows.size());
    for (const std::size_t row : m_changedRows)
        lines.push_back(m_rowLines[row] - 1);
    std::erase_if(m_diagnostics, [&](const UnitDiagnostic& diagnostic) {
        return std::binary_search(lines.begin(), lines.end(), diagnostic.range.start.line);
    });
    std::vector<UnitDiagnostic> fresh;
    for (const std::size_t row : m_changedRows) {
        for (const core::Problem& problem : m_checker.rowProblems(row))
            appendDiagnostics(problem, text, notes, fresh);
    }
    m_changedRows.clear();
    if (fresh.empty())
        return m_diagnostics;
    std::vector<UnitDiagnostic> merged;
    merged.reserve(m_diagnostics.size() + fresh.size());
    std::merge(std::make_move_iterator(m_diagnostics.begin()), std::make_move_iterator(m_diagnostics.end()),
               std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
               std::back_inserter(merged), [](const UnitDiagnostic& a, const UnitDiagnostic& b) {
                   return a.range.start.line < b.range.start.line;
               });
    m_diagnostics = std::move(merged);
    return m_diagnostics;
}

void UnitDiagnosis::appendDiagnostics(const core::Problem& problem, const DocumentText& text, bool notes,
                                      std::vector<UnitDiagnostic>& out) const {
    const std::size_t line = problem.line > 0 ? problem.line - 1 : 0;
    const std::u16string_view lineText = text.line(line);
    // The code page has one byte a character, so that the findings' columns are the line's UTF-16 units.
    const std::string lineBytes = codePageBytes(lineText);
    std::vector<core::CheckProblem> findings;
    core::appendFindingsOf({}, problem, lineBytes, m_config, findings);
    if (findings.empty())
        return;
    const std::string lineBefore = line > 0 ? codePageBytes(text.line(line - 1)) : std::string();
    const RowSpans spans = rowSpans(lineText);
    for (core::CheckProblem& finding : findings) {
        if (finding.level == core::CheckLevel::Note && !notes)
            continue;
        if (core::ignoredOnLine(lineBytes, lineBefore, finding.rule))
            continue;
        UnitDiagnostic diagnostic;
        // A finding is about the name or the value its column points at; the file's own problems are about
        // the whole line, as is an empty name or value.
        std::size_t begin = 0, end = lineText.size();
        const std::size_t at = finding.column > 0 ? finding.column - 1 : 0;
        if (problem.kind != core::ProblemKind::BrokenFile) {
            if (at == spans.valueBegin && spans.valueEnd > spans.valueBegin)
                begin = spans.valueBegin, end = spans.valueEnd;
            else if (at == spans.nameBegin && spans.nameEnd > spans.nameBegin)
                begin = spans.nameBegin, end = spans.nameEnd;
        }
        diagnostic.range = {{line, begin}, {line, end}};
        diagnostic.code = std::move(finding.rule);
        diagnostic.message = std::move(finding.message);
        diagnostic.note = finding.level == core::CheckLevel::Note;
        diagnostic.error = finding.level == core::CheckLevel::Error;
        if (diagnostic.code == core::rule::kUnknownField) {
            const std::u16string_view field =
                lineText.substr(spans.nameBegin, spans.nameEnd - spans.nameBegin);
            const core::FieldSuggester::Answer answer = m_catalog.suggester().ask(field);
            if (answer.suggestion >= 0)
                diagnostic.replacement = m_catalog.catalog().fieldNames[std::size_t(answer.suggestion)];
        }
        out.push_back(std::move(diagnostic));
    }
}

} // namespace nirb::lsp
