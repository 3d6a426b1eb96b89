#include "lsp/unit_analysis.h"

#include "core/blanks.h"
#include "core/unit_file.h"

#include <algorithm>

namespace nirb::lsp {

std::string problemCode(core::ProblemKind kind) {
    switch (kind) {
    case core::ProblemKind::UnknownField:
        return "unknown-field";
    case core::ProblemKind::SetTwice:
        return "set-twice";
    case core::ProblemKind::WrongValue:
        return "wrong-kind";
    case core::ProblemKind::UndefinedWeapon:
        return "undefined-weapon";
    case core::ProblemKind::BrokenFile:
        return "broken-file";
    case core::ProblemKind::NotInCatalog:
        return "not-in-catalog";
    }
    return "problem";
}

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

UnitDiagnosis::UnitDiagnosis(core::CheckCatalog& catalog, const core::ModWeapons* weapons)
    : m_catalog(catalog), m_checker(catalog, weapons) {}

void UnitDiagnosis::checkAll(const DocumentText& text) {
    const core::UnitFileContent unit = core::readUnitText(text.text());
    m_checker.check(unit);
    m_rowLines.clear();
    m_rowLines.reserve(unit.places.size());
    for (const core::RowPlace& place : unit.places)
        m_rowLines.push_back(place.line);
}

bool UnitDiagnosis::rowLineChanged(std::size_t line, std::u16string_view lineBefore,
                                   std::u16string_view lineAfter) {
    if (!isPlainRowLine(lineBefore) || !isPlainRowLine(lineAfter))
        return false;
    const core::RowLineParts parts = core::splitRowLine(lineAfter);
    if (parts.hasEquals != core::splitRowLine(lineBefore).hasEquals)
        return false;
    const auto found = std::lower_bound(m_rowLines.begin(), m_rowLines.end(), line + 1);
    if (found == m_rowLines.end() || *found != line + 1)
        return false;
    m_checker.changeRow(std::size_t(found - m_rowLines.begin()),
                        lineAfter.substr(parts.nameBegin, parts.nameEnd - parts.nameBegin),
                        lineAfter.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin));
    return true;
}

std::vector<UnitDiagnostic> UnitDiagnosis::diagnostics(const DocumentText& text, bool notes) const {
    core::CheckCatalog& catalog = m_catalog;
    std::vector<UnitDiagnostic> diagnostics;
    for (core::Problem& problem : m_checker.problems()) {
        if (problem.isNote() && !notes)
            continue;
        UnitDiagnostic diagnostic;
        const std::size_t line = problem.line > 0 ? problem.line - 1 : 0;
        const std::u16string_view lineText = text.line(line);
        const RowSpans spans = rowSpans(lineText);
        std::size_t begin = 0, end = lineText.size();
        switch (problem.kind) {
        case core::ProblemKind::UnknownField:
        case core::ProblemKind::SetTwice:
        case core::ProblemKind::NotInCatalog:
            begin = spans.nameBegin, end = spans.nameEnd;
            break;
        case core::ProblemKind::WrongValue:
        case core::ProblemKind::UndefinedWeapon:
            begin = spans.valueBegin, end = spans.valueEnd;
            break;
        case core::ProblemKind::BrokenFile:
            break;
        }
        if (begin == end && problem.kind != core::ProblemKind::BrokenFile)
            begin = 0, end = lineText.size(); // an empty value: the whole line shows where
        diagnostic.range = {{line, begin}, {line, end}};
        diagnostic.code = problemCode(problem.kind);
        diagnostic.message = std::move(problem.message);
        diagnostic.note = problem.isNote();
        if (problem.kind == core::ProblemKind::UnknownField) {
            const std::u16string_view field =
                lineText.substr(spans.nameBegin, spans.nameEnd - spans.nameBegin);
            const core::FieldSuggester::Answer answer = catalog.suggester().ask(field);
            if (answer.suggestion >= 0)
                diagnostic.replacement = catalog.catalog().fieldNames[std::size_t(answer.suggestion)];
        }
        diagnostics.push_back(std::move(diagnostic));
    }
    return diagnostics;
}

} // namespace nirb::lsp
