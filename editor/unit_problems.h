#pragma once

#include "core/catalog.h"
#include "core/check_config.h"
#include "core/unit_checker.h"
#include "core/unit_file.h"
#include "core/unit_mod.h"
#include "editor/field_rows.h"
#include "editor/field_search.h"
#include "editor/mod_check_facts.h"
#include "editor/unit_ignores.h"
#include "editor/unit_mod_checks.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nirb::editor {

// The problems of the open unit, kept up to date while it is edited: which rows have one, what each says,
// and how many there are. Each row's tooltip begins with its problems and notes, then the tooltip the row
// had. A row is marked only for problems: notes (a name far from every catalog name) are quieter, shown in
// the tooltip but neither marked, counted nor visited by the next-problem keys.
//
// They are what the command-line check finds in the file a save would write, with its rules and levels:
// the mod's nirb-check.cfg, the engine's tags, ignore comments (and a note for each one that silences
// nothing), the names the mod's other folders define and the names and numbers of its other units. Each
// finding stands on the row of its line; one on a line of no row (an ignore comment of its own) on the
// next row.
//
// A problem of the file as a whole (no field, no [UNITINFO] header, braces that do not pair) stands on the
// file's first line: it belongs to the first row, the nearest thing to that line the window shows.
class UnitProblems {
public:
    UnitProblems(FieldRows& rows, const core::Catalog& catalog);
    ~UnitProblems();
    Q_DISABLE_COPY_MOVE(UnitProblems)

    // The catalog was read: the checks are prepared for it once, for every unit checked against it.
    void catalogLoaded();
    // The catalog is going: nothing is checked until it is read again.
    void catalogUnloaded();
    // The mod's nirb-check.cfg (nullptr: none), or why it could not be taken, which is then a problem of
    // the file: the window shows what the command-line check shows. Taken at the next checkUnit.
    void setCheckConfig(std::shared_ptr<const core::CheckConfig> config,
                        std::optional<std::string> configError);
    // The rules taken from the mod's nirb-check.cfg; nullptr when it has none.
    const core::CheckConfig* checkConfig() const { return m_config.get(); }
    // The open unit's mod (nullptr: none) and the unit's path in it, taken at the next checkUnit.
    void setModFacts(std::shared_ptr<const ModCheckFacts> facts, std::string pathInMod);
    // Where the unit's text as a save would write it comes from, for its ignore comments: nothing for a
    // unit written in the fixed layout, which holds none.
    void setWrittenText(std::function<std::optional<std::string>()> writtenText) {
        m_writtenText = std::move(writtenText);
    }

    // Checks the open unit whole. outline: where the rows stand in their file (its rows are not used: the
    // field rows are); modWeapons: the weapons of the mod the unit belongs to, nullptr when it belongs to
    // none (its weapons are not checked then). freshRows: the rows were just made, so that their tooltips
    // hold no problem yet and none of them is marked.
    void checkUnit(const core::UnitFileContent& outline, std::shared_ptr<const core::ModWeapons> modWeapons,
                   bool freshRows);
    // Shows what a check made elsewhere found (a weapon file's): byRow[k] are row k's problems and notes,
    // fileProblems those of the file as a whole, which the first row carries. Until the next checkUnit,
    // rowChanged leaves the rows alone: the caller checks again and shows the result here.
    void showFound(const std::vector<std::vector<core::Problem>>& byRow,
                   std::vector<core::Problem> fileProblems, bool freshRows);

    // Row k's value changed (its name stays): only that row is checked again. The rows of the same name
    // keep their own problems, as a field set twice stays set twice whatever its value.
    void rowChanged(int k);

    // A row was put in as row k or taken away: the rows after it keep their own problems until the unit is
    // checked whole again, which the caller does next (a row's line, and which names are set twice, change
    // with it).
    void rowInserted(int k);
    void rowRemoved(int k);

    // Whether the open unit is checked and kept checked (not when the catalog is missing or a check was
    // stopped half way).
    bool isChecking() const { return m_checker != nullptr; }

    // Whether row k has a problem (not only a note).
    bool hasProblem(int k) const;
    // The problems and notes of row k, in the order its tooltip shows them.
    QStringList messages(int k) const;
    // The same with their lines, rules and levels (the file's own problems among the first row's).
    std::vector<core::CheckProblem> findings(int k) const;
    // The open unit's problems (notes not counted).
    std::size_t problemCount() const;
    // The problems of the file as a whole.
    QStringList fileMessages() const;

