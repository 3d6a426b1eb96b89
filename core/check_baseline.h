#pragma once

#include "core/check_problem.h"

#include <map>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace nirb::core {

// The problems a mod already had when it started checking in CI: a check with the baseline reports only
// new ones. An entry names the file, the rule and the text of the line (blanks around it removed), not the
// line's number, so that it still matches once lines are added above it. Two equal lines with the same
// problem need two entries.
//
// A file is written as the check was given it; it matches the same file however a later check names it
// (relative or absolute, "./" or not), read from the working folder or from the baseline's own folder.
class CheckBaseline {
public:
    // A JSON document {"version": 1, "problems": [{"file", "rule", "line"}...]}; false (with why set) when
    // text is not one. baselineFolder: the folder the baseline file stands in (empty: the working folder).
    bool parse(const std::string& text, std::string& why, const std::string& baselineFolder = {});
    // The document for problems.
    static std::string write(const std::vector<CheckProblem>& problems);

    // Whether problem is one of the baseline's, each entry matching one problem at most.
    bool takes(const CheckProblem& problem);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    // file as written: relative paths stay relative, only "./" and "a/../" go.
    static Key keyOf(const std::string& file, const std::string& rule, const std::string& lineText);
    // The same for file read from folder, as an absolute path.
    static Key absoluteKeyOf(const std::string& folder, const std::string& file, const std::string& rule,
                             const std::string& lineText);
    // How many problems each entry (equal ones together) may still take, and where each key of it leads.
    std::vector<std::size_t> m_left;
    std::map<Key, std::size_t> m_entries;
};

} // namespace nirb::core
