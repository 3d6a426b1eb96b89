#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

// The small letter of c as foldLetterCase gives it, with the ASCII letters of nearly every name answered
// here rather than by a call.
char16_t foldCase(char16_t c);
// text in small letters (foldCase) into out, whose room is used again. Text of ASCII alone, as nearly every
// name is, goes in a loop without branches, which the compiler does many characters at a time.
void foldCaseInto(std::u16string_view text, std::u16string& out);

// Names in small letters (foldCase), each with a tag (such as the section it stands in) and a number: the
// index of the checks, asked once or twice for every row of every unit.
//
// Written by hand rather than with std::unordered_map: a map allocates a node and a copy of the key for
// every name, and those allocations were most of the time of checking a large unit. Here the names lie
// one after another in one text and the slots are plain numbers; names are folded by the caller, once, into
// a buffer that is used again.
class FoldedNameTable {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

    // A name already in small letters, with its tag and the hash of the name.
    struct Key {
        std::u16string_view folded;
        std::uint32_t tag = 0;
        std::uint64_t hash = 0;
    };
    static Key keyOf(std::u16string_view folded, std::uint32_t tag = 0);
    // The key of name in any letter case: folded into out, whose room is used again, and which the key
    // views.
    static Key foldedKeyOf(std::u16string_view name, std::u16string& out, std::uint32_t tag = 0);
    // The same key with another tag.
    static Key withTag(Key key, std::uint32_t tag) {
        key.tag = tag;
        return key;
    }

    // The number stored under key, or kAbsent.
    std::uint32_t find(const Key& key) const;
    // Stores value under key, which the table must not hold yet.
    void insert(const Key& key, std::uint32_t value);
    // Forgets key, when the table holds it.
    void erase(const Key& key);
    // Forgets every name, keeping room for at least entries names.
    void clear(std::size_t entries = 0);
    std::size_t size() const { return m_live; }

private:
    struct Entry {
        std::size_t at = 0; // where the name stands in m_text
        std::size_t length = 0;
        std::uint64_t hash = 0;
        std::uint32_t tag = 0;
        std::uint32_t value = 0;
        bool live = true;
    };

    static std::size_t startOf(std::uint64_t hash, std::uint32_t tag);
    // Slots for entries at most half full: at least as many as there are now, a power of two.
    std::size_t slotCountFor(std::size_t entries) const;
    std::size_t slotOf(const Key& key) const; // the slot holding key, or the free slot that ends its probe
    bool holds(const Entry& entry, const Key& key) const;
    void rebuild(std::size_t entriesToHold);
    // Puts entry in the first free slot from start on.
    void place(std::uint32_t entry, std::size_t start);

    std::vector<Entry> m_entries;
    std::u16string m_text;
    // Open addressing with linear probing: an index into m_entries (kFree or kErased when none), with bits of
    // its hash that the slot does not stand for, so that a probe passes other names without reading them.
    struct Slot {
        std::uint32_t entry;
        std::uint32_t check;
    };
    std::vector<Slot> m_slots;
    std::size_t m_live = 0;
};

} // namespace nirb::core
