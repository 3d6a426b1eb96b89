#pragma once

#include "core/check_problem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::shell {

// How `nirb --check` prints what it found.
enum class CheckFormat {
    Text,   // "path:line:column: level: message [rule]", as compilers print theirs
    Github, // GitHub Actions workflow commands, which annotate the line on the pull request
    Json,   // one document with every problem and the counts
    Sarif,  // a SARIF 2.1.0 log, which code-scanning pages read
};
std::optional<CheckFormat> checkFormatNamed(std::string_view name);

// The counts of a check.
struct CheckTotals {
    std::size_t files = 0;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t notes = 0;
    std::size_t inBaseline = 0; // left out as the baseline already holds them

    void count(core::CheckLevel level);
    std::size_t problems() const { return errors + warnings; }
};

// A path or file that could not be checked, with the reason.
struct UncheckedPath {
    std::string path;
    std::string reason;
};

// text as it is, but for every character that is not printable (control characters, among them NUL and
// the escape of terminal sequences, DEL, and the C1 controls of UTF-8), which is written "\x1b": what a unit
// file holds never acts on the terminal or the CI log it is printed to.
std::string printable(std::string_view text);

std::string textLine(const core::CheckProblem& problem);
std::string githubLine(const core::CheckProblem& problem);
// "3 files, 2 problems, 1 note", with the problems the baseline took when there were some.
std::string summaryLine(const CheckTotals& totals);
// Markdown for the page of a CI run, which shows only the first few annotations: the counts by rule, and the
// files with the most problems.
std::string markdownSummary(const std::vector<core::CheckProblem>& problems, const CheckTotals& totals);
std::string jsonReport(const std::vector<core::CheckProblem>& problems, const CheckTotals& totals,
                       const std::vector<UncheckedPath>& unchecked);
std::string sarifReport(const std::vector<core::CheckProblem>& problems,
                        const std::vector<UncheckedPath>& unchecked);

} // namespace nirb::shell
