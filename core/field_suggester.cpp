#include "core/field_suggester.h"

#include "core/code_page.h"

#include <algorithm>
#include <bit>

namespace nirb::core {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Where the digits at the end of name begin: name.size() when it ends in none.
std::size_t digitsStart(std::u16string_view name) {
    std::size_t start = name.size();
    while (start > 0 && isDigit(name[start - 1]))
        --start;
    return start;
}

// Names of six letters or more may be two edits from what was meant; shorter ones one, or nearly every
// short name would be a likely mistake for some other short name.
std::size_t editsAllowed(std::size_t length) {
    return length >= 6 ? 2 : 1;
}

// Whether more than limit bits of set are 1: limit is at most 2, so clearing the lowest bits is quicker than
// counting all of them where the processor has no instruction for it.
bool moreBitsThan(std::uint64_t set, std::size_t limit) {
    for (std::size_t k = 0; k < limit && set != 0; ++k)
        set &= set - 1;
    return set != 0;
}

// How many masks of names had each name's bit set, up to three: one counter for 64 names at once, each
// name's count in its bits of the three masks.
struct CountOfMasks {
    std::uint64_t once = 0;
    std::uint64_t twice = 0;
    std::uint64_t thrice = 0;

    void add(std::uint64_t mask) {
        thrice |= twice & mask;
        twice |= once & mask;
        once |= mask;
    }
    // The names counted more than limit times (limit at most 2).
    std::uint64_t moreThan(std::size_t limit) const {
        return limit >= 2 ? thrice : limit == 1 ? twice : once;
    }
};

} // namespace

std::u16string foldedName(std::u16string_view name) {
    std::u16string folded;
    foldCaseInto(name, folded);
    return folded;
}

std::size_t editDistance(std::u16string_view a, std::u16string_view b, std::size_t limit) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if ((n > m ? n - m : m - n) > limit)
        return limit + 1;
    // Three rows of the usual table (the one two back is needed for swaps), on the stack for the names of
    // every real catalog: the search compares thousands of names, and allocating for each would dominate.
    constexpr std::size_t kOnStack = 64;
    std::size_t stackRows[3][kOnStack + 1];
    std::vector<std::size_t> heapRows;
    std::size_t* before = stackRows[0];
    std::size_t* previous = stackRows[1];
    std::size_t* current = stackRows[2];
    if (m > kOnStack) {
        heapRows.resize(3 * (m + 1));
        before = heapRows.data();
        previous = before + (m + 1);
        current = previous + (m + 1);
    }
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        std::size_t rowBest = current[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            current[j] = d;
            rowBest = std::min(rowBest, d);
        }
        // No later row gets below the best of this one.
        if (rowBest > limit)
            return limit + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[m], limit + 1);
}

std::uint64_t characterSet(std::u16string_view folded) {
    std::uint64_t set = 0;
    for (const char16_t c : folded) {
        unsigned bit = 0;
        if (c >= u'a' && c <= u'z')
            bit = c - u'a';
        else if (c >= u'0' && c <= u'9')
            bit = 26 + (c - u'0');
        else if (c == u'_')
            bit = 36;
        else
            bit = 37 + c % 27;
        set |= std::uint64_t{1} << bit;
    }
    return set;
}

