#pragma once

#include "core/check_config.h"
#include "core/unit_checker.h"
#include "lsp/document_text.h"

#include <optional>
#include <string>
#include <vector>

namespace nirb::lsp {

// Where the name and the value of a row line stand, blanks around them left out, in UTF-16 units.
struct RowSpans {
    std::size_t nameBegin = 0, nameEnd = 0;
    std::size_t valueBegin = 0, valueEnd = 0;
    bool hasEquals = false;
};
RowSpans rowSpans(std::u16string_view line);

// One problem of a unit, placed on its line.
struct UnitDiagnostic {
    TextRange range;
    std::string code;
    std::string message;
    bool note = false;
    bool error = false; // a fault that breaks the file (shown above warnings)
    // For a misspelt field name or key: the catalog's name it likely meant, to replace the name's span with.
    std::optional<std::u16string> replacement;
    // Its JSON as the server last sent it, kept so that a problem that stays is not written again.
    std::string sentJson;
};

// The problems of an open unit, kept between changes: a keystroke inside one row is checked as that row's
// change alone, as the window does, and only other edits read and check the whole unit again.
class UnitDiagnosis {
public:
    // catalog, weapons (nullptr: the unit's mod is not known) and config (nullptr: the mod has no rules of
    // its own) must outlive this.
    UnitDiagnosis(core::CheckCatalog& catalog, const core::ModWeapons* weapons,
                  const core::CheckConfig* config = nullptr);

    void checkAll(const DocumentText& text);
    // Line line (from 0) was lineBefore and is now lineAfter, no other line changed. Checked here when
    // the line was and stays a row line of the same make; false when the whole unit must be checked again.
    bool rowLineChanged(std::size_t line, std::u16string_view lineBefore, std::u16string_view lineAfter);

    // The problems, each put on the part of its line it is about (the name for names, the value for values,
    // the whole line for the file's own problems); notes (names far from every catalog name) only when
    // asked for, as for the command-line check. After row changes only the problems of the rows they can
    // concern are made again: the row itself and the rows of its name before and after (a field set twice
    // names the line that set it first); a large unit has thousands of problems whose messages stay.
    std::vector<UnitDiagnostic>& diagnostics(const DocumentText& text, bool notes);
    // The problems as diagnostics() last made them.
    const std::vector<UnitDiagnostic>& lastDiagnostics() const { return m_diagnostics; }

private:
    // The diagnostics a problem of the checker makes (none, one, or two for an engine's tag of the wrong
    // kind), as the command-line check reports it: its rule and level, the mod's rules and ignore comments
    // applied. Notes only when asked for.
    void appendDiagnostics(const core::Problem& problem, const DocumentText& text, bool notes,
                           std::vector<UnitDiagnostic>& out) const;
    // Marks the rows called name (blanks around it left out, any letter case) as changed.
    void markRowsNamed(std::u16string_view foldedName);

    core::CheckCatalog& m_catalog;
    const core::CheckConfig* m_config;
    core::UnitChecker m_checker;
    std::vector<std::size_t> m_rowLines;       // the line (from 1) of each row, in row order
    std::vector<std::u16string> m_rowNames;    // each row's name in small letters, blanks around it left out
    std::vector<UnitDiagnostic> m_diagnostics; // as last made
    bool m_haveDiagnostics = false;         // m_diagnostics holds every problem, but those of m_changedRows
    bool m_diagnosticsWithNotes = false;    // m_diagnostics holds the notes
    std::vector<std::size_t> m_changedRows; // rows whose problems may have changed since, in any order
};

} // namespace nirb::lsp
