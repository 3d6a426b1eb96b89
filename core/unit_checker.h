#pragma once

#include "core/catalog.h"
#include "core/field_suggester.h"
#include "core/unit_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
    bool listsChoice(std::u16string_view name) const;

private:
    const Catalog& m_catalog;
    FieldSuggester m_suggester;
    std::unordered_set<std::u16string> m_listedChoices;
};

// The problems of one unit, kept row by row so that an edit of one row is checked again on its own: the
// window checks as the user types, and a unit may have 32,766 rows.
//
// What is checked: every live row of the unit itself (not commented out, with "=") for its name against the
// catalog (numbered families such as Weapon14 beside Weapon1 count as known), for its value against its
// field's kind, and, when the unit's mod is known, for a weapon, explosion or self-destruct name the
// catalog's lists and the mod both lack; rows of sub-sections only for fields set twice in their section.
// Without a mod no weapon name is checked: the catalog's lists hold only common names, and a mod's own
// weapons would all look wrong.
class UnitChecker {
public:
    // catalog and weapons (nullptr: the unit's mod is not known) must outlive the checker.
    UnitChecker(CheckCatalog& catalog, const ModWeapons* weapons);

    // Checks a whole unit, forgetting the one before.
    void check(const UnitFileContent& unit);
    // Row row (of the unit last checked) now has this name and value; its line stays where it was.
    void changeRow(std::size_t row, std::u16string_view name, std::u16string_view value);

    // Problems and notes, by line.
    std::vector<Problem> problems() const;
    std::size_t problemCount() const;
    std::size_t noteCount() const;
    // The problems and notes of one row.
    std::vector<Problem> rowProblems(std::size_t row) const;

private:
    struct RowState {
        std::size_t line = 0;
        std::size_t section = 0; // 0: the unit itself
        bool hasEquals = false;
        bool live = false;    // checked at all: not commented out, with "=" and a name
        std::u16string field; // as the unit writes it, blanks around it removed
        std::u16string key;   // the same in small letters, for the duplicates
        std::optional<Problem> name;
        std::optional<Problem> value;
        std::optional<Problem> twice;
    };
    using NameIndex = std::unordered_map<std::u16string, std::vector<std::size_t>>;

    void readRow(std::size_t row, std::u16string_view name, std::u16string_view value);
    void checkName(RowState& state, std::u16string_view value, std::u16string_view rowName);
    void addToIndex(std::size_t row);
    void removeFromIndex(std::size_t row);
    void markTwice(const std::vector<std::size_t>& rows, std::size_t from);
    bool weaponDefined(std::u16string_view value) const;

    CheckCatalog& m_shared;
    const Catalog& m_catalog;
    const ModWeapons* m_weapons;
    std::vector<RowState> m_rows;
    std::vector<std::u16string> m_sectionNames; // [0]: the unit's own header as written
    std::vector<NameIndex> m_byName;            // per section: the rows of each name, in row order
    std::optional<Problem> m_fileProblem;
};

} // namespace nirb::core
