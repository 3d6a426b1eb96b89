#include "core/check_findings.h"

#include "core/blanks.h"
#include "core/check_config.h"
#include "core/check_ignores.h"
#include "core/code_page.h"
#include "core/engine_unit_tags.h"
#include "core/text_lines.h"
#include "core/unit_file.h"
#include "core/utf8.h"
#include "core/value_kind.h"

#include <algorithm>

namespace nirb::core {

namespace {

constexpr std::string_view kIgnoreMark = "nirb:";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the text of line from begin to end starts once blanks are passed, and the text without blanks
// around it.
struct Piece {
    std::size_t at = 0;
    std::string_view text;
};
Piece pieceOf(std::string_view line, std::size_t begin, std::size_t end) {
    end = std::min(end, line.size());
    begin = std::min(begin, end);
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    return {begin, line.substr(begin, end - begin)};
}

std::string utf8Of(std::string_view codePageBytes) {
    return toUtf8(decodeCodePage(codePageBytes));
}

std::string quoted(std::string_view codePageBytes) {
    return std::string("'") + utf8Of(codePageBytes) + "'";
}

// The message of a value that is not of the kind the mod declared for its field; nothing when it is.
std::optional<std::string> wrongDeclaredKind(FieldKind kind, std::string_view field, std::string_view value) {
    const std::u16string text = decodeCodePage(value);
    switch (kind) {
    case FieldKind::Switch:
        if (isSwitch(text))
            return std::nullopt;
        return quoted(field) + " is a switch (0 or 1), not " + quoted(value);
    case FieldKind::Number:
        if (isNumber(text))
            return std::nullopt;
        return quoted(field) + " expects a number, not " + quoted(value);
    case FieldKind::Numbers:
        if (isNumberList(text))
            return std::nullopt;
        return quoted(field) + " expects numbers separated by blanks, not " + quoted(value);
    case FieldKind::None:
    case FieldKind::Text:
        break;
    }
    return std::nullopt;
}

bool atValue(ProblemKind kind) {
    return kind == ProblemKind::WrongValue || kind == ProblemKind::UndefinedWeapon;
}

} // namespace

std::string_view ruleOf(ProblemKind kind) {
    switch (kind) {
    case ProblemKind::UnknownField:
        return rule::kUnknownField;
    case ProblemKind::SetTwice:
        return rule::kSetTwice;
    case ProblemKind::WrongValue:
        return rule::kWrongKind;
    case ProblemKind::UndefinedWeapon:
        return rule::kUndefinedWeapon;
    case ProblemKind::BrokenFile:
        return rule::kBrokenFile;
    case ProblemKind::NotInCatalog:
        return rule::kNotInCatalog;
    }
    return rule::kUnknownField;
}

bool holdsIgnoreComment(std::string_view bytes) {
    return bytes.find(kIgnoreMark) != std::string_view::npos;
}

void appendFindingsOf(const std::string& path, const Problem& problem, std::string_view line,
                      const CheckConfig* config, std::vector<CheckProblem>& found) {
    const auto add = [&](std::string_view ruleName, std::size_t column, std::string message) {
        const RuleInfo* info = findRule(ruleName);
        const CheckLevel defaultLevel = info ? info->level : CheckLevel::Warning;
        const std::optional<CheckLevel> level =
            config ? config->levelOf(ruleName, defaultLevel) : defaultLevel;
        if (!level)
            return; // the mod turned the rule off
        found.push_back(CheckProblem{path, problem.line, column, *level, std::string(ruleName),
                                     std::move(message), utf8Of(line)});
    };
    const RowLineParts parts = splitRowLine(line);
    const Piece name = pieceOf(line, parts.nameBegin, parts.nameEnd);
    const Piece value = pieceOf(line, parts.valueBegin, parts.valueEnd);
    const std::size_t nameColumn = name.at + 1;
    const std::size_t valueColumn = value.at + 1;
    if (problem.kind == ProblemKind::UnknownField || problem.kind == ProblemKind::NotInCatalog) {
        // A field the mod uses on purpose is known, and its value is held to the kind it was given.
        if (const std::optional<FieldKind> kind = config ? config->fieldKind(name.text) : std::nullopt) {
            if (auto message = wrongDeclaredKind(*kind, name.text, value.text))
                add(rule::kWrongKind, valueColumn, std::move(*message));
            return;
        }
        // A name the engine reads is no mistake, but its value must be what the engine expects.
        if (const EngineUnitTag* tag = findEngineUnitTag(name.text)) {
            const std::string type(engineTagTypeName(tag->type));
            add(rule::kEngineTag, nameColumn,
                quoted(name.text) + " is not in the field catalog; the engine reads it as its " + type +
                    " tag '" + std::string(tag->name) + "'");
            if (!fitsEngineTagType(tag->type, value.text))
                add(rule::kWrongKind, valueColumn,
                    quoted(name.text) + " is a " + type + " tag of the engine, not " + quoted(value.text));
            return;
        }
    }
    const std::size_t column = problem.kind == ProblemKind::BrokenFile ? 1
                               : atValue(problem.kind)                 ? valueColumn
                                                                       : nameColumn;
    add(ruleOf(problem.kind), column, problem.message);
}

bool ignoredOnLine(std::string_view line, std::string_view lineBefore, std::string_view ruleName) {
    for (const std::string_view text : {line, lineBefore}) {
        if (!holdsIgnoreComment(text))
            continue;
        const std::optional<IgnoreComment> comment = ignoreCommentOf(text, 0);
        if (comment &&
            std::find(comment->rules.begin(), comment->rules.end(), ruleName) != comment->rules.end())
            return true;
    }
    return false;
}

std::vector<CheckProblem> unitFileFindings(const std::string& path, std::string_view bytes,
                                           const std::vector<Problem>& problems, const CheckConfig* config,
                                           std::vector<CheckProblem> more) {
    // The lines the problems stand on (they come by line), and every ignore comment.
    const bool ignores = holdsIgnoreComment(bytes);
    std::size_t lastLine = 0;
    for (const Problem& problem : problems)
        lastLine = std::max(lastLine, problem.line);
    std::vector<std::string_view> lineOf(problems.size());
    std::vector<std::size_t> byLine(problems.size());
    for (std::size_t k = 0; k < byLine.size(); ++k)
        byLine[k] = k;
    std::stable_sort(byLine.begin(), byLine.end(),
                     [&](std::size_t a, std::size_t b) { return problems[a].line < problems[b].line; });
    std::vector<IgnoreComment> comments;
    {
        std::size_t next = 0;
        ByteLineReader lines(bytes);
        std::string_view line;
        for (std::size_t number = 1; (ignores || number <= lastLine) && lines.next(line); ++number) {
            if (ignores && line.find(kIgnoreMark) != std::string_view::npos) {
                if (std::optional<IgnoreComment> comment = ignoreCommentOf(line, number))
                    comments.push_back(std::move(*comment));
            }
            for (; next < byLine.size() && problems[byLine[next]].line <= number; ++next)
                lineOf[byLine[next]] = problems[byLine[next]].line == number ? line : std::string_view();
        }
    }

    std::vector<CheckProblem> found;
    for (std::size_t k = 0; k < problems.size(); ++k)
        appendFindingsOf(path, problems[k], lineOf[k], config, found);

    for (CheckProblem& problem : more) {
        const std::optional<CheckLevel> level =
            config ? config->levelOf(problem.rule, problem.level) : problem.level;
        if (!level)
            continue;
        problem.level = *level;
        found.push_back(std::move(problem));
    }
    if (comments.empty()) {
        if (!more.empty())
            std::stable_sort(found.begin(), found.end(),
                             [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
        return found;
    }
    std::vector<bool> used(comments.size(), false);
    std::erase_if(found, [&](const CheckProblem& problem) {
        for (std::size_t c = 0; c < comments.size(); ++c) {
            if (silences(comments[c], problem.line, problem.rule)) {
                used[c] = true;
                return true;
            }
        }
        return false;
    });
    for (std::size_t c = 0; c < comments.size(); ++c) {
        if (used[c])
            continue;
        if (std::optional<CheckProblem> note = unusedIgnoreFinding(path, comments[c], config))
            found.push_back(std::move(*note));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
    return found;
}

} // namespace nirb::core
