#pragma once

#include "core/catalog.h"
#include "core/folded_name_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// The number of single-letter edits (insert, delete, replace, or swap of two neighbours) between a and b,
// each letter of a text taking part in at most one swap (optimal string alignment); limit + 1 as soon as it
// is clearly more than limit, which keeps a search over many names short.
std::size_t editDistance(std::u16string_view a, std::u16string_view b, std::size_t limit);

// The kinds of characters a name (in small letters) holds, one bit each (letters, digits and "_" a bit of
// their own, others sharing bits): two names that differ in k kinds are at least k edits apart.
std::uint64_t characterSet(std::u16string_view folded);

// What the catalog says about a field name that a unit writes: whether the catalog knows it (directly, or as
// a member of a numbered family such as Weapon14 beside Weapon1), the catalog entry that gives its kind,
// and for an unknown name the catalog name it most likely meant.
class FieldSuggester {
public:
    explicit FieldSuggester(const Catalog& catalog);

    struct Answer {
        bool known = false;
        std::int32_t entry = -1;      // the catalog entry of a known name (a family's first member), or -1
        std::int32_t suggestion = -1; // for an unknown name, the likely intended entry, or -1
        // The same number for every spelling of the name in small letters, and a different one for every
        // other name, for as long as the suggester lives: for a name the catalog holds in any letter case,
        // its first entry of that name in small letters, else a number after the catalog's entries. -1 for
        // an empty name.
        std::int32_t nameId = -1;
    };
    // field: the name as the unit writes it, blanks around it removed. Answers for unknown names are kept,
    // since a unit repeats its mistakes and a mod repeats them across its units.
    Answer ask(std::u16string_view field);
    // The same, with the key of field in small letters already made.
    Answer ask(std::u16string_view field, const FoldedNameTable::Key& key);

private:
    std::int32_t findFamily(std::u16string_view folded) const;
    std::int32_t closest(std::u16string_view folded) const;
    // The catalog entry called field, as the catalog's own index finds it (the first entry spelled exactly
    // so, else the first in any letter case), or -1.
    std::int32_t findEntry(std::u16string_view field, const FoldedNameTable::Key& key,
                           std::int32_t& sameName) const;

    const Catalog& m_catalog;
    // The catalog's names in small letters, by their length: a name is only compared with names of about
    // its own length, and only when the kinds of characters of the two allow it (characterSet). For the
    // search to pass over most names without looking at each, the names of a length stand in blocks of 64,
    // with one mask for each kind of character telling which names of the block hold it.
    struct NameBlock {
        std::array<std::uint64_t, 64> holding{}; // by kind of character: bit k for the block's name k
        std::uint64_t kinds = 0;                 // the kinds any name of the block holds
        std::uint64_t names = 0;                 // bit k for each name k the block has
    };
    struct NamesOfLength {
        std::vector<std::uint64_t> characters;
        std::vector<std::int32_t> entries;
        std::vector<std::u16string> folded;
        std::vector<NameBlock> blocks;
    };
    std::vector<NamesOfLength> m_byLength;
    static std::uint64_t nearByCharacters(std::uint64_t characters, const NameBlock& block,
                                          std::size_t limit);
    // The catalog's names in small letters -> the first entry of that name, with kSpelledOtherwise set
    // when a later entry of the same name in small letters is spelled otherwise: only then does the exact
    // spelling decide, and the catalog's own index is asked.
    static constexpr std::uint32_t kSpelledOtherwise = 0x80000000u;
    FoldedNameTable m_entries;
    // "weapon" -> the first entry of the catalog named "Weapon" and digits.
    FoldedNameTable m_families;
    // An unknown name in small letters -> its answer in m_answers.
    FoldedNameTable m_unknown;
    std::vector<Answer> m_answers;
    bool m_askIndex = false;
    std::u16string m_folded; // the name asked for in small letters, room kept from one name to the next
};

// How a likely intended name is shown for field: a member of a numbered family keeps the number the unit
// wrote ("Wepon14" likely meant "Weapon14", not the family's first member "Weapon1").
std::u16string suggestedSpelling(std::u16string_view field, std::u16string_view catalogName);
// The same spelling as the two texts it is made of, one after the other, without a copy: a message of the
// checks writes them straight into its own text.
struct SpellingParts {
    std::u16string_view first;
    std::u16string_view second;
};
SpellingParts suggestedSpellingParts(std::u16string_view field, std::u16string_view catalogName);

// The name in small letters, as the catalog's lookup folds them (foldCaseInto folds into a string whose room
// is used again).
std::u16string foldedName(std::u16string_view name);

} // namespace nirb::core
