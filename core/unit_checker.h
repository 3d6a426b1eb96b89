#pragma once

#include "core/catalog.h"
#include "core/field_suggester.h"
#include "core/folded_name_table.h"
#include "core/name_bytes_cache.h"
#include "core/sourced_row.h"
#include "core/unit_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

class ModWeapons;

enum class ProblemKind {
    UnknownField,    // a name one or two edits from a catalog name
    SetTwice,        // the same field twice in one section
    WrongValue,      // a value that is not of its field's kind
    UndefinedWeapon, // a weapon, explosion or self-destruct name the mod does not define
    BrokenFile,      // no row, no [UNITINFO] header, or braces that do not pair
    NotInCatalog,    // a note, not a problem: a name far from every catalog name
};

// A finding on one line of a unit. Messages are UTF-8.
struct Problem {
    std::size_t line = 0; // counted from 1
    ProblemKind kind = ProblemKind::UnknownField;
    std::string message;

    bool isNote() const { return kind == ProblemKind::NotInCatalog; }
    bool operator==(const Problem&) const = default;
};

// What the checks of every unit against one catalog share, built once rather than for each unit of a mod:
// the catalog's names prepared for the search of likely intended names (with the answers found so far, as
// units repeat their mistakes), and the catalog's three lists of choices in small letters.
class CheckCatalog {
public:
    // catalog must outlive this.
    explicit CheckCatalog(const Catalog& catalog);

    const Catalog& catalog() const { return m_catalog; }
    FieldSuggester& suggester() { return m_suggester; }
    // Whether one of the catalog's weapon, explosion or self-destruct lists holds name, in any letter case.
    bool listsChoice(std::u16string_view name);

private:
    const Catalog& m_catalog;
    FieldSuggester m_suggester;
    FoldedNameTable m_listedChoices;
    std::u16string m_folded; // room for a name in small letters, used again
};

// The problems of one unit, kept row by row so that an edit of one row is checked again on its own: the
// window checks as the user types, and a unit may have 32,766 rows.
//
// What is checked: every live row of the unit itself (not commented out, with "=") for its name against the
// catalog (numbered families such as Weapon14 beside Weapon1 count as known), for its value against its
// field's kind, and, when the unit's mod is known, for a weapon, explosion or self-destruct name the
// catalog's lists and the mod both lack; rows of sub-sections only for fields set twice in their section.
// Without a mod no weapon name is checked: the catalog's lists hold only common names, and a mod's own
// weapons would all look wrong. The same holds for a mod one of whose weapon files cannot be read
// (checkableWeapons): every weapon of that file would look undefined.
//
// Only what a row is found to be is kept; messages are written when asked for, as most rows have none and
// a large unit may have thousands that are never all looked at.
class UnitChecker {
public:
    // catalog and weapons (nullptr: the unit's mod is not known) must outlive the checker.
    UnitChecker(CheckCatalog& catalog, const ModWeapons* weapons);

    // Checks a whole unit, forgetting the one before.
    void check(const UnitFileContent& unit);
    // The same for a unit whose rows are still the file's bytes (readUnitRowBytes): each row is decoded
    // only while it is checked, into room used again.
    void check(const UnitFileBytes& unit);
    // The same for rows held elsewhere (the window's rows): outline says where they stand (its own rows are
    // not read), and rowAt(k) gives row k's name and value, looked at only until the next call.
    void check(const UnitFileContent& outline, std::size_t rowCount,
               const std::function<RowText(std::size_t)>& rowAt);
    // Row row (of the unit last checked) now has this name and value; its line stays where it was.
    void changeRow(std::size_t row, std::u16string_view name, std::u16string_view value);

