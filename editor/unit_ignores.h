#pragma once

#include "core/check_ignores.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace nirb::editor {

// The ignore comments of the open unit, on the lines a save writes it with, and which of them silence a
// finding: as the command-line check does for the file, a finding of a rule named by a comment on its line
// or the line before is not shown, and a comment that silences nothing is a note of its own.
//
// A finding is silenced by the first comment (in line order) that names its rule; a comment is used when
// it is that first comment for some finding, which only the findings of its line and the next can tell.
class UnitIgnores {
public:
    // Reads the comments of the unit's text as a save writes it.
    void read(std::string_view text) { m_comments = core::ignoreCommentsOf(text); }
    void clear() { m_comments.clear(); }
    bool empty() const { return m_comments.empty(); }

    const std::vector<core::IgnoreComment>& comments() const { return m_comments; }
    // The comment on line, if any; nullptr otherwise.
    const core::IgnoreComment* onLine(std::size_t line) const;
    // The comment that silences a finding of rule on line: the first that names it, on the line before or
    // on the line itself; nullptr when none does.
    const core::IgnoreComment* silencing(std::size_t line, std::string_view rule) const;

private:
    std::vector<core::IgnoreComment> m_comments; // by line
};

} // namespace nirb::editor
