#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nirb::editor {

// What a row offers beside its value: a plain row has only its edit box; the others offer a list of the
// catalog's weapons, explosions or self-destruct explosions, chosen by the row's field name. A heading
// stands above the rows of one weapon of a weapon file: its label names the weapon, in bold, and it has
// no value, only a place for the cursor to stand on.
enum class RowKind : std::uint8_t { Plain, Weapon, Explosion, SelfDestruct, Heading };

// Which list a row of this name (as the file writes it) offers: the rule of core::classifyFieldName, so
// that blanks around the name do not matter and a commented-out row offers none.
RowKind rowKindOf(const QString& rowName);

// The name a row's label shows: the name as the file writes it, without the blanks around it.
QString shownNameOf(const QString& rowName);

// The whole line of the file a row stood on, kept when the row is taken away: put back after the file was
// saved without it, the row is written as that very line (indentation, note, line end), in its own section.
struct KeptLine {
    std::string text;      // without its line end
    std::string lineEnd;   // CR LF, LF, CR, or empty for a last line without one
    std::size_t level = 0; // how deep in sub-sections it stood: 0 in the unit's own section
    QString sectionName;   // the sub-section's headers ("[customParams]"), empty for the unit's own section
};

// What the editor knows of a row beyond its value and tooltip. The row's place among the rows is the place of
// its line among the unit file's field lines.
struct FieldRow {
    std::int32_t catalogIndex = -1; // the field's place in the catalog; -1 when the catalog lacks it
    RowKind kind = RowKind::Plain;
    std::int32_t section = -1;   // the sub-section of the unit file the line stands in; -1: the unit's own
    std::int32_t choiceBox = -1; // the choice box laid over the row's edit box; -1 when none is
    // The game does not read the row ("//weapon2=..."): shown greyed, with no choice box, saved as it is.
    bool commentedOut = false;
    // The name as the file writes it, blanks and all, which a save writes back; the label shows it trimmed.
    QString name;
    // The row line of the file the unit was read from or last saved to that this row stands for, counted
    // among the file's row lines; -1 for a row added since (or a unit never read from a file).
    std::int32_t sourceRow = -1;
    // The line the row stood on when it was taken away, for a row put back; empty for every other row.
    std::shared_ptr<const KeptLine> keptLine{};
    bool operator==(const FieldRow&) const = default;
};

// A row as it is made: its texts and its record. A unit's rows are made whole in these before any control
// changes, so that a unit that cannot be made leaves the one shown as it was.
struct RowContent {
    QString name;
    QString value;
    QString toolTip;
    FieldRow record;
    // The value as the file last read or saved holds it; nothing for a row added since.
    std::optional<QString> savedValue;
};

} // namespace nirb::editor
