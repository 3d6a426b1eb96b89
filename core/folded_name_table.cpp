#include "core/folded_name_table.h"

#include "core/code_page.h"

#include <algorithm>
#include <cstring>

namespace nirb::core {

namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFFu;
constexpr std::uint32_t kErased = 0xFFFFFFFEu;

} // namespace

char16_t foldCase(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    return foldLetterCase(c);
}

void foldCaseInto(std::u16string_view text, std::u16string& out) {
    out.resize(text.size());
    char16_t high = 0;
    for (const char16_t c : text)
        high |= c;
    if (high >= 0x80) {
        std::transform(text.begin(), text.end(), out.begin(), foldCase);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        out[i] = static_cast<char16_t>(c + (static_cast<char16_t>(c - u'A') < 26 ? 0x20 : 0));
    }
}

namespace {

// Mixes every bit of x into every other (the finaliser of MurmurHash3).
std::uint64_t mixed(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

} // namespace

FoldedNameTable::Key FoldedNameTable::keyOf(std::u16string_view folded, std::uint32_t tag) {
    // Four characters at a time: names are short, and a hash of one character at a time was a good part of
    // checking a row.
    std::uint64_t hash = 0x9e3779b97f4a7c15ull * (folded.size() + 1);
    std::size_t i = 0;
    for (; i + 4 <= folded.size(); i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, folded.data() + i, sizeof word);
        hash = (hash ^ word) * 0xbf58476d1ce4e5b9ull;
        hash ^= hash >> 31;
    }
    if (i < folded.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, folded.data() + i, (folded.size() - i) * sizeof(char16_t));
        hash = (hash ^ word) * 0xbf58476d1ce4e5b9ull;
    }
    return {folded, tag, hash};
}

FoldedNameTable::Key FoldedNameTable::foldedKeyOf(std::u16string_view name, std::u16string& out,
                                                  std::uint32_t tag) {
    foldCaseInto(name, out);
    return keyOf(out, tag);
}

std::size_t FoldedNameTable::startOf(std::uint64_t hash, std::uint32_t tag) {
    return static_cast<std::size_t>(mixed(hash ^ (std::uint64_t{tag} * 0x9e3779b97f4a7c15ull)));
}

bool FoldedNameTable::holds(const Entry& entry, const Key& key) const {
    // Equal or not is all that is asked: memcmp, where comparing views goes character by character.
    return entry.hash == key.hash && entry.tag == key.tag && entry.length == key.folded.size() &&
           std::memcmp(m_text.data() + entry.at, key.folded.data(), entry.length * sizeof(char16_t)) == 0;
}

std::size_t FoldedNameTable::slotOf(const Key& key) const {
    const std::size_t mask = m_slots.size() - 1;
    const std::size_t start = startOf(key.hash, key.tag);
    const auto check = static_cast<std::uint32_t>(start >> 32);
    for (std::size_t slot = start & mask;; slot = (slot + 1) & mask) {
        const Slot& at = m_slots[slot];
        if (at.entry == kFree ||
            (at.entry != kErased && at.check == check && holds(m_entries[at.entry], key)))
            return slot;
    }
}

std::uint32_t FoldedNameTable::find(const Key& key) const {
    if (m_slots.empty())
        return kAbsent;
    const std::uint32_t entry = m_slots[slotOf(key)].entry;
    return entry == kFree ? kAbsent : m_entries[entry].value;
}

void FoldedNameTable::insert(const Key& key, std::uint32_t value) {
    // Erased entries keep their slots until the next rebuild, so they count towards the load: the table
    // stays less than half full and every probe ends soon on a free slot.
    if (2 * (m_entries.size() + 1) > m_slots.size())
        rebuild(m_live + 1);
    // The entry and its name go in before a slot names the entry: should memory run out for either, the
    // table stays as it was, with no slot naming an entry that is not there.
    m_entries.push_back(Entry{m_text.size(), key.folded.size(), key.hash, key.tag, value, true});
    try {
        m_text.append(key.folded);
    } catch (...) {
        m_entries.pop_back();
        throw;
    }
    place(static_cast<std::uint32_t>(m_entries.size() - 1), startOf(key.hash, key.tag));
    ++m_live;
}

void FoldedNameTable::erase(const Key& key) {
    if (m_slots.empty())
        return;
    const std::size_t slot = slotOf(key);
    const std::uint32_t entry = m_slots[slot].entry;
    if (entry == kFree)
        return;
    m_entries[entry].live = false;
    m_slots[slot].entry = kErased;
    --m_live;
}

void FoldedNameTable::clear(std::size_t entries) {
    // The slots for that many first (growing step by step would place every name again at each step):
    // should memory run out for them, the table keeps what it held, whole.
    if (2 * entries > m_slots.size())
        m_slots = std::vector<Slot>(slotCountFor(entries), Slot{kFree, 0});
    else
        std::fill(m_slots.begin(), m_slots.end(), Slot{kFree, 0});
    m_entries.clear();
    m_text.clear();
    m_live = 0;
    m_entries.reserve(entries);
}

std::size_t FoldedNameTable::slotCountFor(std::size_t entries) const {
    std::size_t slots = std::max<std::size_t>(16, m_slots.size());
    while (2 * entries > slots)
        slots *= 2;
    return slots;
}

// Drops the erased entries and their names, and makes room for entriesToHold entries at most half full.
void FoldedNameTable::rebuild(std::size_t entriesToHold) {
    // Everything new is made before anything is replaced: should memory run out, the table is as it was.
    std::vector<Slot> slots(slotCountFor(entriesToHold), Slot{kFree, 0});
    if (m_live < m_entries.size()) {
        std::vector<Entry> kept;
        kept.reserve(m_live);
        std::u16string text;
        for (const Entry& entry : m_entries) {
            if (!entry.live)
                continue;
            kept.push_back(entry);
            kept.back().at = text.size();
            text.append(m_text, entry.at, entry.length);
        }
        m_entries = std::move(kept);
        m_text = std::move(text);
    }
    m_slots = std::move(slots);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        place(static_cast<std::uint32_t>(i), startOf(m_entries[i].hash, m_entries[i].tag));
}

void FoldedNameTable::place(std::uint32_t entry, std::size_t start) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = start & mask;
    while (m_slots[slot].entry != kFree)
        slot = (slot + 1) & mask;
    m_slots[slot] = Slot{entry, static_cast<std::uint32_t>(start >> 32)};
}

} // namespace nirb::core
