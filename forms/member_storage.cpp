#include "forms/member_storage.h"

#include <algorithm>

namespace nirb::forms {

void* MemberStorage::allocate(std::size_t size, std::size_t alignment) {
    Q_ASSERT(alignment <= alignof(std::max_align_t));
    for (;;) {
        if (m_current < m_blocks.size()) {
            Block& block = m_blocks[m_current];
            const std::size_t start = (m_used + alignment - 1) / alignment * alignment;
            if (start + size <= block.size) {
                m_used = start + size;
                return block.bytes.get() + start;
            }
            if (m_current + 1 < m_blocks.size()) {
                ++m_current;
                m_used = 0;
                continue;
            }
        }
        // Each new block is twice the last one up to a megabyte, so that a large array needs few of them
        // and the room left over at the end is never more than a block.
        const std::size_t blockSize = std::max(m_nextBlockSize, size);
        m_blocks.push_back({std::make_unique_for_overwrite<std::byte[]>(blockSize), blockSize});
        m_nextBlockSize = std::min(blockSize * 2, kLargestBlock);
        m_current = m_blocks.size() - 1;
        m_used = 0;
    }
}

void MemberStorage::releaseLast(void* object, std::size_t size) noexcept {
    if (m_current >= m_blocks.size())
        return;
    std::byte* const start = m_blocks[m_current].bytes.get();
    // Only the very last object can give its room back; any other stays used until the next rewind.
    if (static_cast<std::byte*>(object) + size == start + m_used)
        m_used = std::size_t(static_cast<std::byte*>(object) - start);
}

void MemberStorage::rewind() noexcept {
    // The blocks the members that went needed are kept; blocks they did not reach (left from a larger
    // array before them) go back, so that what is kept follows the last unit and not the largest one.
    if (m_current + 1 < m_blocks.size())
        m_blocks.resize(m_current + 1);
    m_current = 0;
    m_used = 0;
}

std::size_t MemberStorage::capacity() const {
    std::size_t total = 0;
    for (const Block& block : m_blocks)
        total += block.size;
    return total;
}

} // namespace nirb::forms
