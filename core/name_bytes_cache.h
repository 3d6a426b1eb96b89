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
// kept, each in a slot picked by its hash, where a later name of the same slot takes its place.
class NameBytesCache {
public:
    static constexpr std::size_t kLongest = 46;

    struct Entry {
        FieldSuggester::Answer answer;
        ChoiceKind choice = ChoiceKind::None; // the list the field chooses from
    };

    static std::uint64_t hashOf(std::string_view name);
    // The entry kept for name (of this hash), or nullptr.
    const Entry* find(std::string_view name, std::uint64_t hash) const;
    // Keeps entry for name, when it is short enough.
    void store(std::string_view name, std::uint64_t hash, const Entry& entry);

private:
    struct Slot {
        std::uint64_t hash = 0;
        Entry entry;
        std::uint8_t length = 0;
        bool used = false;
        char bytes[kLongest] = {};
    };
    static constexpr std::size_t kSlots = 1024; // a power of two, several times the names of a catalog
    std::vector<Slot> m_slots;                  // made when the first name is kept
};

} // namespace nirb::core
