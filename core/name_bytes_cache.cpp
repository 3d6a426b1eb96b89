#include "core/name_bytes_cache.h"

#include <cstring>
#include <functional>

namespace nirb::core {

std::uint64_t NameBytesCache::hashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

const NameBytesCache::Entry* NameBytesCache::find(std::string_view name, std::uint64_t hash) const {
    if (m_slots.empty() || name.size() > kLongest)
        return nullptr;
    const Slot& slot = m_slots[hash & (kSlots - 1)];
    if (!slot.used || slot.hash != hash || slot.length != name.size() ||
        std::memcmp(slot.bytes, name.data(), name.size()) != 0)
        return nullptr;
    return &slot.entry;
}

void NameBytesCache::store(std::string_view name, std::uint64_t hash, const Entry& entry) {
    if (name.size() > kLongest)
        return;
    if (m_slots.empty())
        m_slots.resize(kSlots);
    Slot& slot = m_slots[hash & (kSlots - 1)];
    slot.hash = hash;
    slot.entry = entry;
    slot.length = static_cast<std::uint8_t>(name.size());
    slot.used = true;
    std::memcpy(slot.bytes, name.data(), name.size());
}

} // namespace nirb::core
