#include "shell/check_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace nirb::shell {

namespace {

using nlohmann::json;

std::string withThousandsOf(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(digits.begin() + std::ptrdiff_t(at - 3), ',');
    return digits;
}

std::string plural(std::size_t count, const char* one, const char* many) {
    return withThousandsOf(count) + " " + (count == 1 ? one : many);
}

void appendEscaped(std::string& out, unsigned value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xf];
    out += kDigits[value & 0xf];
}

// Workflow commands end a value at a line end, and a property at ":" or ",": those are written as "%0A"...
std::string githubEscaped(std::string_view text, bool property) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        case ':':
            out += property ? "%3A" : ":";
            break;
        case ',':
            out += property ? "%2C" : ",";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string_view githubCommand(core::CheckLevel level) {
    switch (level) {
    case core::CheckLevel::Error:
        return "error";
    case core::CheckLevel::Warning:
        return "warning";
    case core::CheckLevel::Note:
        return "notice";
    }
    return "warning";
}

std::string dumped(const json& document) {
    // Text from unit files is in the code page, decoded to UTF-8; only paths may hold bytes that are no
    // UTF-8, and those are replaced rather than failing the whole report.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

json problemJson(const core::CheckProblem& problem) {
    return {{"file", problem.file},     {"line", problem.line},
            {"column", problem.column}, {"level", std::string(core::levelName(problem.level))},
            {"rule", problem.rule},     {"message", problem.message}};
}

// A relative URI reference for a path: the characters a URI leaves alone, and "%XX" for the others.
std::string uriOf(std::string_view path) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::string_view("-._~/").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xf];
        }
    }
    return out;
}

} // namespace

std::optional<CheckFormat> checkFormatNamed(std::string_view name) {
    if (name == "text")
        return CheckFormat::Text;
    if (name == "github")
        return CheckFormat::Github;
    if (name == "json")
        return CheckFormat::Json;
    if (name == "sarif")
        return CheckFormat::Sarif;
    return std::nullopt;
}

