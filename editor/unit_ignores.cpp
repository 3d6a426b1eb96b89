/*
 * Looks up the unit's ignore comments, which are kept sorted by line, by binary search, and finds
 * the one that silences a finding on its own line or the line before.
 */
#include "editor/unit_ignores.h"

#include <algorithm>

namespace nirb::editor {

const core::IgnoreComment* UnitIgnores::onLine(std::size_t line) const {
    const auto found = std::lower_bound(
        m_comments.begin(), m_comments.end(), line,
        [](const core::IgnoreComment& comment, std::size_t at) { return comment.line < at; });
    return found != m_comments.end() && found->line == line ? &*found : nullptr;
}

const core::IgnoreComment* UnitIgnores::silencing(std::size_t line, std::string_view rule) const {
    if (m_comments.empty())
        return nullptr;
    for (const std::size_t at : {line - 1, line}) {
        const core::IgnoreComment* comment = at > 0 ? onLine(at) : nullptr;
        if (comment && core::silences(*comment, line, rule))
            return comment;
    }
    return nullptr;
}

} // namespace nirb::editor