FieldSuggester::FieldSuggester(const Catalog& catalog) : m_catalog(catalog) {
    for (std::size_t i = 0; i < catalog.fieldNames.size(); ++i) {
        if (catalog.fieldNames[i].empty())
            continue;
        std::u16string folded = foldedName(catalog.fieldNames[i]);
        const auto entry = static_cast<std::int32_t>(i);
        const FoldedNameTable::Key key = FoldedNameTable::keyOf(folded);
        if (const std::uint32_t first = m_entries.find(key); first == FoldedNameTable::kAbsent) {
            m_entries.insert(key, static_cast<std::uint32_t>(i));
        } else if (catalog.fieldNames[first & ~kSpelledOtherwise] != catalog.fieldNames[i]) {
            m_entries.erase(key);
            m_entries.insert(key, first | kSpelledOtherwise);
        }
        const std::size_t digits = digitsStart(folded);
        // The first member of a family gives its kind.
        if (const auto family = FoldedNameTable::keyOf(std::u16string_view(folded).substr(0, digits));
            digits > 0 && digits < folded.size() && m_families.find(family) == FoldedNameTable::kAbsent)
            m_families.insert(family, static_cast<std::uint32_t>(entry));
        if (m_byLength.size() <= folded.size())
            m_byLength.resize(folded.size() + 1);
        NamesOfLength& names = m_byLength[folded.size()];
        const std::uint64_t characters = characterSet(folded);
        const std::size_t k = names.entries.size();
        if (k % 64 == 0)
            names.blocks.emplace_back();
        NameBlock& block = names.blocks.back();
        for (std::uint64_t kinds = characters; kinds != 0; kinds &= kinds - 1)
            block.holding[std::size_t(std::countr_zero(kinds))] |= std::uint64_t{1} << (k % 64);
        block.kinds |= characters;
        block.names |= std::uint64_t{1} << (k % 64);
        names.characters.push_back(characters);
        names.entries.push_back(entry);
        names.folded.push_back(std::move(folded));
    }
    std::int32_t sameName = -1;
    // The table above answers as the catalog's index does as long as that index was built from these names;
    // a catalog whose names changed since is asked through its own index alone.
    for (std::size_t i = 0; i < catalog.fieldNames.size() && !m_askIndex; ++i) {
        if (!catalog.fieldNames[i].empty())
            m_askIndex = catalog.nameIndex.find(catalog.fieldNames, catalog.fieldNames[i]) !=
                         findEntry(catalog.fieldNames[i],
                                   FoldedNameTable::keyOf(foldedName(catalog.fieldNames[i])), sameName);
    }
}

FieldSuggester::Answer FieldSuggester::ask(std::u16string_view field) {
    return ask(field, FoldedNameTable::foldedKeyOf(field, m_folded));
}

FieldSuggester::Answer FieldSuggester::ask(std::u16string_view field, const FoldedNameTable::Key& foldedKey) {
    if (field.empty())
        return {};
    const FoldedNameTable::Key key = FoldedNameTable::withTag(foldedKey, 0);
    std::int32_t sameName = -1;
    if (const std::int32_t entry = findEntry(field, key, sameName); entry >= 0)
        return {true, entry, -1, sameName};
    if (const std::uint32_t cached = m_unknown.find(key); cached != FoldedNameTable::kAbsent)
        return m_answers[cached];
    Answer answer;
    if (const std::int32_t family = findFamily(key.folded); family >= 0)
        answer = {true, family, -1};
    else
        answer.suggestion = closest(key.folded);
    answer.nameId =
        sameName >= 0 ? sameName : static_cast<std::int32_t>(m_catalog.fieldNames.size() + m_answers.size());
    // The answer is kept before the table names it: should memory run out for either, no name is left
    // pointing past the answers.
    m_answers.push_back(answer);
    try {
        m_unknown.insert(key, static_cast<std::uint32_t>(m_answers.size() - 1));
    } catch (...) {
        m_answers.pop_back();
        throw;
    }
    return answer;
}

std::int32_t FieldSuggester::findEntry(std::u16string_view field, const FoldedNameTable::Key& key,
                                       std::int32_t& sameName) const {
    const std::uint32_t first = m_entries.find(key);
    sameName = first == FoldedNameTable::kAbsent ? -1 : static_cast<std::int32_t>(first & ~kSpelledOtherwise);
    if (m_askIndex || (first != FoldedNameTable::kAbsent && (first & kSpelledOtherwise)))
        return m_catalog.nameIndex.find(m_catalog.fieldNames, field);
    return sameName;
}

