#include "core/check_baseline.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace nirb::core {

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

CheckBaseline::Key CheckBaseline::keyOf(const std::string& file, const std::string& rule,
                                        const std::string& lineText) {
    return {std::filesystem::path(file).lexically_normal().generic_string(), rule, trimmed(lineText)};
}

bool CheckBaseline::parse(const std::string& text, std::string& why) {
    m_left.clear();
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("problems") ||
        !document["problems"].is_array()) {
        why = "it is not a baseline written by --write-baseline";
        return false;
    }
    for (const nlohmann::json& entry : document["problems"]) {
        if (!entry.is_object() || !entry.value("file", nlohmann::json()).is_string() ||
            !entry.value("rule", nlohmann::json()).is_string() ||
            !entry.value("line", nlohmann::json()).is_string()) {
            why = "an entry lacks its file, rule or line";
            m_left.clear();
            return false;
        }
        ++m_left[keyOf(entry["file"].get<std::string>(), entry["rule"].get<std::string>(),
                       entry["line"].get<std::string>())];
    }
    return true;
}

std::string CheckBaseline::write(const std::vector<CheckProblem>& problems) {
    nlohmann::json entries = nlohmann::json::array();
    for (const CheckProblem& problem : problems) {
        const auto [file, rule, line] = keyOf(problem.file, problem.rule, problem.lineText);
        entries.push_back({{"file", file}, {"rule", rule}, {"line", line}});
    }
    const nlohmann::json document{{"version", 1}, {"problems", std::move(entries)}};
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool CheckBaseline::takes(const CheckProblem& problem) {
    if (m_left.empty())
        return false;
    const auto found = m_left.find(keyOf(problem.file, problem.rule, problem.lineText));
    if (found == m_left.end() || found->second == 0)
        return false;
    --found->second;
    return true;
}

} // namespace nirb::core
