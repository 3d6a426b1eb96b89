#include "core/engine_unit_tags.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace nirb::core {

namespace {

std::string folded(std::string_view name) {
    std::string text(name);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

bool isInteger(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isFloat(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

const EngineUnitTag* findEngineUnitTag(std::string_view name) {
    const std::vector<EngineUnitTag>& tags = engineUnitTags();
    const std::string key = folded(name);
    const auto found =
        std::lower_bound(tags.begin(), tags.end(), key,
                         [](const EngineUnitTag& tag, const std::string& k) { return tag.folded < k; });
    return found != tags.end() && found->folded == key ? &*found : nullptr;
}

std::string_view engineTagTypeName(EngineTagType type) {
    switch (type) {
    case EngineTagType::Bool:
        return "bool";
    case EngineTagType::Int:
        return "int";
    case EngineTagType::Float:
        return "float";
    case EngineTagType::Float3:
        return "float[3]";
    case EngineTagType::String:
        return "string";
    }
    return "string";
}

bool fitsEngineTagType(EngineTagType type, std::string_view value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && blank(value.back()))
        value.remove_suffix(1);
    switch (type) {
    case EngineTagType::Bool: {
        const std::string word = folded(value);
        return word == "0" || word == "1" || word == "true" || word == "false";
    }
    case EngineTagType::Int:
        return isInteger(value);
    case EngineTagType::Float:
        return isFloat(value);
    case EngineTagType::Float3: {
        std::size_t count = 0;
        std::size_t at = 0;
        while (at < value.size()) {
            while (at < value.size() && (blank(value[at]) || value[at] == ','))
                ++at;
            if (at == value.size())
                break;
            std::size_t end = at;
            while (end < value.size() && !blank(value[end]) && value[end] != ',')
                ++end;
            if (!isFloat(value.substr(at, end - at)))
                return false;
            ++count;
            at = end;
        }
        return count == 3;
    }
    case EngineTagType::String:
        return true;
    }
    return true;
}

} // namespace nirb::core
