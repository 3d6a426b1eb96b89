#include "core/check_ignores.h"

#include "core/check_config.h"
#include "core/code_page.h"
#include "core/text_lines.h"
#include "core/utf8.h"

#include <algorithm>

namespace nirb::core {

namespace {

constexpr std::string_view kIgnoreMark = "nirb:";

bool isBlankByte(char c) {
    return c == ' ' || c == '\t';
}

std::string utf8Of(std::string_view codePageBytes) {
    return toUtf8(decodeCodePage(codePageBytes));
}

} // namespace

std::optional<IgnoreComment> ignoreCommentOf(std::string_view line, std::size_t number) {
    for (std::size_t slashes = line.find("//"); slashes != std::string_view::npos;
         slashes = line.find("//", slashes + 2)) {
        std::size_t at = slashes + 2;
        while (at < line.size() && isBlankByte(line[at]))
            ++at;
        if (line.substr(at, kIgnoreMark.size()) != kIgnoreMark)
            continue;
        at += kIgnoreMark.size();
        while (at < line.size() && isBlankByte(line[at]))
            ++at;
        constexpr std::string_view kIgnore = "ignore";
        if (line.substr(at, kIgnore.size()) != kIgnore)
            continue;
        at += kIgnore.size();
        std::string_view text = line.substr(slashes);
        while (!text.empty() && isBlankByte(text.back()))
            text.remove_suffix(1);
        IgnoreComment comment{number, slashes + 1, utf8Of(text), {}, utf8Of(line)};
        while (at < line.size()) {
            while (at < line.size() && (isBlankByte(line[at]) || line[at] == ','))
                ++at;
            std::size_t end = at;
            while (end < line.size() && !isBlankByte(line[end]) && line[end] != ',')
                ++end;
            if (end > at)
                comment.rules.emplace_back(line.substr(at, end - at));
            at = end;
        }
        return comment;
    }
    return std::nullopt;
}

std::vector<IgnoreComment> ignoreCommentsOf(std::string_view bytes) {
    std::vector<IgnoreComment> comments;
    if (bytes.find(kIgnoreMark) == std::string_view::npos)
        return comments;
    ByteLineReader lines(bytes);
    std::string_view line;
    for (std::size_t number = 1; lines.next(line); ++number) {
        if (line.find(kIgnoreMark) == std::string_view::npos)
            continue;
        if (std::optional<IgnoreComment> comment = ignoreCommentOf(line, number))
            comments.push_back(std::move(*comment));
    }
    return comments;
}

bool silences(const IgnoreComment& comment, std::size_t line, std::string_view rule) {
    return (comment.line == line || comment.line + 1 == line) &&
           std::find(comment.rules.begin(), comment.rules.end(), rule) != comment.rules.end();
}

std::optional<CheckProblem> unusedIgnoreFinding(const std::string& path, const IgnoreComment& comment,
                                                const CheckConfig* config) {
    const RuleInfo* info = findRule(rule::kUnusedIgnore);
    const std::optional<CheckLevel> level =
        config ? config->levelOf(rule::kUnusedIgnore, info->level) : std::optional<CheckLevel>(info->level);
    if (!level)
        return std::nullopt;
    std::string message = std::string("'") + comment.text + "' silences nothing";
    for (const std::string& name : comment.rules) {
        if (!findRule(name))
            message += std::string("; there is no rule '") + name + "'";
    }
    if (comment.rules.empty())
        message += "; it names no rule";
    return CheckProblem{path,    comment.line,    comment.column, *level, std::string(rule::kUnusedIgnore),
                        message, comment.lineText};
}

} // namespace nirb::core
