#pragma once

#include "core/check_problem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

struct CheckConfig;

// A comment "// nirb: ignore RULE..." (rule names separated by blanks or commas): it silences the findings
// of those rules on its own line and on the line after it. One that silences nothing is a note of its own
// (unused-ignore), so that stale ones surface.
struct IgnoreComment {
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // its "//", from 1
    std::string text;       // the comment as written, UTF-8
    std::vector<std::string> rules;
    std::string lineText; // the line it stands on, UTF-8
};

// The ignore comment of line (code page bytes, line number from 1), if it holds one.
std::optional<IgnoreComment> ignoreCommentOf(std::string_view line, std::size_t number);

// Every ignore comment of a file's bytes, in line order; none at all, without a look at each line, when the
// bytes never say "nirb:".
std::vector<IgnoreComment> ignoreCommentsOf(std::string_view bytes);

// Whether comment silences a finding of rule standing on line.
bool silences(const IgnoreComment& comment, std::size_t line, std::string_view rule);

// The note of a comment that silenced nothing, at the level the mod gives it (config may be nullptr);
// nothing when the mod turned the rule off.
std::optional<CheckProblem> unusedIgnoreFinding(const std::string& path, const IgnoreComment& comment,
                                                const CheckConfig* config);

} // namespace nirb::core
