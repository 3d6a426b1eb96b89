#pragma once

#include "core/check_problem.h"
#include "core/unit_checker.h"

#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

struct CheckConfig;

// What the check reports of one unit file: the checker's problems placed at their line and column, with
// their rule and level, the mod's own rules applied (config may be nullptr), the engine's tags told apart
// from names nobody knows, and lines silenced by ignore comments left out.
//
// An ignore comment is "// nirb: ignore RULE..." (rule names separated by blanks or commas) on the line of
// the finding or the line before it. One that silences nothing is a note of its own (unused-ignore), so that
// stale ones surface.
// more: findings made elsewhere (references into the mod's other folders), which the mod's levels and the
// ignore comments apply to as well.
std::vector<CheckProblem> unitFileFindings(const std::string& path, std::string_view bytes,
                                           const std::vector<Problem>& problems, const CheckConfig* config,
                                           std::vector<CheckProblem> more = {});

// The findings one problem of the unit checker makes, appended to found: what unitFileFindings makes of it,
// ignore comments aside. line: the line the problem stands on, as the file has it.
void appendFindingsOf(const std::string& path, const Problem& problem, std::string_view line,
                      const CheckConfig* config, std::vector<CheckProblem>& found);

// Whether an ignore comment on a finding's line or on the line before it names ruleName.
bool ignoredOnLine(std::string_view line, std::string_view lineBefore, std::string_view ruleName);

// Whether bytes hold an ignore comment at all: a file without problems needs a look only then.
bool holdsIgnoreComment(std::string_view bytes);

// The rule name of a finding of the unit checker.
std::string_view ruleOf(ProblemKind kind);

} // namespace nirb::core