std::int32_t FieldSuggester::findFamily(std::u16string_view folded) const {
    const std::size_t digits = digitsStart(folded);
    if (digits == 0 || digits == folded.size())
        return -1;
    const std::uint32_t found = m_families.find(FoldedNameTable::keyOf(folded.substr(0, digits)));
    return found == FoldedNameTable::kAbsent ? -1 : static_cast<std::int32_t>(found);
}

SpellingParts suggestedSpellingParts(std::u16string_view field, std::u16string_view catalogName) {
    const std::size_t fieldDigits = digitsStart(field);
    const std::size_t nameDigits = digitsStart(catalogName);
    if (fieldDigits == 0 || fieldDigits == field.size() || nameDigits == 0 ||
        nameDigits == catalogName.size())
        return {catalogName, {}};
    return {catalogName.substr(0, nameDigits), field.substr(fieldDigits)};
}

std::u16string suggestedSpelling(std::u16string_view field, std::u16string_view catalogName) {
    const SpellingParts parts = suggestedSpellingParts(field, catalogName);
    std::u16string spelling(parts.first);
    spelling += parts.second;
    return spelling;
}

// The names of block that differ from a name of these kinds of characters in at most limit kinds each way
// (limit at most 2). Each edit takes away at most one kind of character and brings at most one, so the
// others cannot be near. Written out rather than with a library: it counts for 64 names at once, a few bit
// operations for each kind of character, where looking at each name of a large catalog in turn was most of
// the time of checking a unit of unknown names.
std::uint64_t FieldSuggester::nearByCharacters(std::uint64_t characters, const NameBlock& block,
                                               std::size_t limit) {
    CountOfMasks lacking; // kinds of the name that the block's name lacks
    for (std::uint64_t kinds = characters; kinds != 0; kinds &= kinds - 1)
        lacking.add(block.names & ~block.holding[std::size_t(std::countr_zero(kinds))]);
    std::uint64_t near = block.names & ~lacking.moreThan(limit);
    if (near == 0)
        return 0;
    CountOfMasks extra; // kinds of the block's name that the name lacks
    for (std::uint64_t kinds = block.kinds & ~characters; kinds != 0; kinds &= kinds - 1)
        extra.add(block.holding[std::size_t(std::countr_zero(kinds))]);
    return near & ~extra.moreThan(limit);
}

std::int32_t FieldSuggester::closest(std::u16string_view folded) const {
    if (folded.empty())
        return -1;
    const std::size_t allowed = editsAllowed(folded.size());
    std::size_t best = allowed + 1;
    std::int32_t bestEntry = -1;
    const std::size_t shortest = folded.size() > allowed ? folded.size() - allowed : 0;
    const std::size_t longest =
        std::min(folded.size() + allowed, m_byLength.empty() ? 0 : m_byLength.size() - 1);
    const std::uint64_t characters = characterSet(folded);
    for (std::size_t length = shortest; length <= longest && length < m_byLength.size(); ++length) {
        const NamesOfLength& names = m_byLength[length];
        for (std::size_t block = 0; block < names.blocks.size(); ++block) {
            for (std::uint64_t near = nearByCharacters(characters, names.blocks[block], allowed); near != 0;
                 near &= near - 1) {
                const std::size_t k = 64 * block + std::size_t(std::countr_zero(near));
                // Once a near name is found, the others must be nearer still.
                const std::uint64_t nameCharacters = names.characters[k];
                const std::size_t limit = std::min(best, allowed);
                if (moreBitsThan(characters & ~nameCharacters, limit) ||
                    moreBitsThan(nameCharacters & ~characters, limit))
                    continue;
                const std::int32_t entry = names.entries[k];
                const std::size_t distance = editDistance(folded, names.folded[k], limit);
                // The nearest name wins; among equally near ones, the first in the catalog.
                if (distance < best || (distance == best && distance <= allowed && entry < bestEntry)) {
                    best = distance;
                    bestEntry = entry;
                }
            }
        }
    }
    return best <= allowed ? bestEntry : -1;
}

} // namespace nirb::core