void CheckTotals::count(core::CheckLevel level) {
    switch (level) {
    case core::CheckLevel::Error:
        ++errors;
        break;
    case core::CheckLevel::Warning:
        ++warnings;
        break;
    case core::CheckLevel::Note:
        ++notes;
        break;
    }
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            appendEscaped(out, byte);
        } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080 to U+009F: the C1 controls, among them a terminal's one-character escape U+009B.
            appendEscaped(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string textLine(const core::CheckProblem& problem) {
    std::string line = printable(problem.file);
    line += ':';
    line += std::to_string(problem.line);
    line += ':';
    line += std::to_string(problem.column);
    line += ": ";
    line += core::levelName(problem.level);
    line += ": ";
    line += printable(problem.message);
    line += " [";
    line += problem.rule;
    line += "]\n";
    return line;
}

std::string githubLine(const core::CheckProblem& problem) {
    std::string line = "::";
    line += githubCommand(problem.level);
    line += std::string(" file=") + githubEscaped(printable(problem.file), true);
    line += std::string(",line=") + std::to_string(problem.line);
    line += std::string(",col=") + std::to_string(problem.column);
    line += std::string(",title=") + githubEscaped(problem.rule, true);
    line += std::string("::") + githubEscaped(printable(problem.message), false);
    line += '\n';
    return line;
}

std::string summaryLine(const CheckTotals& totals) {
    std::string line = plural(totals.files, "file", "files") + ", " +
                       plural(totals.problems(), "problem", "problems") + ", " +
                       plural(totals.notes, "note", "notes");
    if (totals.inBaseline > 0)
        line += std::string(", ") + withThousandsOf(totals.inBaseline) + " in the baseline";
    return line + "\n";
}

std::string markdownSummary(const std::vector<core::CheckProblem>& problems, const CheckTotals& totals) {
    const auto cell = [](std::string_view text) {
        std::string out;
        for (const char c : printable(text)) {
            if (c == '|' || c == '`' || c == '*' || c == '_' || c == '[' || c == ']' || c == '<' || c == '\\')
                out += '\\';
            out += c;
        }
        return out;
    };
    std::map<std::pair<std::string, core::CheckLevel>, std::size_t> byRule;
    std::map<std::string, std::size_t> byFile;
    for (const core::CheckProblem& problem : problems) {
        ++byRule[{problem.rule, problem.level}];
        if (problem.level != core::CheckLevel::Note)
            ++byFile[problem.file];
    }
    std::string out = std::string("### nirb --check\n\n") + summaryLine(totals) + "\n";
    if (!byRule.empty()) {
        out += "| Rule | Level | Count |\n|---|---|---:|\n";
        for (const auto& [key, count] : byRule)
            out += std::string("| ") + key.first + " | " + std::string(core::levelName(key.second)) + " | " +
                   withThousandsOf(count) + " |\n";
        out += "\n";
    }
    if (!byFile.empty()) {
        std::vector<std::pair<std::string, std::size_t>> files(byFile.begin(), byFile.end());
        std::stable_sort(files.begin(), files.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        constexpr std::size_t kFilesShown = 10;
        out += "Files with the most problems:\n\n| File | Problems |\n|---|---:|\n";
        for (std::size_t i = 0; i < std::min(files.size(), kFilesShown); ++i)
            out +=
                std::string("| ") + cell(files[i].first) + " | " + withThousandsOf(files[i].second) + " |\n";
        out += "\n";
    }
    return out;
}

std::string jsonReport(const std::vector<core::CheckProblem>& problems, const CheckTotals& totals,
                       const std::vector<UncheckedPath>& unchecked) {
    json list = json::array();
    std::map<std::string, std::size_t> byRule;
    for (const core::CheckProblem& problem : problems) {
        list.push_back(problemJson(problem));
        ++byRule[problem.rule];
    }
    json notChecked = json::array();
    for (const UncheckedPath& path : unchecked)
        notChecked.push_back({{"path", path.path}, {"reason", path.reason}});
    const json document{{"version", 1},
                        {"problems", std::move(list)},
                        {"unchecked", std::move(notChecked)},
                        {"summary",
                         {{"files", totals.files},
                          {"errors", totals.errors},
                          {"warnings", totals.warnings},
                          {"notes", totals.notes},
                          {"inBaseline", totals.inBaseline},
                          {"byRule", byRule}}}};
    return dumped(document);
}

std::string sarifReport(const std::vector<core::CheckProblem>& problems,
                        const std::vector<UncheckedPath>& unchecked) {
    json rules = json::array();
    std::map<std::string, std::size_t, std::less<>> ruleIndex;
    for (const core::RuleInfo* info = core::allRulesBegin(); info != core::allRulesEnd(); ++info) {
        ruleIndex.emplace(std::string(info->name), rules.size());
        rules.push_back({{"id", std::string(info->name)},
                         {"shortDescription", {{"text", std::string(info->summary)}}},
                         {"defaultConfiguration", {{"level", std::string(core::levelName(info->level))}}}});
    }
    json results = json::array();
    for (const core::CheckProblem& problem : problems) {
        json result{
            {"ruleId", problem.rule},
            {"level", std::string(core::levelName(problem.level))},
            {"message", {{"text", problem.message}}},
            {"locations",
             json::array(
                 {{{"physicalLocation",
                    {{"artifactLocation", {{"uri", uriOf(problem.file)}}},
                     {"region", {{"startLine", problem.line}, {"startColumn", problem.column}}}}}}})}};
        if (const auto found = ruleIndex.find(problem.rule); found != ruleIndex.end())
            result["ruleIndex"] = found->second;
        results.push_back(std::move(result));
    }
    json notifications = json::array();
    for (const UncheckedPath& path : unchecked)
        notifications.push_back(
            {{"level", "error"},
             {"message", {{"text", std::string("cannot check '") + path.path + "': " + path.reason}}}});
    json run{{"tool", {{"driver", {{"name", "nirb"}, {"rules", std::move(rules)}}}}},
             {"results", std::move(results)},
             {"invocations", json::array({{{"executionSuccessful", unchecked.empty()},
                                           {"toolExecutionNotifications", std::move(notifications)}}})}};
    const json document{{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                        {"version", "2.1.0"},
                        {"runs", json::array({std::move(run)})}};
    return dumped(document);
}

} // namespace nirb::shell
