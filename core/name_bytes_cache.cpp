#include "core/name_bytes_cache.h"

#include <cstring>

namespace nirb::core {

NameBytesCache::Key NameBytesCache::keyOf(std::string_view name) {
    Key key;
    key.length = name.size();
    if (name.size() >= 8) {
        std::memcpy(&key.head, name.data(), 8);
        std::memcpy(&key.tail, name.data() + name.size() - 8, 8);
    } else {
        std::memcpy(&key.head, name.data(), name.size());
    }
    return key;
}

// Written out rather than std::hash, which walks the bytes of any length: the two numbers of a short name
// are mixed at once (as the finaliser of MurmurHash3 mixes), and a poor spread here costs only a name
// looked up again.
std::size_t NameBytesCache::setOf(const Key& key) {
    std::uint64_t x = key.head ^ (key.tail * 0x9e3779b97f4a7c15ull) ^ key.length;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return 2 * static_cast<std::size_t>(x & (kSets - 1));
}

bool NameBytesCache::holds(const Slot& slot, const Key& key, std::string_view name) const {
    return slot.used && slot.length == key.length && slot.head == key.head && slot.tail == key.tail &&
           (key.length <= 16 || std::memcmp(slot.middle, name.data() + 8, key.length - 16) == 0);
}

const NameBytesCache::Entry* NameBytesCache::find(std::string_view name) const {
    if (m_slots.empty() || name.size() > kLongest)
        return nullptr;
    const Key key = keyOf(name);
    const std::size_t set = setOf(key);
    for (std::size_t way = 0; way < 2; ++way) {
        if (holds(m_slots[set + way], key, name))
            return &m_slots[set + way].entry;
    }
    return nullptr;
}

void NameBytesCache::store(std::string_view name, const Entry& entry) {
    if (name.size() > kLongest)
        return;
    if (m_slots.empty())
        m_slots.resize(2 * kSets);
    const Key key = keyOf(name);
    const std::size_t set = setOf(key);
    // The newest name goes first; the one it moves takes the place of the older one.
    m_slots[set + 1] = m_slots[set];
    Slot& slot = m_slots[set];
    slot.head = key.head;
    slot.tail = key.tail;
    slot.entry = entry;
    slot.length = static_cast<std::uint8_t>(key.length);
    slot.used = true;
    if (key.length > 16)
        std::memcpy(slot.middle, name.data() + 8, key.length - 16);
}

} // namespace nirb::core
