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

CheckBaseline::Key CheckBaseline::absoluteKeyOf(const std::string& folder, const std::string& file,
                                                const std::string& rule, const std::string& lineText) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path(file);
    if (!folder.empty() && path.is_relative())
        path = fs::path(folder) / path;
    const fs::path absolute = fs::absolute(path, error);
    return {(error ? path : absolute).lexically_normal().generic_string(), rule, trimmed(lineText)};
}

bool CheckBaseline::parse(const std::string& text, std::string& why, const std::string& baselineFolder) {
    m_left.clear();
    m_entries.clear();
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
            m_entries.clear();
            return false;
        }
        const std::string file = entry["file"].get<std::string>();
        const std::string rule = entry["rule"].get<std::string>();
        const std::string line = entry["line"].get<std::string>();
        // The entry's place from the working folder, and from the baseline's folder when that is another.
        const Key fromHere = absoluteKeyOf({}, file, rule, line);
        const auto [found, fresh] = m_entries.try_emplace(fromHere, m_left.size());
        if (fresh)
            m_left.push_back(0);
        ++m_left[found->second];
        if (!baselineFolder.empty())
            m_entries.try_emplace(absoluteKeyOf(baselineFolder, file, rule, line), found->second);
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
    if (m_entries.empty())
        return false;
    const auto found = m_entries.find(absoluteKeyOf({}, problem.file, problem.rule, problem.lineText));
    if (found == m_entries.end() || m_left[found->second] == 0)
        return false;
    --m_left[found->second];
    return true;
}

} // namespace nirb::core
