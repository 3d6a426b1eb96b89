#pragma once

#include "core/weapon_checker.h"
#include "core/weapon_file.h"
#include "editor/field_rows.h"
#include "editor/weapon_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace nirb::editor {

// The problems of the open weapon file as a save would write it, kept between keystrokes: a value typed in
// a row checks that row's weapon again, and the rules across weapons (a name or an ID given twice, in the
// file or by the mod's files before it) only when an ID changed. Everything else checks the file whole.
class WeaponRowsCheck {
public:
    // What the checks look at besides the rows: the weapon catalog (nullptr: keys are not checked), the
    // mod's weapon files before this one (nullptr: none), and this file's name as the findings name it.
    struct Context {
        core::WeaponCheckCatalog* catalog = nullptr;
        const core::ModWeaponCheck* earlierFiles = nullptr;
        std::string fileName;
    };

    // Checks the whole file as the rows would write it into text; nothing when they cannot be written.
    std::optional<WeaponRowProblems> checkAll(const WeaponText& text, const FieldRows& rows,
                                              const Context& context);
    // Row k's value changed, and nothing else since the last check: nothing when that cannot be checked
    // alone (the caller checks the file whole).
    std::optional<WeaponRowProblems> valueChanged(int k, const FieldRows& rows, const Context& context);

private:
    void forget();
    void checkAcrossWeapons(const Context& context);
    WeaponRowProblems byRow(std::size_t rowCount) const;

    bool m_kept = false;
    core::WeaponFile m_file;             // as last written, with the values typed since
    std::vector<std::int32_t> m_sources; // each row's row line in m_file; -1 for headings
    std::unordered_map<std::size_t, int> m_rowOfLine;
    std::optional<core::WeaponProblem> m_stop;
    std::vector<std::vector<core::WeaponProblem>> m_byWeapon;
    std::vector<core::WeaponProblem> m_acrossWeapons;
};

} // namespace nirb::editor
