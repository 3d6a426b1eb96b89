#pragma once

#include "core/catalog.h"
#include "core/unit_checker.h"
#include "core/unit_file.h"
#include "core/weapon_checker.h"
#include "core/weapon_file.h"
#include "editor/field_rows.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nirb::editor {

// Whether path names a weapon file: its extension is ".tdf" in any letter case.
bool isWeaponFilePath(const QString& path);
// The name a weapon file is saved under: path itself when it ends in ".tdf" (any letter case), else path
// with ".tdf" in place of its extension.
QString weaponSaveNameOf(const QString& path);

// What a check of a weapon file found, by the editor's rows: byRow[k] for row k (a weapon's own findings
// on its heading), and those that stand on no row.
struct WeaponRowProblems {
    std::vector<std::vector<core::Problem>> byRow;
    std::vector<core::Problem> file;
};
// A finding of the weapon check as the window holds it, which tells notes from problems by their kind.
core::Problem problemOfWeaponFinding(const core::WeaponProblem& found);

// A weapon file as the editor holds it: the bytes it was read from or last saved as, what the reader found
// in them, and the rows made of them. Each weapon is a heading row (its name) followed by one row per row
// line of its braces, sub-sections included; a row's section number stands for one section of one weapon,
// so that rows are added to, and looked for in, the section of the weapon they belong to. Saves write the
// rows back into the bytes with the weapon rewriter, which changes only what the rows changed.
class WeaponText {
public:
    explicit WeaponText(std::string bytes);

    const std::string& bytes() const { return m_bytes; }
    const core::WeaponFile& file() const { return m_file; }

    // The rows of every weapon, each weapon's heading first, with the catalog's tooltips (a row of a
    // sub-section names its section first) and catalog fields: a key of a sub-section is known to the
    // weapon catalog as "section.key" ("damage.default").
    std::vector<RowContent> rowContents(const core::Catalog& catalog) const;
    // The catalog's name for key in the given section: key itself in a weapon's own rows.
    std::u16string catalogName(std::u16string_view key, std::int32_t section) const;

    // "[DAMAGE]" for a section number of a sub-section, empty for a weapon's own rows or a number of none.
    QString sectionName(std::int32_t section) const;
    // The weapon (in file().weapons) a section number belongs to; kNoWeapon for a number of none.
    std::size_t weaponOfSection(std::int32_t section) const;
    // The section number of a weapon's own rows, and that of one of its sub-sections; -1 for none.
    std::int32_t ownSectionOf(std::size_t weapon) const;

    // For a name typed as the catalog names a key of a sub-section ("damage.default"): the section number
    // of that sub-section in the weapon of section, and the key ("default"); nothing when the name is no
    // such name or the weapon has no such sub-section.
    std::optional<std::pair<std::int32_t, QString>> subSectionKey(const QString& typed,
                                                                  std::int32_t section) const;

    // The bytes with the rows written into them, or nothing when the rows no longer fit them. A row that
    // cannot be written comes back as an UnwritableField naming its row among rows.
    std::optional<core::WrittenUnit> rewrite(const FieldRows& rows) const;
    // For rows just written as these bytes: the row line of the file each row stands for (-1 for headings),
    // or nothing when the rows do not match the file one for one.
    std::optional<std::vector<std::int32_t>> sourceRowsOf(const FieldRows& rows) const;
    // The row a 1-based line of the bytes stands on: a weapon's heading for its header line (or any line of
    // its braces that holds no row), a row for its own line; -1 for a line of no weapon. For rows shown from
    // these bytes, unedited since.
    int rowAtLine(const FieldRows& rows, std::size_t line) const;

private:
    std::string m_bytes;
    core::WeaponFile m_file;
    // Each section number's weapon and its section within that weapon (0: the weapon's own rows).
    std::vector<std::pair<std::size_t, std::size_t>> m_sections;
    // The section number of each weapon's own rows.
    std::vector<std::int32_t> m_ownSection;
};

} // namespace nirb::editor