    // The row with a problem after from (going forward) or before it (backward), wrapping round at either
    // end; from may be -1 (no row yet): the first such row going forward, the last going backward. -1 when
    // no row has a problem.
    int nextProblemRow(int from, SearchDirection direction) const;

    // Runs for each row whose mark changes: on when it now has a problem.
    void setOnRowProblemChanged(std::function<void(int row, bool hasProblem)> onChanged) {
        m_onRowProblemChanged = std::move(onChanged);
    }
    // Runs after a check that may have changed the count.
    void setOnCountChanged(std::function<void()> onChanged) { m_onCountChanged = std::move(onChanged); }

private:
    // The rows' states made ready for a check of every row (fresh rows: nothing known of them); the row
    // count.
    std::size_t startCheck(bool freshRows);
    struct RowState {
        bool marked = false;      // the row has a problem
        std::size_t problems = 0; // how many problems (not notes) of the count are the row's
    };
    // Brings row k's mark, tooltip and share of the count in line with these findings.
    void showRow(int k, const std::vector<core::CheckProblem>& found);
    // Row k's findings before the ignore comments are applied, at the mod's levels (rules it turned off left
    // out).
    std::vector<core::CheckProblem> rawFindingsOf(std::size_t k) const;
    // Row k's findings as shown: the ignore comments applied, and the notes of the stale ones it carries.
    std::vector<core::CheckProblem> rowFindingsOf(std::size_t k) const;
    // The row a line's findings stand on: the row of that line, else the next row, else the last; -1 when
    // there is no row.
    int rowOfLine(std::size_t line) const;
    // The row that stands on line exactly, or -1.
    int rowAtLine(std::size_t line) const;
    // Finds out whether comment silences any finding of its own line or of the next.
    bool commentUsed(const core::IgnoreComment& comment) const;
    // Reads the ignore comments of the text a save would write, which of them are used, and the file's
    // problems they leave.
    void readIgnores();
    // The comments whose use the findings of row k's line take part in may have changed: their rows are
    // shown again when it did.
    void followIgnoresOfRow(int k);
    // The row's line as the checks read it: "Name=Value;" in the code page.
    std::string rowLineOf(std::size_t k) const;
    void forget();

    FieldRows& m_rows;
    const core::Catalog& m_catalog;
    bool m_hasCatalog = false;
    std::unique_ptr<core::CheckCatalog> m_checkCatalog;
    // The open unit's mod's weapons, kept while its checker looks at them.
    std::shared_ptr<const core::ModWeapons> m_weapons;
    std::shared_ptr<const core::CheckConfig> m_config;
    std::optional<std::string> m_configError;
    std::unique_ptr<core::UnitChecker> m_checker;
    std::vector<RowState> m_states;
    std::vector<core::CheckProblem> m_fileProblems;    // as shown: the ignore comments applied
    std::vector<core::CheckProblem> m_allFileProblems; // before the ignore comments
    // What showFound was given, by row; empty while the checker above finds the rows' problems.
    std::vector<std::vector<core::CheckProblem>> m_found;
    // Where the rows stand, as given to the last checkUnit (the document keeps it).
    const core::UnitFileContent* m_outline = nullptr;
    std::shared_ptr<const ModCheckFacts> m_modFacts;
    std::string m_pathInMod;
    UnitModChecks m_modChecks{m_rows};
    std::function<std::optional<std::string>()> m_writtenText;
    UnitIgnores m_ignores;
    std::vector<bool> m_commentUsed;   // by comment of m_ignores
    std::vector<int> m_commentRow;     // the row that carries each comment's note
    std::size_t m_rowProblemCount = 0; // the rows' problems, the file's own among the first row's
    std::function<void(int, bool)> m_onRowProblemChanged;
    std::function<void()> m_onCountChanged;
};

// The window's caption with the number of the unit's problems after it: "armtank.fbi  (2 problems)",
// "armtank.fbi  (1 problem)", and the caption alone when it has none.
QString withProblemCount(const QString& caption, std::size_t count);

} // namespace nirb::editor
