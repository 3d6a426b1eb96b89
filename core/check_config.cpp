#include "core/check_config.h"

#include "core/text_lines.h"
#include "core/whole_file.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

namespace nirb::core {

namespace fs = std::filesystem;

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return out;
}

std::optional<FieldKind> kindNamed(std::string_view word) {
    if (word == "switch")
        return FieldKind::Switch;
    if (word == "number")
        return FieldKind::Number;
    if (word == "numbers")
        return FieldKind::Numbers;
    if (word == "text")
        return FieldKind::Text;
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

} // namespace

std::optional<CheckLevel> CheckConfig::levelOf(std::string_view rule, CheckLevel defaultLevel) const {
    const auto found = levels.find(rule);
    return found == levels.end() ? std::optional<CheckLevel>(defaultLevel) : found->second;
}

std::optional<FieldKind> CheckConfig::fieldKind(std::string_view name) const {
    if (fields.empty())
        return std::nullopt;
    const auto found = fields.find(lowered(name));
    return found == fields.end() ? std::nullopt : std::optional<FieldKind>(found->second);
}

bool CheckConfig::skips(const std::string& path) const {
    if (skip.empty())
        return false;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    if (error)
        return false;
    const std::string relative = absolute.lexically_relative(root).generic_string();
    if (relative.empty() || relative.starts_with(".."))
        return false;
    return std::any_of(skip.begin(), skip.end(), [&](const std::string& pattern) {
        // "units/old/" skips everything below that folder.
        if (pattern.ends_with('/'))
            return relative.starts_with(pattern);
        return fnmatch(pattern.c_str(), relative.c_str(), 0) == 0;
    });
}

std::variant<CheckConfig, CheckConfigError> parseCheckConfig(const std::string& path, std::string_view text) {
    CheckConfig config;
    config.path = path;
    std::error_code error;
    config.root = fs::absolute(fs::path(path).parent_path(), error).lexically_normal().string();
    enum class Part { None, Rules, Fields, Skip } part = Part::None;
    ByteLineReader lines(text);
    std::string_view line;
    for (std::size_t number = 1; lines.next(line); ++number) {
        const std::string_view content = trimmed(line);
        const auto fail = [&](std::string message, std::string_view at) -> CheckConfigError {
            const std::size_t column = at.empty() ? 1 : std::size_t(at.data() - line.data()) + 1;
            return CheckConfigError{path, number, column, std::move(message)};
        };
        if (content.empty() || content.starts_with('#') || content.starts_with("//"))
            continue;
        if (content.starts_with('[')) {
            const std::string name = lowered(content);
            if (name == "[rules]")
                part = Part::Rules;
            else if (name == "[fields]")
                part = Part::Fields;
            else if (name == "[skip]")
                part = Part::Skip;
            else
                return fail(std::string("unknown section ") + quoted(content) +
                                "; the sections are [rules], [fields] and [skip]",
                            content);
            continue;
        }
        if (part == Part::None)
            return fail("a line before any section ([rules], [fields] or [skip])", content);
        if (part == Part::Skip) {
            config.skip.emplace_back(content);
            continue;
        }
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos)
            return fail("expected name = value", content);
        const std::string_view key = trimmed(content.substr(0, equals));
        const std::string_view value = trimmed(content.substr(equals + 1));
        if (key.empty())
            return fail("expected a name before '='", content);
        if (part == Part::Rules) {
            if (!findRule(key))
                return fail(std::string("unknown rule ") + quoted(key), key);
            const std::string word = lowered(value);
            if (word == "off") {
                config.levels[std::string(key)] = std::nullopt;
            } else if (const std::optional<CheckLevel> level = levelNamed(word)) {
                config.levels[std::string(key)] = *level;
            } else {
                return fail(std::string("unknown level ") + quoted(value) + " of " + quoted(key) +
                                "; the levels are error, warning, note and off",
                            value);
            }
        } else {
            const std::optional<FieldKind> kind = kindNamed(lowered(value));
            if (!kind)
                return fail(std::string("unknown kind ") + quoted(value) + " of " + quoted(key) +
                                "; the kinds are switch, number, numbers and text",
                            value);
            config.fields[lowered(key)] = *kind;
        }
    }
    return config;
}

std::variant<CheckConfig, CheckConfigError> readCheckConfig(const std::string& path) {
    // A settings file is small; one that is not is not one.
    const FileBytes file = readWholeFile(path, 1 << 20);
    if (file.error)
        return CheckConfigError{path, 0, 0, std::string("cannot read it: ") + file.error.message()};
    return parseCheckConfig(path, file.bytes);
}

std::optional<std::string> findCheckConfig(const std::string& checkedPath) {
    std::error_code error;
    fs::path folder = fs::absolute(checkedPath, error).lexically_normal();
    if (error)
        return std::nullopt;
    if (!fs::is_directory(folder, error))
        folder = folder.parent_path();
    for (;;) {
        const fs::path candidate = folder / kCheckConfigName;
        if (fs::exists(candidate, error))
            return candidate.string();
        const fs::path parent = folder.parent_path();
        if (parent == folder)
            return std::nullopt;
        folder = parent;
    }
}

} // namespace nirb::core
