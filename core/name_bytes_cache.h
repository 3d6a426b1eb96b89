#pragma once

#include "core/field_name.h"
#include "core/field_suggester.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nirb::core {

// What the catalog says about a field name, by the name's bytes as a unit file writes them (blanks around it
// removed): the mods' units write the same few hundred names unit after unit, so most rows of a unit are
// answered here without decoding, folding and looking up their name. Only names of up to kLongest bytes are
// kept, each in one of the two slots of a set picked by its bytes: a further name of the set takes the place
// of the one kept longer.
class NameBytesCache {
public:
    static constexpr std::size_t kLongest = 38;

    struct Entry {
        FieldSuggester::Answer answer;
        ChoiceKind choice = ChoiceKind::None; // the list the field chooses from
    };

    // The entry kept for name, or nullptr.
    const Entry* find(std::string_view name) const;
    // Keeps entry for name, when it is short enough.
    void store(std::string_view name, const Entry& entry);

private:
    // A name's first and last eight bytes (as far as it goes) with its length: all of a name of up to 16
    // bytes, which most names are, compared and hashed as two numbers.
    struct Key {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::size_t length = 0;
    };
    static Key keyOf(std::string_view name);
    // The first of the two slots of the key's set.
    static std::size_t setOf(const Key& key);

    // One cache line each.
    struct alignas(64) Slot {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        Entry entry;
        std::uint8_t length = 0;
        bool used = false;
        char middle[kLongest - 16] = {}; // the bytes between the first and the last eight
    };
    bool holds(const Slot& slot, const Key& key, std::string_view name) const;

    // Sets of two slots: two names of a unit that fall into one set both stay, where with one slot each
    // they would take each other's place in every unit.
    static constexpr std::size_t kSets = 1024; // a power of two, several times the names of a catalog
    std::vector<Slot> m_slots;                 // made when the first name is kept
};

} // namespace nirb::core
