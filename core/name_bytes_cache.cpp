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
std::size_t NameBytesCache::slotOf(const Key& key) {
    std::uint64_t x = key.head ^ (key.tail * 0x9e3779b97f4a7c15ull) ^ key.length;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return static_cast<std::size_t>(x & (kSlots - 1));
}

const NameBytesCache::Entry* NameBytesCache::find(std::string_view name) const {
    if (m_slots.empty() || name.size() > kLongest)
        return nullptr;
    const Key key = keyOf(name);
    const Slot& slot = m_slots[slotOf(key)];
    if (!slot.used || slot.length != key.length || slot.head != key.head || slot.tail != key.tail ||
        (key.length > 16 && std::memcmp(slot.middle, name.data() + 8, key.length - 16) != 0))
        return nullptr;
    return &slot.entry;
}

void NameBytesCache::store(std::string_view name, const Entry& entry) {
    if (name.size() > kLongest)
        return;
    if (m_slots.empty())
        m_slots.resize(kSlots);
    const Key key = keyOf(name);
    Slot& slot = m_slots[slotOf(key)];
    slot.head = key.head;
    slot.tail = key.tail;
    slot.entry = entry;
    slot.length = static_cast<std::uint8_t>(key.length);
    slot.used = true;
    if (key.length > 16)
        std::memcpy(slot.middle, name.data() + 8, key.length - 16);
}

} // namespace nirb::core