    // Problems and notes, by line.
    std::vector<Problem> problems() const;
    std::size_t problemCount() const;
    std::size_t noteCount() const;
    // The problems and notes of one row.
    std::vector<Problem> rowProblems(std::size_t row) const;
    // The problem of the file as a whole (no field, no [UNITINFO] header, braces that do not pair), if any.
    const std::optional<Problem>& fileProblem() const { return m_fileProblem; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    enum class NameVerdict : std::uint8_t { Fine, Unknown, NotInCatalog };
    struct RowState {
        std::size_t line = 0;
        std::size_t section = 0; // 0: the unit itself
        // The field as the unit writes it, blanks around it removed, in m_fieldText.
        std::size_t fieldAt = 0;
        std::size_t fieldLength = 0;
        std::size_t group = kNone;        // the rows of its name in its section, when live
        std::size_t nextInGroup = kNone;  // the next row of that name, in row order
        std::size_t valueProblem = kNone; // in m_valueProblems
        std::int32_t suggestion = -1;     // the catalog entry an unknown name likely meant
        NameVerdict name = NameVerdict::Fine;
        bool hasValueProblem = false; // the one at valueProblem
        bool hasEquals = false;
        bool live = false; // checked at all: not commented out, with "=" and a name
    };
    // The live rows of one name in one section.
    struct Group {
        std::size_t first = kNone;
        std::size_t last = kNone;
        std::size_t count = 0;
        std::size_t nameId = kNone; // where m_groupOfName finds it, else m_groupIndex
    };

    // nameLengths: the characters of the rows' names as written, when known (0 otherwise).
    template <typename RowAt>
    void checkRows(const UnitFileContent& unit, std::size_t rowCount, std::size_t nameLengths, RowAt rowAt);
    void readRow(std::size_t row, std::u16string_view name, std::u16string_view value);
    // The same for a row still in its file's bytes; the row is fresh from checkRows.
    void readRowBytes(std::size_t row, std::string_view name, std::string_view value);
    // Keeps field as the row's, in m_fieldText.
    void setField(RowState& state, std::u16string_view field);
    // What the catalog says of a live row of the unit's own level, with its value, which valueOf gives
    // (decoded only when a check looks at it).
    template <typename ValueOf>
    void checkAnswer(std::size_t row, const NameBytesCache::Entry& name, std::u16string_view field,
                     const ValueOf& valueOf);
    void setValueProblem(std::size_t row, Problem problem);
    void clearRowProblems(std::size_t row);
    FoldedNameTable::Key groupKey(std::size_t row);
    // Right after readRow(row).
    void addToIndex(std::size_t row);
    void removeFromIndex(std::size_t row);
    bool weaponDefined(std::u16string_view value) const;
    std::u16string_view fieldOf(const RowState& state) const;
    void appendProblems(std::size_t row, std::vector<Problem>& out) const;
    // How many problems and notes appendProblems gives for row.
    std::size_t problemsOfRow(std::size_t row) const;

    CheckCatalog& m_shared;
    const Catalog& m_catalog;
    const ModWeapons* m_weapons;
    std::vector<RowState> m_rows;
    std::u16string m_fieldText;                 // the rows' fields one after another
    std::vector<std::u16string> m_sectionNames; // [0]: the unit's own header as written
    std::vector<Group> m_groups;
    std::vector<std::size_t> m_freeGroups;
    // The groups of the unit's own names by the suggester's number for the name in small letters
    // (FieldSuggester::Answer::nameId): every row of the unit's own level finds its group here at once.
    // A group counts only when it was set during the current check (generation), so that a check starts
    // without clearing a slot for every name the suggester has ever been asked for.
    struct NameGroup {
        std::size_t group = kNone;
        std::uint32_t generation = 0;
    };
    std::vector<NameGroup> m_groupOfName;
    std::uint32_t m_generation = 0;
    std::size_t groupOfName(std::size_t nameId) const;
    FoldedNameTable m_groupIndex;         // every other (section, name in small letters) -> its group
    std::vector<Problem> m_valueProblems; // a row keeps its place here once it has had a problem
    std::optional<Problem> m_fileProblem;
    std::size_t m_unknownNames = 0;
    std::size_t m_notes = 0;
    std::size_t m_setTwice = 0;
    std::size_t m_wrongValues = 0;
    std::size_t m_fieldTextGarbage = 0; // characters of m_fieldText no row refers to any more
    std::u16string m_folded, m_value;   // room used again from row to row
    NameBytesCache m_nameBytes;         // for check(const UnitFileBytes&)
    // The last row read: its name in small letters (in m_folded), and its name's number, or -1.
    FoldedNameTable::Key m_rowKey;
    std::int32_t m_rowNameId = -1;
};

} // namespace nirb::core
