#include "core/field_name_index.h"

#include "core/code_page.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace nirb::core {

namespace {

constexpr std::int32_t kFree = -1;

// How a table sees a character: as it is, or with its letter case folded.
struct AsWritten {
    static char16_t of(char16_t c) { return c; }
};
struct AnyCase {
    static char16_t of(char16_t c) { return foldLetterCase(c); }
};

// FNV-1a over the characters as the table sees them, folded a second time so that the low bits, which pick
// the slot, depend on every character.
template <typename Letters> std::size_t hashOf(std::u16string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char16_t c : name) {
        hash ^= Letters::of(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

template <typename Letters> bool sameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Letters::of(x) == Letters::of(y);
           });
}

// The slot that holds the entry called name, or the free slot where it would go. The table is never full.
template <typename Letters>
std::size_t slotOf(const std::vector<std::int32_t>& table, const std::vector<std::u16string>& names,
                   std::u16string_view name) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t slot = hashOf<Letters>(name) & mask;; slot = (slot + 1) & mask) {
        const std::int32_t entry = table[slot];
        if (entry == kFree)
            return slot;
        const auto at = static_cast<std::size_t>(entry);
        if (at < names.size() && sameName<Letters>(names[at], name))
            return slot;
    }
}

// Twice the slots (at least 8), every entry moved to its place in them. Entries in a table have distinct
// names, so none needs comparing.
template <typename Letters>
void grow(std::vector<std::int32_t>& table, const std::vector<std::u16string>& names) {
    std::vector<std::int32_t> larger(std::max<std::size_t>(8, table.size() * 2), kFree);
    const std::size_t mask = larger.size() - 1;
    for (const std::int32_t entry : table) {
        if (entry == kFree)
            continue;
        std::size_t slot = hashOf<Letters>(names[static_cast<std::size_t>(entry)]) & mask;
        while (larger[slot] != kFree)
            slot = (slot + 1) & mask;
        larger[slot] = entry;
    }
    table = std::move(larger);
}

// Puts entry i in the table unless an earlier entry has its name there; true when it was put in. The table
// grows before it is half full, which keeps every probe short; it is sized by the names it holds, not by the
// entries, since a large catalog may repeat a few names many times.
template <typename Letters>
bool insertFirst(std::vector<std::int32_t>& table, std::size_t& used,
                 const std::vector<std::u16string>& names, std::size_t i) {
    if (2 * (used + 1) > table.size())
        grow<Letters>(table, names);
    std::int32_t& slot = table[slotOf<Letters>(table, names, names[i])];
    if (slot != kFree)
        return false;
    slot = static_cast<std::int32_t>(i);
    ++used;
    return true;
}

} // namespace

void FieldNameIndex::clear() {
    m_exact.assign(8, kFree);
    m_folded.assign(8, kFree);
    m_exactNames = 0;
    m_foldedNames = 0;
}

void FieldNameIndex::add(const std::vector<std::u16string>& names, std::size_t i) {
    // An index is a 32-bit number; a catalog never comes near that many entries.
    if (i >= names.size() || i > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return;
    // A name seen before, exactly so, was put in both tables then: the first entry of a name wins.
    if (insertFirst<AsWritten>(m_exact, m_exactNames, names, i))
        insertFirst<AnyCase>(m_folded, m_foldedNames, names, i);
}

void FieldNameIndex::build(const std::vector<std::u16string>& names) {
    clear();
    for (std::size_t i = 0; i < names.size(); ++i)
        add(names, i);
}

std::int32_t FieldNameIndex::find(const std::vector<std::u16string>& names, std::u16string_view name) const {
    if (m_exact.empty())
        return -1;
    const std::int32_t exact = m_exact[slotOf<AsWritten>(m_exact, names, name)];
    if (exact != kFree)
        return exact;
    return m_folded[slotOf<AnyCase>(m_folded, names, name)];
}

} // namespace nirb::core
