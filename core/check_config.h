#pragma once

#include "core/catalog.h"
#include "core/check_problem.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nirb::core {

// A mod's own rules for the check, from the file "nirb-check.cfg" at the mod's root:
//
//     # the level of a rule, or off
//     [rules]
//     not-in-catalog = warning
//     set-twice = off
//     # fields the mod uses on purpose, with the kind of their values (switch, number, numbers, text)
//     [fields]
//     sortbias = number
//     # paths not checked, from the mod's root (* and ? match across folders too)
//     [skip]
//     units/old/*
//
// Blank lines and lines starting with "#" or "//" are left alone. The window reads the same file.
struct CheckConfig {
    std::string path;                                                     // the file itself
    std::string root;                                                     // the folder it stands in, absolute
    std::map<std::string, std::optional<CheckLevel>, std::less<>> levels; // nothing: off
    std::map<std::string, FieldKind, std::less<>> fields;                 // by the name in small letters
    std::vector<std::string> skip;

    // The level a finding of rule has under this file (defaultLevel when the file does not name the rule),
    // or nothing when the rule is off.
    std::optional<CheckLevel> levelOf(std::string_view rule, CheckLevel defaultLevel) const;
    // The kind of the field the mod declares (name in any ASCII letter case), or nothing.
    std::optional<FieldKind> fieldKind(std::string_view name) const;
    // Whether the file at path (as given, relative to the working folder or absolute) is skipped.
    bool skips(const std::string& path) const;
};

// A line of the file the check cannot take: the check does not run on a guess.
struct CheckConfigError {
    std::string path;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
};

inline constexpr std::string_view kCheckConfigName = "nirb-check.cfg";

// Reads the file at path; its folder is the mod's root.
std::variant<CheckConfig, CheckConfigError> readCheckConfig(const std::string& path);
// The same from text already read.
std::variant<CheckConfig, CheckConfigError> parseCheckConfig(const std::string& path, std::string_view text);
// The nearest "nirb-check.cfg" in the folder of checkedPath (the folder itself, when it is one) or a folder
// above it, or nothing.
std::optional<std::string> findCheckConfig(const std::string& checkedPath);

} // namespace nirb::core
