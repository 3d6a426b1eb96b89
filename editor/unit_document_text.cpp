// The unit's text as a save would write it, for the checks that read the file's own lines.
#include "editor/unit_document.h"

#include "core/check_findings.h"

namespace nirb::editor {

std::optional<std::string> UnitDocument::textWithIgnoreComments() const {
    if (!m_keptText || m_weaponText)
        return std::nullopt;
    // Most units hold no ignore comment: then neither the file nor any row says "nirb:", which is looked for
    // without writing the text.
    bool mayHold = core::holdsIgnoreComment(*m_keptText);
    for (int k = 0; k < m_rows.rowCount() && !mayHold; ++k) {
        const std::shared_ptr<const KeptLine>& kept = m_rows.record(k).keptLine;
        mayHold = m_rows.value(k).contains(QLatin1String("nirb:")) ||
                  (kept && core::holdsIgnoreComment(kept->text));
    }
    if (!mayHold)
        return std::nullopt;
    if (!m_rowsMovedSinceSave && rowsAsSaved())
        return m_keptText;
    std::optional<core::WrittenUnit> written = rewriteKeptText();
    if (written && std::holds_alternative<std::string>(*written))
        return std::move(std::get<std::string>(*written));
    // Rows a save refuses (a value holding ";"): the lines stay those of the file while no row came or went.
    return m_rowsMovedSinceSave ? std::nullopt : m_keptText;
}

} // namespace nirb::editor
