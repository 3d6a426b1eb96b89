#pragma once

#include "core/catalog.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    };
    // field: the name as the unit writes it, blanks around it removed. Answers for unknown names are kept,
    // since a unit repeats its mistakes and a mod repeats them across its units.
    Answer ask(std::u16string_view field);

private:
    std::int32_t findFamily(std::u16string_view folded) const;
    std::int32_t closest(std::u16string_view folded) const;

    const Catalog& m_catalog;
    // The catalog's names in small letters, by their length: a name is only compared with names of about
    // its own length.
    struct Name {
        std::u16string folded;
        std::int32_t entry;
        std::uint64_t characters;
    };
    std::vector<std::vector<Name>> m_byLength;
    // "weapon" -> the first entry of the catalog named "Weapon" and digits.
    std::unordered_map<std::u16string, std::int32_t> m_families;
    std::unordered_map<std::u16string, Answer> m_unknown;
};

// The name in small letters, as the catalog's lookup folds them.
std::u16string foldedName(std::u16string_view name);

} // namespace nirb::core
