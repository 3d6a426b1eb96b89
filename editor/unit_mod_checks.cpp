/*
 * Checks the open unit's reference rows against its mod's facts. checkAll records, for each
 * reference field, the first unit-level assignment row that names it and that row's line, and then
 * check runs the reference and duplicate-identity rules over just those rows. Each finding is kept
 * with the row whose line it names, or -1 when no such row exists.
 */
#include "editor/unit_mod_checks.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/unit_identities.h"
#include "editor/program_texts.h"

#include <algorithm>

namespace nirb::editor {

void UnitModChecks::setMod(std::shared_ptr<const ModCheckFacts> facts, std::string pathInMod,
                           std::shared_ptr<const core::CheckConfig> config) {
    m_facts = std::move(facts);
    m_path = std::move(pathInMod);
    m_config = std::move(config);
}

void UnitModChecks::checkAll(const core::UnitFileContent& outline) {
    // Every field starts with no row, so a field the outline never names is skipped by check.
    m_fieldRows.fill({-1, 0});
    m_found.clear();
    if (!m_facts)
        return;
    core::UnitLevelRows level(outline);
    const auto rowCount = std::size_t(m_rows.rowCount());
    for (std::size_t row = 0; row < rowCount && row < outline.places.size(); ++row) {
        // Only rows at unit level that hold an equals sign can name a field.
        if (!level.atUnitLevel(row) || !outline.places[row].hasEquals)
            continue;
        const std::optional<core::ReferenceField> field =
            core::referenceFieldNamed(u16View(m_rows.name(static_cast<int>(row))));
        // The first row of a name counts; the others are set twice.
        if (field && m_fieldRows[std::size_t(*field)].first < 0)
            m_fieldRows[std::size_t(*field)] = {static_cast<int>(row), outline.places[row].line};
    }
    check();
}

bool UnitModChecks::rowChanged(int k) {
    // Without facts nothing is found, and an edit of a row that names no field leaves the findings
    // as they are.
    if (!m_facts || std::none_of(m_fieldRows.begin(), m_fieldRows.end(),
                                 [k](const std::pair<int, std::size_t>& row) { return row.first == k; }))
        return false;
    check();
    return true;
}

std::vector<int> UnitModChecks::rows() const {
    std::vector<int> rows;
    for (const auto& [row, line] : m_fieldRows) {
        if (row >= 0)
            rows.push_back(row);
    }
    return rows;
}

void UnitModChecks::appendFindingsOf(int k, std::vector<core::CheckProblem>& out) const {
    for (const auto& [row, finding] : m_found) {
        if (row == k)
            out.push_back(finding);
    }
}

void UnitModChecks::check() {
    m_found.clear();
    core::ReferenceRows named;
    std::array<std::string, core::kReferenceFieldCount> values; // the bytes named's values look at
    for (std::size_t field = 0; field < m_fieldRows.size(); ++field) {
        const auto [row, line] = m_fieldRows[field];
        // A recorded row at or past the current row count is skipped.
        if (row < 0 || row >= m_rows.rowCount())
            continue;
        // The value is trimmed of blanks and encoded to the code page before the rules look at it.
        values[field] = core::encodeCodePageMarkingLost(core::trimBlanks(u16View(m_rows.value(row))));
        named[field] = core::ReferenceRow{line, 0, values[field], {}, {}};
    }
    // Maps a finding's line back to the looked-at row on that line; -1 when none is.
    const auto rowOfLine = [&](std::size_t line) {
        for (const auto& [row, rowLine] : m_fieldRows) {
            if (row >= 0 && rowLine == line)
                return row;
        }
        return -1;
    };
    // With no config every rule keeps its own level; an empty result means the config turns the
    // rule off, and the finding is dropped.
    const auto levelOf = [&](std::string_view rule, core::CheckLevel level) {
        return m_config ? m_config->levelOf(rule, level) : std::optional<core::CheckLevel>(level);
    };
    core::UnitReferences found = core::referencesOf(m_path, named, &m_facts->references);
    for (core::CheckProblem& problem : found.problems) {
        const std::optional<core::CheckLevel> level = levelOf(problem.rule, problem.level);
        if (!level)
            continue;
        problem.level = *level;
        const int row = rowOfLine(problem.line);
        m_found.emplace_back(row, std::move(problem));
    }
    for (const core::UnitIdentity& identity : found.identities) {
        // A duplicate is reported only when the mod's identities give a holder of the same value
        // before this unit's path.
        const core::ModUnitIdentities::Holder* first =
            m_facts->identities.firstBefore(identity.rule, identity.value, m_path);
        if (!first)
            continue;
        const core::RuleInfo* info = core::findRule(identity.rule);
        const std::optional<core::CheckLevel> level = levelOf(identity.rule, info->level);
        if (!level)
            continue;
        m_found.emplace_back(rowOfLine(identity.line),
                             core::duplicateUnitFinding(m_path, identity, *level, first->path, first->line));
    }
}

} // namespace nirb::editor
