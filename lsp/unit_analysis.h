#pragma once

#include "core/unit_checker.h"
#include "lsp/document_text.h"

#include <optional>
#include <string>
#include <vector>

namespace nirb::lsp {

// The code a problem is known by in an editor: stable words that lists of problems and settings can name.
std::string problemCode(core::ProblemKind kind);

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
    // For a misspelt field name: the catalog's name it likely meant, to replace the name's span with.
    std::optional<std::u16string> replacement;
};

// The problems of a unit's text: the checker's, each put on the part of its line it is about (the name for
// names, the value for values, the whole line for the file's own problems).
// Notes (names far from every catalog name) only when asked for, as for the command-line check.
std::vector<UnitDiagnostic> diagnoseUnit(const DocumentText& text, core::CheckCatalog& catalog,
                                         const core::ModWeapons* weapons, bool notes);

} // namespace nirb::lsp
