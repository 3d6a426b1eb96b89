#include "core/field_name_index.h"

#include "core/code_page.h"

#include <algorithm>
#include <limits>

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

} // namespace

void FieldNameIndex::build(const std::vector<std::u16string>& names) {
    // An index is a 32-bit number; a catalog never comes near that many entries.
    const std::size_t count = std::min(names.size(), std::size_t(std::numeric_limits<std::int32_t>::max()));
    // At most half the slots in use keeps every probe short.
    std::size_t slots = 8;
    while (slots < 2 * count)
        slots *= 2;
    m_exact.assign(slots, kFree);
    m_folded.assign(slots, kFree);
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t& exact = m_exact[slotOf<AsWritten>(m_exact, names, names[i])];
        // A name seen before, exactly so, was indexed both ways then: the first entry of a name wins.
        if (exact != kFree)
            continue;
        exact = static_cast<std::int32_t>(i);
        std::int32_t& folded = m_folded[slotOf<AnyCase>(m_folded, names, names[i])];
        if (folded == kFree)
            folded = static_cast<std::int32_t>(i);
    }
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
