#pragma once

#include "core/check_config.h"
#include "core/check_problem.h"
#include "core/mod_references.h"
#include "core/unit_file.h"
#include "editor/field_rows.h"
#include "editor/mod_check_facts.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nirb::editor {

// The open unit's rows against the rest of its mod, with the command line's own rules: a Corpse,
// SoundCategory, MovementClass, ObjectName or BuildPic the mod's folders do not define, and a UnitName or
// UnitNumber another unit of the mod holds already. Only the few rows that name such a field are looked at,
// and only they are checked again as they are edited.
class UnitModChecks {
public:
    explicit UnitModChecks(const FieldRows& rows) : m_rows(rows) {}

    // facts: nullptr for a unit of no mod (nothing is found then); pathInMod: the unit's path as the
    // check of the mod's folder names it; config: the mod's rules (nullptr: none).
    void setMod(std::shared_ptr<const ModCheckFacts> facts, std::string pathInMod,
                std::shared_ptr<const core::CheckConfig> config);
    // Finds the rows that name the fields anew, where outline says they stand, and checks them.
    void checkAll(const core::UnitFileContent& outline);
    // Row k's value changed: true when it is one of the rows looked at, which are then checked again.
    bool rowChanged(int k);
    // The rows looked at.
    std::vector<int> rows() const;
    // Appends the findings standing on row k, at the levels the mod's rules give them.
    void appendFindingsOf(int k, std::vector<core::CheckProblem>& out) const;

private:
    void check();

    const FieldRows& m_rows;
    std::shared_ptr<const ModCheckFacts> m_facts;
    std::string m_path;
    std::shared_ptr<const core::CheckConfig> m_config;
    // For each reference field, the row that names it and that row's line; -1 for none.
    std::array<std::pair<int, std::size_t>, core::kReferenceFieldCount> m_fieldRows{};
    std::vector<std::pair<int, core::CheckProblem>> m_found; // by row
};

} // namespace nirb::editor
