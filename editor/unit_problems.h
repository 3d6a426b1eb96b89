#pragma once

#include "core/catalog.h"
#include "core/check_config.h"
#include "core/unit_checker.h"
#include "core/unit_file.h"
#include "core/unit_mod.h"
#include "editor/field_rows.h"
#include "editor/field_search.h"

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
    struct RowState {
        bool marked = false;      // the row has a problem
        std::size_t problems = 0; // how many problems (not notes) of the count are the row's
    };
    // Brings row k's mark, tooltip and share of the count in line with these messages.
    void showRow(int k, const std::vector<core::Problem>& problems);
    // The checker's problems of row k, less those the mod's rules leave out.
    std::vector<core::Problem> rowProblemsOf(std::size_t k) const;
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
    std::vector<core::Problem> m_fileProblems;
    // What showFound was given, by row; empty while the checker above finds the rows' problems.
    std::vector<std::vector<core::Problem>> m_found;
    std::size_t m_rowProblemCount = 0; // the rows' problems, the file's own among the first row's
    std::function<void(int, bool)> m_onRowProblemChanged;
    std::function<void()> m_onCountChanged;
};

// The window's caption with the number of the unit's problems after it: "armtank.fbi  (2 problems)",
// "armtank.fbi  (1 problem)", and the caption alone when it has none.
QString withProblemCount(const QString& caption, std::size_t count);

} // namespace nirb::editor
